// The analyser's measures on levels small enough to work out by hand, the
// searches from a captured state and their cancelling, and the program's
// --analyse and --record.
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/wait.h>

#include <atomic>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "data/level_text.h"
#include "pv_test.h"
#include "solve/solve.h"
#include "solve/solve_analyse.h"
#include "solve/solve_play.h"
#include "solve_fixture.h"

namespace {

using solvetest::raw_of;
using solvetest::room;

// Row 13 is solid but for a pit at column 3, one cell deep: whoever steps
// into it can neither climb out nor move at all.
const std::pair<int, const char *> PIT = {13, "###.################"};

SolveAnalysis analyse(const std::string &text, SolveLimits limits = SolveLimits{}) {
    const std::vector<std::uint8_t> raw = raw_of(text);
    SolveAnalysis a;
    EXPECT_TRUE(solve_analyse(raw.data(), raw.size(), limits, &a));
    return a;
}

struct Measured {
    const char *what;
    std::string text;
    bool winnable;
    std::uint32_t opt;
    std::uint64_t states, dead;
    std::uint32_t traps;
    std::int32_t first_trap;
    double random_win;
    const char *solution;
};

void PrintTo(const Measured &m, std::ostream *os) { *os << m.what; }

class MeasuredLevel : public testing::TestWithParam<Measured> {};

TEST_P(MeasuredLevel, HasItsMeasures) {
    const Measured &m = GetParam();
    const SolveAnalysis a = analyse(m.text);
    ASSERT_TRUE(a.complete);
    EXPECT_EQ(a.winnable, m.winnable);
    EXPECT_EQ(a.opt, m.opt);
    EXPECT_EQ(a.states, m.states);
    EXPECT_EQ(a.dead, m.dead);
    EXPECT_EQ(a.traps, m.traps);
    EXPECT_EQ(a.first_trap, m.first_trap);
    EXPECT_NEAR(a.random_win, m.random_win, 1e-5);
    EXPECT_EQ(a.solution, m.solution);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MeasuredLevel,
    testing::Values(
        // The exit is a step away from the fifth column: the player rests in
        // columns 1 to 5, and a random walk between a wall and the exit wins.
        Measured{"corridor", room({}, "player 13 2\nexit 13 6\n"), true, 4, 5, 0, 0, -1, 1.0,
                 "RRRR"},
        // Rests at columns 4, 5, 6 and in the pit. Left from the start is the
        // one losing move; at random: p6 = (p5 + 1) / 2, p5 = (p4 + p6) / 2,
        // p4 = p5 / 2, so p4 = 1/4.
        Measured{"pit_behind_the_start", room({PIT}, "player 12 4\nexit 12 7\n"), true, 3, 4, 1, 1,
                 0, 0.25, "RRR"},
        // The same pit ahead of the player, between it and the exit: only the
        // pit can be reached, and nothing from there.
        Measured{"pit_before_the_exit", room({PIT}, "player 12 1\nexit 12 7\n"), false, 0, 3, 3, 0,
                 -1, 0.0, ""},
        Measured{"won_before_a_move", room({}, "player 5 4\nexit 13 4\n"), true, 0, 1, 0, 0, -1,
                 1.0, ""}),
    [](const testing::TestParamInfo<Measured> &info) { return std::string(info.param.what); });

TEST(Analyse, CountsActionsAsFree) {
    // Three steps to the switch, and the flip carries the player up through the
    // one-way cell onto the exit; walking round by the beam takes 23.
    const SolveAnalysis a = analyse(room({{2, "#####^#########.####"}},
                                         "player 13 2\nswitch 13 5 floor\nbeam 1 15 ceiling\n"
                                         "exit 1 5\n"));
    EXPECT_EQ(a.opt, 3u);
    EXPECT_EQ(a.solution, "RRRA");
}

// Play never brings two solids together; a level drawn with two in one cell
// shows in every state where they still are.
TEST(Analyse, CountsTheStatesThatHoldTwoSolidsInOneCell) {
    // The box and the barrel are drawn in one cell, out of the player's way.
    const SolveAnalysis drawn =
        analyse(room({}, "player 13 2\nbox 13 7\nbarrel 13 7\nexit 13 4\n"));
    ASSERT_TRUE(drawn.complete);
    EXPECT_GT(drawn.overlaps, 0u);
    EXPECT_LE(drawn.overlaps, drawn.states);
    const SolveAnalysis apart =
        analyse(room({}, "player 13 2\nbox 13 7\nbarrel 13 9\nexit 13 4\n"));
    ASSERT_TRUE(apart.complete);
    EXPECT_EQ(apart.overlaps, 0u);
}

TEST(Analyse, StopsAtItsLimitsWithoutMeasuring) {
    SolveLimits limits;
    limits.max_states = 2;
    const SolveAnalysis a = analyse(room({}, "player 13 2\nexit 13 6\n"), limits);
    EXPECT_FALSE(a.complete);
    EXPECT_FALSE(a.winnable);
    EXPECT_EQ(a.traps, 0u);
    // The limit holds within a layer: the start's two neighbours are found
    // together, and only one of them is kept.
    EXPECT_EQ(a.states, 2u);
}

TEST(Analyse, OneThreadAndTwoMeasureTheSame) {
    // Enough states for the second thread to take part.
    const std::string text = room({}, "player 13 2\nbox 13 4\ngoal 13 6\nexit 13 1\n");
    SolveLimits one, two;
    one.threads = 1;
    two.threads = 2;
    const SolveAnalysis a = analyse(text, one), b = analyse(text, two);
    ASSERT_TRUE(a.complete && a.winnable);
    EXPECT_GT(a.states, 64u);
    EXPECT_EQ(a.states, b.states);
    EXPECT_EQ(a.dead, b.dead);
    EXPECT_EQ(a.solution, b.solution);
    EXPECT_EQ(a.traps, b.traps);
    EXPECT_DOUBLE_EQ(a.random_win, b.random_win);
}

// ------------------------------------------------------------ from a captured state

// Plays `moves` from the start of a level on this thread and captures where it rests.
std::vector<std::uint8_t> captured_after(const std::vector<std::uint8_t> &raw, const char *moves) {
    std::vector<std::uint8_t> state;
    EXPECT_TRUE(solve_play_begin(raw.data(), raw.size()));
    for (const char *m = moves; *m; m++) {
        std::vector<std::uint8_t> here;
        solve_state_capture(&here);
        solve_state_restore(here.data());
        EXPECT_EQ(solve_play_move(*m), SOLVE_MOVE_REST) << *m;
    }
    solve_state_capture(&state);
    solve_play_end();
    return state;
}

SolveResult solve_from(const std::vector<std::uint8_t> &raw, const std::vector<std::uint8_t> &state,
                       SolveLimits limits = SolveLimits{}) {
    SolveResult r;
    EXPECT_TRUE(solve_level_from_state(raw.data(), raw.size(), state, limits, &r));
    return r;
}

TEST(SolveFromState, FindsTheRestOfTheWayOrSaysThereIsNone) {
    const std::vector<std::uint8_t> raw = raw_of(room({PIT}, "player 12 4\nexit 12 7\n"));
    const SolveResult on = solve_from(raw, captured_after(raw, "R"));
    EXPECT_TRUE(on.solved);
    EXPECT_EQ(on.moves, 2u);
    EXPECT_EQ(on.solution, "RR");
    const SolveResult back = solve_from(raw, captured_after(raw, "RL"));
    EXPECT_EQ(back.solution, "RRR");
    const SolveResult pit = solve_from(raw, captured_after(raw, "L"));
    EXPECT_FALSE(pit.solved);
    EXPECT_TRUE(pit.exhausted);
    EXPECT_EQ(pit.states, 1u);
}

TEST(SolveFromState, RefusesAStateOfAnotherLevel) {
    const std::vector<std::uint8_t> raw = raw_of(room({PIT}, "player 12 4\nexit 12 7\n"));
    const std::vector<std::uint8_t> other =
        raw_of(room({}, "player 13 2\nbox 13 4\ngoal 13 6\nexit 13 1\n"));
    std::vector<std::uint8_t> state = captured_after(raw, "");
    SolveResult r;
    EXPECT_FALSE(solve_level_from_state(other.data(), other.size(), state, SolveLimits{}, &r))
        << "a state of one solid given to a level of two";
    state[1] = 0xFF; // the player's cell far outside the grid
    state[2] = 0xFF;
    EXPECT_FALSE(solve_level_from_state(raw.data(), raw.size(), state, SolveLimits{}, &r));
}

TEST(SolveCancel, EndsTheSearchAndSaysSo) {
    const std::vector<std::uint8_t> raw = raw_of(room({}, "player 13 2\nexit 13 16\n"));
    std::atomic<bool> cancel{true};
    SolveLimits limits;
    limits.cancel = &cancel;
    SolveResult r;
    ASSERT_TRUE(solve_level(raw.data(), raw.size(), limits, &r));
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.exhausted) << "a cancelled search must not claim the level lost";
    cancel = false;
    ASSERT_TRUE(solve_level(raw.data(), raw.size(), limits, &r));
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.solved);
    SolveAnalysis a;
    cancel = true;
    ASSERT_TRUE(solve_analyse(raw.data(), raw.size(), limits, &a));
    EXPECT_FALSE(a.complete);
}

// ------------------------------------------------------------ the program

using solvetest::run_solve;
using solvetest::ToolRun;

class AnalyseProgram : public testing::Test {
  protected:
    pvtest::TempDir dir;
};

TEST_F(AnalyseProgram, PrintsTheMeasuresOfALevelText) {
    pvtest::write_file("pit.txt", room({PIT}, "player 12 4\nexit 12 7\n"));
    const ToolRun r = run_solve("pit.txt --analyse --json");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::regex line(
        R"(^\{"level": 0, "name": "Test", "complete": true, "winnable": true, )"
        R"("opt": 3, "states": 4, "dead": 0.2500, "traps": 1, "first_trap": 0, )"
        R"("random_win": 0.250000, "overlaps": 0, "settles": false, )"
        R"("settling": \[\], "inert": \[\], "walk_share": 1.0000, "walk_run": 3, )"
        R"("repeat_share": 0.0000, "decisions": 0, "moves_per_decision": 3.0000, )"
        // 217 open cells (rows 1-12 and the pit), 4 of them used.
        R"("unused": 0.9816, "unused_at": \[[^"]*\], "similar": null, "similar_to": null, )"
        R"("prefix": null, "prefix_with": null, "solution": "RRR", "seconds": [0-9.]+\}\n$)");
    EXPECT_TRUE(std::regex_match(r.out, line)) << r.out;
    // The room's far corner is never used; the cells walked to the exit are.
    const std::string unused = r.out.substr(r.out.find("\"unused_at\""));
    EXPECT_NE(unused.find("[1, 1]"), std::string::npos);
    EXPECT_EQ(unused.find("[12, 5]"), std::string::npos);
    pvtest::write_file("lost.txt", room({PIT}, "player 12 1\nexit 12 7\n"));
    const ToolRun lost = run_solve("lost.txt --analyse");
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.out.find("cannot be won: 3 states"), std::string::npos) << lost.out;
}

TEST_F(AnalyseProgram, RecordsTheFiguresInTheLevelTextAndKeepsTheRest) {
    const std::string level = room({PIT}, "player 12 4\nexit 12 7\n");
    // Stale figures, a comment and the extra value, as a designer leaves them.
    const std::string before = "; step right, never left\n" + level.substr(0, level.find("grid:")) +
                               "extra_value: 7\nsolution: LLLL\noptimal: 9\ndead: 1.0%\n" +
                               "; measures: first_trap 9\n" + level.substr(level.find("grid:"));
    pvtest::write_file("pit.txt", before);
    const ToolRun r = run_solve("pit.txt --record");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string after = pvtest::read_file("pit.txt");
    EXPECT_EQ(after.rfind("; step right, never left\nname: \"Test\"\nextra_value: 7\n"
                          "solution: RRR\noptimal: 3\nstates: 4\ndead: 25.0%\ntraps: 1\n"
                          "; measures: first_trap 0, random_win 25.00%, walk_share 1.00, "
                          "walk_run 3, repeat_share 0.00, decisions 0, moves_per_decision 3.0, "
                          "unused 98.2%\ngrid:\n",
                          0),
              0u)
        << after;
    EXPECT_EQ(after.substr(after.find("grid:")), level.substr(level.find("grid:")));
    LevelText parsed;
    std::string error;
    ASSERT_TRUE(L_text_parse(after, &parsed, &error)) << error;
    EXPECT_EQ(parsed.states, 4);
    EXPECT_EQ(parsed.dead_tenths, 250);
    EXPECT_EQ(parsed.traps, 1);

    // A level that cannot be won is not recorded.
    pvtest::write_file("lost.txt", room({PIT}, "player 12 1\nexit 12 7\n"));
    EXPECT_EQ(run_solve("lost.txt --record").status, 1);
    EXPECT_EQ(pvtest::read_file("lost.txt"), room({PIT}, "player 12 1\nexit 12 7\n"));
}

// An analysis cut short has not measured its figures: they are null, not 0.
TEST_F(AnalyseProgram, LeavesWhatACutShortAnalysisDidNotMeasureNull) {
    pvtest::write_file("pit.txt", room({PIT}, "player 12 4\nexit 12 7\n"));
    const ToolRun r = run_solve("pit.txt --analyse --json --max-states 2");
    EXPECT_EQ(r.status, 1);
    for (const char *field :
         {"\"complete\": false", "\"winnable\": null", "\"opt\": null", "\"states\": 2,",
          "\"dead\": null", "\"traps\": null", "\"first_trap\": null", "\"random_win\": null",
          "\"inert\": null", "\"walk_share\": null", "\"unused\": null"})
        EXPECT_NE(r.out.find(field), std::string::npos) << field << " in " << r.out;
}

// The text is replaced whole: a reader holding the old file open still reads
// all of the old one, never a half-written new one.
TEST_F(AnalyseProgram, RecordsByReplacingTheFileWhole) {
    const std::string level = room({PIT}, "player 12 4\nexit 12 7\n");
    pvtest::write_file("pit.txt", level);
    std::FILE *held = std::fopen("pit.txt", "rb");
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(run_solve("pit.txt --record").status, 0);
    std::string seen;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, held)) > 0;)
        seen.append(buf, n);
    std::fclose(held);
    EXPECT_EQ(seen, level);
    EXPECT_NE(pvtest::read_file("pit.txt"), level);
    EXPECT_NE(pvtest::read_file("pit.txt").find("optimal: 3\n"), std::string::npos);
}

} // namespace
