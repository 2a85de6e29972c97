// The searches beside the frame loop as a screen sees them: ask, poll, call
// off, stop. Stand-in searches hold each request as long as a case needs;
// the requests and answers go through their real bytes. Built under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "solve/solve_job.h"
#include "solve/solve_job_messages.h"
#include "solve/solve_job_work.h"

namespace {

using namespace std::chrono_literals;

// A case that waits on a worker gives up after this long rather than hang.
constexpr auto kJobPatience = 20s;

// The stand-in verdict search: the first byte of the level says how it ends.
enum : std::uint8_t {
    JOB_SOLVED = 1,    // in as many moves as the second byte
    JOB_HELD = 2,      // until called off
    JOB_NO_MEMORY = 3, // runs out of memory
};

std::atomic<int> g_job_started{0};
std::atomic<int> g_job_called_off{0};
std::atomic<int> g_job_nice{-100}; // the niceness the last search ran at

bool job_search(const std::uint8_t *raw, std::size_t, const SolveLimits &limits,
                SolveResult *result) {
    g_job_nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    g_job_started++;
    *result = SolveResult{};
    if (raw[0] == JOB_NO_MEMORY) throw std::bad_alloc();
    if (raw[0] == JOB_HELD) {
        while (!limits.cancel->load())
            std::this_thread::sleep_for(1ms);
        g_job_called_off++;
        result->cancelled = true;
        return true;
    }
    result->solved = true;
    result->moves = raw[1];
    return true;
}

std::thread refuse_thread(void (*)(std::uint8_t), std::uint8_t) {
    throw std::system_error(EAGAIN, std::generic_category(), "no thread for you");
}

class SolveJob : public testing::Test {
  protected:
    void SetUp() override {
        g_job_started = 0;
        g_job_called_off = 0;
        solve_job_verdict_search = job_search;
    }
    void TearDown() override {
        solve_job_stop(SOLVE_JOB_VERDICT);
        solve_job_stop(SOLVE_JOB_HINT);
        solve_job_verdict_search = solve_verdict_level;
        solve_job_start_thread = kStartThread;
    }
    static void ask(std::uint8_t how, std::uint8_t moves = 0) {
        SolveVerdictRequest request;
        request.raw = {how, moves};
        solve_job_ask(SOLVE_JOB_VERDICT, solve_job_encode(request));
    }
    // Polls as frames would until the request is no longer running.
    static std::uint8_t settle(std::vector<std::uint8_t> *answer) {
        const auto until = std::chrono::steady_clock::now() + kJobPatience;
        std::uint8_t polled = solve_job_poll(SOLVE_JOB_VERDICT, answer);
        while (polled == SOLVE_JOB_RUNNING && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
            polled = solve_job_poll(SOLVE_JOB_VERDICT, answer);
        }
        return polled;
    }
    static void wait_started(int n) {
        const auto until = std::chrono::steady_clock::now() + kJobPatience;
        while (g_job_started < n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        ASSERT_GE(g_job_started, n);
    }
    static SolveVerdictAnswer decoded(const std::vector<std::uint8_t> &bytes) {
        SolveVerdictAnswer a;
        EXPECT_TRUE(solve_job_decode(bytes, &a));
        return a;
    }
    static inline const auto kStartThread = solve_job_start_thread;
};

TEST_F(SolveJob, AnAnswerIsHandedOverOnceThenTheKindIsIdle) {
    std::vector<std::uint8_t> answer;
    EXPECT_EQ(solve_job_poll(SOLVE_JOB_VERDICT, &answer), SOLVE_JOB_IDLE) << "nothing asked";
    ask(JOB_SOLVED, 7);
    ASSERT_EQ(settle(&answer), SOLVE_JOB_ANSWERED);
    EXPECT_EQ(decoded(answer), (SolveVerdictAnswer{SOLVE_ENDED_WINNABLE, 7}));
    EXPECT_EQ(solve_job_poll(SOLVE_JOB_VERDICT, &answer), SOLVE_JOB_IDLE) << "handed over twice";
}

// The frame loop's thread keeps its place; the search gives way to it.
TEST_F(SolveJob, TheWorkerRunsBelowTheFrameLoop) {
    std::vector<std::uint8_t> answer;
    ask(JOB_SOLVED, 1);
    ASSERT_EQ(settle(&answer), SOLVE_JOB_ANSWERED);
    const int frame_loop = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    EXPECT_EQ(g_job_nice.load(), std::min(frame_loop + 10, 19));
}

// A program that paces its frames by the search waits while it runs, and
// once it has stopped waiting the next poll takes the answer.
TEST_F(SolveJob, RunningSaysWhenTheAnswerWaitsWithoutTakingIt) {
    EXPECT_FALSE(solve_job_running(SOLVE_JOB_VERDICT)) << "nothing asked";
    ask(JOB_HELD);
    wait_started(1);
    EXPECT_TRUE(solve_job_running(SOLVE_JOB_VERDICT));
    solve_job_cancel(SOLVE_JOB_VERDICT);
    EXPECT_FALSE(solve_job_running(SOLVE_JOB_VERDICT)) << "called off: nothing to wait for";
    ask(JOB_SOLVED, 6);
    const auto until = std::chrono::steady_clock::now() + kJobPatience;
    while (solve_job_running(SOLVE_JOB_VERDICT) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    std::vector<std::uint8_t> answer;
    ASSERT_EQ(solve_job_poll(SOLVE_JOB_VERDICT, &answer), SOLVE_JOB_ANSWERED);
    EXPECT_EQ(decoded(answer).moves, 6u);
    EXPECT_FALSE(solve_job_running(SOLVE_JOB_VERDICT)) << "taken";
}

TEST_F(SolveJob, ANewerRequestCallsTheOlderOffAndOnlyItsAnswerComes) {
    ask(JOB_HELD);
    wait_started(1);
    ask(JOB_SOLVED, 4);
    std::vector<std::uint8_t> answer;
    ASSERT_EQ(settle(&answer), SOLVE_JOB_ANSWERED);
    EXPECT_EQ(decoded(answer).moves, 4u);
    EXPECT_EQ(g_job_called_off, 1);
}

TEST_F(SolveJob, ACalledOffSearchAnswersNothing) {
    ask(JOB_HELD);
    wait_started(1);
    solve_job_cancel(SOLVE_JOB_VERDICT);
    std::vector<std::uint8_t> answer;
    EXPECT_EQ(solve_job_poll(SOLVE_JOB_VERDICT, &answer), SOLVE_JOB_IDLE);
    solve_job_stop(SOLVE_JOB_VERDICT); // returns once the search saw the call
    EXPECT_EQ(g_job_called_off, 1);
    EXPECT_EQ(solve_job_poll(SOLVE_JOB_VERDICT, &answer), SOLVE_JOB_IDLE);
    ask(JOB_SOLVED, 2);
    ASSERT_EQ(settle(&answer), SOLVE_JOB_ANSWERED) << "a stopped kind starts again when asked";
    EXPECT_EQ(decoded(answer).moves, 2u);
}

// Each way a search cannot be had is one failure handed over once; the next
// request is served as if nothing had happened.
TEST_F(SolveJob, EachFailureIsAnsweredAsFailedNeverAnAbort) {
    struct FailureCase {
        const char *what;
        bool refuse_thread;
        std::vector<std::uint8_t> request;
    };
    SolveVerdictRequest no_memory;
    no_memory.raw = {JOB_NO_MEMORY, 0};
    const FailureCase cases[] = {
        {"no thread", true, solve_job_encode(SolveVerdictRequest{0, 0.0, {JOB_SOLVED, 3}})},
        {"out of memory in the search", false, solve_job_encode(no_memory)},
        {"not a request", false, {1, 2, 3}},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.what);
        solve_job_stop(SOLVE_JOB_VERDICT); // the thread is started at the next request
        if (c.refuse_thread) solve_job_start_thread = refuse_thread;
        std::vector<std::uint8_t> request = c.request;
        solve_job_ask(SOLVE_JOB_VERDICT, std::move(request));
        std::vector<std::uint8_t> answer;
        EXPECT_EQ(settle(&answer), SOLVE_JOB_FAILED);
        EXPECT_EQ(solve_job_poll(SOLVE_JOB_VERDICT, &answer), SOLVE_JOB_IDLE);
        solve_job_start_thread = kStartThread;
        ask(JOB_SOLVED, 5);
        ASSERT_EQ(settle(&answer), SOLVE_JOB_ANSWERED);
        EXPECT_EQ(decoded(answer).moves, 5u);
    }
}

// The hint and the verdict each have a worker: a held verdict does not hold
// a hint back.
TEST_F(SolveJob, TheKindsDoNotWaitForEachOther) {
    ask(JOB_HELD);
    wait_started(1);
    SolveHintRequest hint; // no level: refused by the solver, answered at once
    solve_job_ask(SOLVE_JOB_HINT, solve_job_encode(hint));
    const auto until = std::chrono::steady_clock::now() + kJobPatience;
    std::vector<std::uint8_t> answer;
    std::uint8_t polled = SOLVE_JOB_RUNNING;
    while (polled == SOLVE_JOB_RUNNING && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
        polled = solve_job_poll(SOLVE_JOB_HINT, &answer);
    }
    ASSERT_EQ(polled, SOLVE_JOB_ANSWERED);
    SolveHintAnswer a;
    ASSERT_TRUE(solve_job_decode(answer, &a));
    EXPECT_EQ(a.ended, SOLVE_ENDED_UNPLAYABLE);
    EXPECT_EQ(g_job_called_off, 0);
}

// A program that ends while a search runs ends cleanly: the search is called
// off and waited for, not left on a thread nobody joins.
TEST(SolveJobExit, TheProgramEndsCleanlyWithASearchRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const std::uint8_t kind : {SOLVE_JOB_VERDICT, SOLVE_JOB_HINT}) {
        SCOPED_TRACE(int(kind));
        EXPECT_EXIT(
            {
                g_job_started = 0;
                solve_job_verdict_search = job_search;
                solve_job_hint_search = [](const std::uint8_t *raw, std::size_t length,
                                           const std::vector<std::uint8_t> &,
                                           const SolveLimits &limits, SolveResult *result) {
                    return job_search(raw, length, limits, result);
                };
                std::vector<std::uint8_t> request =
                    kind == SOLVE_JOB_HINT
                        ? solve_job_encode(SolveHintRequest{0, 0.0, {JOB_HELD, 0}, {}})
                        : solve_job_encode(SolveVerdictRequest{0, 0.0, {JOB_HELD, 0}});
                solve_job_ask(kind, std::move(request));
                while (g_job_started == 0)
                    std::this_thread::sleep_for(1ms);
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace
