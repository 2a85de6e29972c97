// The editor's verdict worker on its own: what each outcome of a search reads,
// a newer level cancelling the search of an older one, answers of older
// levels never shown, and stopping a search in the middle. A stand-in search
// holds each level as long as a test needs; the last cases run the real
// solver on the worker thread. Built under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/level_text.h"
#include "editor/editor_verdict.h"
#include "pv_test.h"
#include "solve/solve_job.h"

namespace {

using namespace std::chrono_literals;

// A test that waits on the worker gives up after this long rather than hang.
constexpr auto kPatience = 20s;

// The stand-in search: the first byte of the level says how it ends.
enum : std::uint8_t {
    FAKE_SOLVED = 1,    // solved in as many moves as the second byte
    FAKE_EXHAUSTED = 2, // cannot be won
    FAKE_REFUSED = 3,   // no player or no exit
    FAKE_LIMITS = 4,    // the limits were reached
    FAKE_HOLD = 5,      // runs until cancelled, or until let go, then solves in the second byte
    FAKE_STUBBORN = 6,  // deaf to the cancel flag: runs until let go, then solves
    FAKE_NO_MEMORY = 7, // runs out of memory
};

struct Fake {
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;   // searches begun
    int cancelled = 0; // searches that saw the cancel flag
    bool let_go = false;
    bool let_go_stubborn = false;
    SolveLimits limits;
};
Fake *fake = nullptr;

bool fake_search(const std::uint8_t *raw, std::size_t, const SolveLimits &limits,
                 SolveResult *result) {
    *result = SolveResult{};
    std::unique_lock<std::mutex> hold(fake->lock);
    fake->started++;
    fake->limits = limits;
    fake->changed.notify_all();
    switch (raw[0]) {
    case FAKE_SOLVED:
        result->solved = true;
        result->moves = raw[1];
        return true;
    case FAKE_EXHAUSTED:
        result->exhausted = true;
        return true;
    case FAKE_REFUSED:
        return false;
    case FAKE_LIMITS:
        return true;
    case FAKE_NO_MEMORY:
        throw std::bad_alloc();
    case FAKE_STUBBORN:
        fake->changed.wait(hold, [] { return fake->let_go_stubborn; });
        result->solved = true;
        result->moves = raw[1];
        return true;
    default:
        break;
    }
    // Held: the cancel flag is looked at the way the solver does, now and then.
    while (!fake->let_go) {
        if (limits.cancel && limits.cancel->load()) {
            fake->cancelled++;
            fake->changed.notify_all();
            result->cancelled = true;
            return true;
        }
        fake->changed.wait_for(hold, 1ms);
    }
    result->solved = true;
    result->moves = raw[1];
    return true;
}

class Verdict : public testing::Test {
  protected:
    void SetUp() override {
        fake = &fake_;
        LE_verdict_start(fake_search);
    }
    void TearDown() override {
        let_go();
        LE_verdict_stop();
        fake = nullptr;
    }
    static void ask(std::uint8_t how, std::uint8_t moves = 0) {
        const std::uint8_t raw[2] = {how, moves};
        LE_verdict_ask(raw, sizeof raw);
    }
    // Polls as the editor's frames would, until the verdict is no longer
    // "still thinking" (or patience runs out).
    static LE_Verdict answer() {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        LE_Verdict v = LE_verdict_poll();
        while (v.kind == LE_VERDICT_THINKING && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
            v = LE_verdict_poll();
        }
        return v;
    }
    static std::string text(LE_Verdict v) {
        char out[LE_VERDICT_TEXT_MAX];
        LE_verdict_text(v, out, sizeof out);
        return out;
    }
    void wait_started(int n) {
        std::unique_lock<std::mutex> hold(fake_.lock);
        ASSERT_TRUE(fake_.changed.wait_for(hold, kPatience, [&] { return fake_.started >= n; }));
    }
    void let_go() {
        std::lock_guard<std::mutex> hold(fake_.lock);
        fake_.let_go = true;
        fake_.let_go_stubborn = true;
        fake_.changed.notify_all();
    }
    Fake fake_;
};

struct OutcomeCase {
    std::uint8_t how, moves;
    const char *text;
};

const OutcomeCase kOutcomes[] = {
    {FAKE_SOLVED, 23, "WINNABLE IN 23 MOVES"}, {FAKE_SOLVED, 1, "WINNABLE IN 1 MOVE"},
    {FAKE_EXHAUSTED, 0, "CANNOT BE WON"},      {FAKE_REFUSED, 0, "NO PLAYER OR NO EXIT"},
    {FAKE_LIMITS, 0, "TOO DEEP TO TELL"},      {FAKE_NO_MEMORY, 0, "VERDICT UNAVAILABLE"},
};

TEST_F(Verdict, EachOutcomeReadsAsItsWords) {
    EXPECT_EQ(text(LE_verdict_poll()), "STILL THINKING") << "nothing asked yet";
    for (const OutcomeCase &c : kOutcomes) {
        SCOPED_TRACE(c.text);
        ask(c.how, c.moves);
        EXPECT_EQ(text(answer()), c.text);
    }
    EXPECT_EQ(fake_.limits.threads, 1) << "one core stays with the editor";
    EXPECT_EQ(fake_.limits.max_states, LE_VERDICT_MAX_STATES);
    EXPECT_EQ(fake_.limits.max_seconds, LE_VERDICT_MAX_SECONDS);
    EXPECT_NE(fake_.limits.cancel, nullptr);
}

TEST_F(Verdict, ANewerLevelCancelsTheOlderSearch) {
    ask(FAKE_HOLD, 9);
    wait_started(1);
    EXPECT_EQ(LE_verdict_poll().kind, LE_VERDICT_THINKING) << "the poll does not wait";
    ask(FAKE_SOLVED, 4);
    const LE_Verdict v = answer();
    EXPECT_EQ(v.kind, LE_VERDICT_WINNABLE);
    EXPECT_EQ(v.moves, 4u);
    EXPECT_EQ(fake_.cancelled, 1);
    EXPECT_EQ(fake_.started, 2);
}

// An older search that ends on its own after a newer level was asked about
// has its answer thrown away.
TEST_F(Verdict, AnOlderAnswerIsNeverShown) {
    ask(FAKE_STUBBORN, 9);
    wait_started(1);
    ask(FAKE_HOLD, 5);
    {
        std::lock_guard<std::mutex> hold(fake_.lock);
        fake_.let_go_stubborn = true;
        fake_.changed.notify_all();
    }
    wait_started(2); // the older search answered 9 and the newer one runs
    EXPECT_EQ(LE_verdict_poll().kind, LE_VERDICT_THINKING);
    EXPECT_EQ(fake_.cancelled, 0);
    let_go();
    const LE_Verdict v = answer();
    EXPECT_EQ(v.kind, LE_VERDICT_WINNABLE);
    EXPECT_EQ(v.moves, 5u);
}

TEST_F(Verdict, StoppingCancelsTheSearchUnderWay) {
    ask(FAKE_HOLD, 9);
    wait_started(1);
    LE_verdict_stop(); // returns only once the held search saw the flag
    EXPECT_EQ(fake_.cancelled, 1);
    EXPECT_EQ(LE_verdict_poll().kind, LE_VERDICT_THINKING);
    ask(FAKE_SOLVED, 3); // nobody listens any more
    EXPECT_EQ(LE_verdict_poll().kind, LE_VERDICT_THINKING);
    LE_verdict_start(fake_search);
    ask(FAKE_SOLVED, 3);
    EXPECT_EQ(answer().moves, 3u) << "a new session answers again";
}

// A level whose verdict is known already is not searched again: a search
// under way is cancelled and the known verdict shows at once.
TEST_F(Verdict, AKnownVerdictShowsAtOnce) {
    ask(FAKE_HOLD, 9);
    wait_started(1);
    LE_verdict_show(LE_Verdict{LE_VERDICT_UNWINNABLE, 0});
    EXPECT_EQ(text(LE_verdict_poll()), "CANNOT BE WON");
    {
        std::unique_lock<std::mutex> hold(fake_.lock);
        ASSERT_TRUE(fake_.changed.wait_for(hold, kPatience, [&] { return fake_.cancelled == 1; }));
    }
    // The worker files the cancelled search's answer a moment after; it must
    // never replace the known verdict.
    const auto until = std::chrono::steady_clock::now() + 100ms;
    while (std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(text(LE_verdict_poll()), "CANNOT BE WON") << "the cancelled search says nothing";
        std::this_thread::sleep_for(1ms);
    }
    ask(FAKE_SOLVED, 2);
    EXPECT_EQ(text(answer()), "WINNABLE IN 2 MOVES");
    EXPECT_EQ(fake_.started, 2);
}

std::thread refuse_thread(void (*)(std::uint8_t), std::uint8_t) {
    throw std::system_error(EAGAIN, std::generic_category(), "no thread for the verdict");
}

// No thread for the search: the panel says so, and the next level is judged
// once a thread can be had.
TEST_F(Verdict, NoThreadForTheSearchSaysSo) {
    LE_verdict_stop();
    const auto start_thread = solve_job_start_thread;
    solve_job_start_thread = refuse_thread;
    LE_verdict_start(fake_search);
    ask(FAKE_SOLVED, 3);
    EXPECT_EQ(text(answer()), "VERDICT UNAVAILABLE");
    solve_job_start_thread = start_thread;
    ask(FAKE_SOLVED, 3);
    EXPECT_EQ(text(answer()), "WINNABLE IN 3 MOVES");
}

// Leaving the program while the editor's search runs (the soak tool's way
// out) calls the search off and ends cleanly.
void exit_while_searching() {
    // Left to the end of the process: the worker still looks at it.
    Fake &held = *new Fake;
    fake = &held;
    LE_verdict_start(fake_search);
    const std::uint8_t raw[2] = {FAKE_HOLD, 1};
    LE_verdict_ask(raw, sizeof raw);
    std::unique_lock<std::mutex> hold(held.lock);
    held.changed.wait(hold, [&held] { return held.started > 0; });
    hold.unlock();
    std::exit(0);
}

TEST(VerdictExit, TheProgramEndsCleanlyWithASearchRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit_while_searching(), testing::ExitedWithCode(0), "");
}

// The real solver on the worker thread.
std::vector<std::uint8_t> raw_of(const std::string &objects, const char *row13) {
    const std::string text = pvtest::level_room({{13, row13}}, objects);
    LevelText level;
    std::string error;
    EXPECT_TRUE(L_text_parse(text, &level, &error)) << error;
    return level.raw;
}

struct SolverCase {
    const char *what;
    const char *objects;
    const char *row13;
    const char *text;
};

const SolverCase kSolverCases[] = {
    {"three steps", "player 13 5\nexit 13 8\n", "#..................#", "WINNABLE IN 3 MOVES"},
    {"a wall between", "player 13 5\nexit 13 8\n", "#......#...........#", "CANNOT BE WON"},
    {"no exit", "player 13 5\n", "#..................#", "NO PLAYER OR NO EXIT"},
    {"no player", "exit 13 8\n", "#..................#", "NO PLAYER OR NO EXIT"},
};

TEST(VerdictSolver, TheGamesSolverAnswersOnTheWorker) {
    LE_verdict_start();
    for (const SolverCase &c : kSolverCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> raw = raw_of(c.objects, c.row13);
        LE_verdict_ask(raw.data(), raw.size());
        const auto until = std::chrono::steady_clock::now() + kPatience;
        LE_Verdict v = LE_verdict_poll();
        while (v.kind == LE_VERDICT_THINKING && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
            v = LE_verdict_poll();
        }
        char out[LE_VERDICT_TEXT_MAX];
        LE_verdict_text(v, out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
    LE_verdict_stop();
}

} // namespace
