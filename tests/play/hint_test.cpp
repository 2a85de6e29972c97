// The hint through the real level update: E asks, the solver searches on a
// worker thread while frames go on, and the answer shows, prints its trace
// line, waits for the next move, and is kept for the resting state.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "play/level_hint.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/solid.h"
#include "play/undo.h"
#include "play_fixture.h"
#include "raylib.h"
#include "solve/solve.h"
#include "solve/solve_job.h"
#include "solve/solve_job_work.h"

namespace pvplay {
namespace {

// Standard output from construction until text() is read (or the end).
class Printed {
  public:
    Printed() { testing::internal::CaptureStdout(); }
    ~Printed() {
        if (!read_) text();
    }
    std::string text() {
        if (!read_) text_ = testing::internal::GetCapturedStdout();
        read_ = true;
        return text_;
    }

  private:
    bool read_ = false;
    std::string text_;
};

class Hint : public PlayTest {
  protected:
    void TearDown() override {
        PlayTest::TearDown();
        L_hint_max_states = L_HINT_MAX_STATES;
        L_hint_max_seconds = L_HINT_MAX_SECONDS;
        solve_job_hint_search = solve_level_from_state;
    }
    // Frames until the level rests as the hint wants it: the frame loop's
    // own test of rest, which the fixture's settle does not wait for.
    void rest() {
        for (int n = 0;; n++) {
            ASSERT_LT(n, 600) << "the level never rests";
            frame();
            if (L_level_rests()) return;
        }
    }
    // The level and its pack let go, for the next case to load its own.
    void unload() {
        L_leave();
        LP_end_levelpack();
    }
    // E pressed, then frames until the answer comes; the worker gets a
    // millisecond between frames, and a search that never ends fails.
    void ask() {
        press(KEY_E);
        await();
    }
    void await() {
        for (int n = 0; L_hint_shown == HINT_THINKING; n++) {
            ASSERT_LT(n, 30000) << "the search never answers";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
    }
};

struct AnswerCase {
    const char *what;
    std::string level;
    std::uint8_t answer;
    const char *printed;
};

TEST_F(Hint, TheAnswerIsTheBestNextMoveOrTheVerdictAndPrintsItsLine) {
    const AnswerCase cases[] = {
        {"exit to the right", room({}, "player 13 2\nexit 13 5\n"), HINT_RIGHT, "hint: R\n"},
        {"exit to the left", room({}, "player 13 8\nexit 13 5\n"), HINT_LEFT, "hint: L\n"},
        // Walking right reaches the exit only the long way round; the switch
        // underfoot takes the player straight up to it.
        {"up through the switch", room({}, "player 13 3\nswitch 13 3 floor\nexit 1 3\n"),
         HINT_ACTION, "hint: A\n"},
        // The box's goal lies behind a wall: the exit never opens.
        {"no way out",
         room({{12, "#.........#........#"}}, "player 13 2\nbox 13 5\ngoal 11 10\n"
                                              "exit 13 15\n"),
         HINT_DEAD, "hint: dead\n"},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.what);
        load({c.level});
        rest();
        Printed out;
        ask();
        EXPECT_EQ(L_hint_shown, c.answer);
        EXPECT_EQ(out.text(), c.printed);
        unload();
    }
}

TEST_F(Hint, ASearchThatReachesItsLimitIsTooDeep) {
    load({room({}, "player 13 2\nexit 13 12\n")});
    rest();
    L_hint_max_states = 3;
    Printed out;
    ask();
    EXPECT_EQ(L_hint_shown, HINT_DEEP);
    EXPECT_EQ(out.text(), "hint: deep\n");
}

// Pushing the box past its goal leaves it where no push brings it back.
TEST_F(Hint, NoWayOutStaysUntilTheNextMoveUndoOrReset) {
    struct Leave {
        const char *what;
        const char *moves;
    };
    const Leave leaves[] = {{"a move", "L"}, {"an undo", "U"}, {"a reset", ""}};
    for (const Leave &leave : leaves) {
        SCOPED_TRACE(leave.what);
        load({room({}, "player 13 9\nbox 13 10\ngoal 13 12\nexit 13 1\n")});
        play("RRR");
        rest();
        ASSERT_EQ(col(1), 13);
        ask();
        ASSERT_EQ(L_hint_shown, HINT_DEAD);
        frames(120);
        EXPECT_EQ(L_hint_shown, HINT_DEAD) << "the message went by itself";
        if (*leave.moves != '\0')
            play(leave.moves);
        else
            press(KEY_R);
        EXPECT_EQ(L_hint_shown, HINT_NONE);
        unload();
    }
}

TEST_F(Hint, TheHintStaysForItsRestingStateAndGoesWithTheNextMove) {
    load({room({}, "player 13 2\nswitch 13 7 floor\nexit 13 12\n")});
    rest();
    ask();
    ASSERT_EQ(L_hint_shown, HINT_RIGHT);
    // An action where nothing answers it changes nothing: still the same state.
    press(KEY_A);
    frames(30);
    EXPECT_EQ(L_hint_shown, HINT_RIGHT);
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    EXPECT_EQ(L_hint_shown, HINT_NONE) << "the hint stayed while the player stepped";
}

// The route found from the start holds the next answers: following the
// hints starts no second search, and a state come back to is answered from
// the cache in the frame E is pressed.
TEST_F(Hint, FollowingTheHintsAndComingBackAreAnsweredFromTheCache) {
    load({room({}, "player 13 2\nexit 13 6\n")});
    rest();
    Printed out;
    ask();
    ASSERT_EQ(L_hint_shown, HINT_RIGHT);
    ASSERT_EQ(L_hint_searches(), 1);
    // The answer shows first; the route is noted after it.
    for (int n = 0; L_hint_busy(); n++) {
        ASSERT_LT(n, 30000) << "the route is never noted";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int step = 0; step < 3; step++) {
        play("R");
        rest();
        press(KEY_E);
        EXPECT_EQ(L_hint_shown, HINT_RIGHT) << "step " << step;
    }
    play("UUU");
    rest();
    press(KEY_E);
    EXPECT_EQ(L_hint_shown, HINT_RIGHT);
    EXPECT_EQ(L_hint_searches(), 1);
    EXPECT_EQ(out.text(), "hint: R\nhint: R\nhint: R\nhint: R\nhint: R\n");
}

// The last level of the shipped pack, won by asking at every rest and doing
// what the hint says, from its start and again after a step the other way.
TEST_F(Hint, FollowingOnlyTheHintsWinsTheLastShippedLevel) {
    const pvtest::ShippedLevel last = pvtest::shipped_levels().back();
    ASSERT_TRUE(last.parsed);
    const std::string &solution = last.level.solution;
    ASSERT_FALSE(solution.empty());
    const char other = solution[0] == 'L' ? 'R' : 'L';
    for (const std::string &opening : {std::string(), std::string(1, other)}) {
        SCOPED_TRACE(opening.empty() ? "from the start" : "after a step the other way");
        load({last.text});
        play(opening);
        const std::uint32_t before = l->moves;
        for (int n = 0; !L_play.goal_reached; n++) {
            ASSERT_LT(n, 200) << "the hints never reach the exit";
            rest();
            ask();
            const char move = L_hint_shown == HINT_LEFT     ? 'L'
                              : L_hint_shown == HINT_RIGHT  ? 'R'
                              : L_hint_shown == HINT_ACTION ? 'A'
                                                            : '?';
            ASSERT_NE(move, '?') << "answer " << int(L_hint_shown);
            play(std::string(1, move));
        }
        const std::uint32_t moves = l->moves - before;
        if (opening.empty()) {
            EXPECT_EQ(moves, static_cast<std::uint32_t>(last.level.optimal));
        } else {
            // The step away costs at most the step back.
            EXPECT_LE(moves, static_cast<std::uint32_t>(last.level.optimal) + 1);
        }
        unload();
    }
}

TEST_F(Hint, EIsIgnoredWhileAnythingMovesAndAfterTheGoal) {
    load({room({}, "player 13 2\nexit 13 4\n")});
    rest();
    hold(KEY_RIGHT);
    frames(3);
    ASSERT_TRUE(solid_something_no_idle());
    press(KEY_E);
    release(KEY_RIGHT);
    EXPECT_EQ(L_hint_shown, HINT_NONE);
    for (int n = 0; !L_play.goal_reached; n++) {
        ASSERT_LT(n, 600);
        hold(KEY_RIGHT);
        frame();
    }
    release(KEY_RIGHT);
    press(KEY_E);
    frames(10);
    EXPECT_EQ(L_hint_shown, HINT_NONE);
    EXPECT_EQ(L_hint_searches(), 0);
}

// A search in the worker's place that answers only when it is called off,
// so that the test decides when the search is over.
std::atomic<int> g_searches_begun{0};
std::atomic<int> g_searches_called_off{0};
bool search_until_called_off(const std::uint8_t *, std::size_t, const std::vector<std::uint8_t> &,
                             const SolveLimits &limits, SolveResult *result) {
    g_searches_begun++;
    while (!limits.cancel->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_searches_called_off++;
    *result = SolveResult{};
    result->cancelled = true;
    return true;
}

TEST_F(Hint, AMoveCallsOffTheRunningSearchAndNothingOfItIsKept) {
    solve_job_hint_search = search_until_called_off;
    g_searches_begun = 0;
    g_searches_called_off = 0;
    // Frames go on until the worker has begun the n-th search.
    auto until_begun = [this](int n) {
        for (int k = 0; g_searches_begun < n; k++) {
            ASSERT_LT(k, 30000) << "search " << n << " never begins";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
    };
    load({room({}, "player 13 5\nexit 13 12\n")});
    rest();
    Printed out;
    press(KEY_E);
    until_begun(1);
    EXPECT_EQ(L_hint_shown, HINT_THINKING);
    play("L");
    EXPECT_EQ(L_hint_shown, HINT_NONE);
    // Back where the search began, the hint is asked for again: the search
    // called off left no answer behind, so a new one starts.
    play("R");
    rest();
    press(KEY_E);
    until_begun(2);
    EXPECT_EQ(L_hint_searches(), 2);
    EXPECT_EQ(g_searches_called_off, 1);
    EXPECT_EQ(L_hint_shown, HINT_THINKING);
    // Leaving the level calls off and waits for the search that still runs.
    L_leave();
    EXPECT_EQ(g_searches_called_off, 2);
    EXPECT_EQ(out.text(), "");
}

// The ways a search cannot be had: no thread for it, or no memory in it.
std::thread refuse_thread(void (*)(std::uint8_t), std::uint8_t) {
    throw std::system_error(EAGAIN, std::generic_category(), "no thread for the hint");
}
bool search_out_of_memory(const std::uint8_t *, std::size_t, const std::vector<std::uint8_t> &,
                          const SolveLimits &, SolveResult *) {
    throw std::bad_alloc();
}

// E answered with "unavailable" rather than an abort; it stays for its resting
// state like any answer, is not kept, and the next E after a move searches.
TEST_F(Hint, ASearchThatCannotBeHadSaysSoUntilTheNextMove) {
    struct FailCase {
        const char *what;
        bool refuse_thread;
        SolveHintSearch search;
    };
    const FailCase cases[] = {
        {"no thread", true, solve_level_from_state},
        {"out of memory", false, search_out_of_memory},
    };
    const auto start_thread = solve_job_start_thread;
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.what);
        L_hint_stop(); // the worker's thread is started at the next search
        load({room({}, "player 13 5\nexit 13 8\n")});
        rest();
        if (c.refuse_thread) solve_job_start_thread = refuse_thread;
        solve_job_hint_search = c.search;
        Printed out;
        ask();
        EXPECT_EQ(L_hint_shown, HINT_UNAVAILABLE);
        frames(30);
        EXPECT_EQ(L_hint_shown, HINT_UNAVAILABLE) << "the message went by itself";
        EXPECT_EQ(out.text(), "hint: unavailable\n");
        solve_job_start_thread = start_thread;
        solve_job_hint_search = solve_level_from_state;
        play("L");
        EXPECT_EQ(L_hint_shown, HINT_NONE);
        play("R");
        rest();
        ask();
        EXPECT_EQ(L_hint_shown, HINT_RIGHT) << "searched again, not kept as unavailable";
        unload();
    }
}

} // namespace
} // namespace pvplay
