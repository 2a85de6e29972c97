// The solver: known optimal counts of small levels, its limits, its program,
// and the shipped pack's recorded solutions and optimal counts.
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "data/level_text.h"
#include "data/levelpack.h"
#include "pv_test.h"
#include "solve/solve.h"
#include "solve_fixture.h"

namespace {

using solvetest::raw_of;
using solvetest::room;

// Turns the level text into raw bytes and runs the solver on them; a level that fails to load
// fails the calling test but still returns the default result.
SolveResult solve(const std::string &text, SolveLimits limits = SolveLimits{}) {
    const std::vector<std::uint8_t> raw = raw_of(text);
    SolveResult r;
    EXPECT_TRUE(solve_level(raw.data(), raw.size(), limits, &r));
    return r;
}

// Only L and R are counted as moves, so other letters in a solution add nothing: "RRRA" gives 3.
std::size_t steps_in(const std::string &solution) {
    return static_cast<std::size_t>(std::count_if(solution.begin(), solution.end(),
                                                  [](char c) { return c == 'L' || c == 'R'; }));
}

// A ledge under the top row, crossed by a one-way cell at column 5 and open at
// column 15, where a beam from the ceiling lifts whoever walks into it.
const std::pair<int, const char *> LEDGE = {2, "#####^#########.####"};
// Rows come before columns: the player starts at row 13, column 2, and the exit sits on row 1,
// above the one-way cell at column 5 of the ledge.
const std::string LEDGE_OBJECTS = "player 13 2\nbeam 1 15 ceiling\nexit 1 5\n";

// `moves` is checked only when `solved` is true.
struct Known {
    const char *what;
    std::string text;
    bool solved;
    int moves;
};

// Lets the test output show a case by its `what` instead of dumping its bytes.
void PrintTo(const Known &k, std::ostream *os) { *os << k.what; }

class KnownLevel : public testing::TestWithParam<Known> {};

// For these small levels, an unsolved result must come from searching every state, never from
// hitting a limit. The move count is checked twice, against `moves` and against the letters of the
// solution.
TEST_P(KnownLevel, HasItsOptimalCount) {
    const Known &k = GetParam();
    const SolveResult r = solve(k.text);
    ASSERT_EQ(r.solved, k.solved) << k.what;
    EXPECT_EQ(r.exhausted, !k.solved);
    EXPECT_GT(r.states, 0u);
    if (!k.solved) return;
    EXPECT_EQ(r.moves, static_cast<std::uint32_t>(k.moves)) << r.solution;
    EXPECT_EQ(steps_in(r.solution), static_cast<std::size_t>(k.moves)) << r.solution;
}

// Each case is named by its `what`, so those strings must be valid test names. In push_then_back,
// one step brings the player beside the box, three pushes take the box from column 4 to 7, and
// five steps lead back from column 6 to 1, which makes 9.
INSTANTIATE_TEST_SUITE_P(
    Levels, KnownLevel,
    testing::Values(
        Known{"walk", room({}, "player 13 2\nexit 13 6\n"), true, 4},
        // Three pushes to the goal, then five steps back to the exit.
        Known{"push_then_back", room({}, "player 13 2\nbox 13 4\ngoal 13 7\nexit 13 1\n"), true, 9},
        // The same pit without its barrel cannot be crossed.
        Known{"barrel_as_a_step",
              room({{12, "#..................#"}, {13, "#######.############"}},
                   "player 12 2\nbarrel 12 4\nexit 12 10\n"),
              true, 8},
        Known{"pit_without_barrel",
              room({{13, "#######.############"}}, "player 12 2\nexit 12 10\n"), false, 0},
        // Walking: thirteen steps to the beam, ten back along the ledge.
        Known{"the_long_way_without_a_switch", room({LEDGE}, LEDGE_OBJECTS), true, 23},
        // Three steps to the switch; gravity carries the player up through
        // the one-way cell onto the exit.
        Known{"a_gravity_flip_saves_moves", room({LEDGE}, LEDGE_OBJECTS + "switch 13 5 floor\n"),
              true, 3},
        Known{"falls_onto_the_exit", room({}, "player 5 4\nexit 13 4\n"), true, 0},
        Known{"walled_off",
              room({{7, "#....#.............#"},
                    {8, "#....#.............#"},
                    {9, "#....#.............#"},
                    {10, "#....#.............#"},
                    {11, "#....#.............#"},
                    {12, "#....#.............#"},
                    {13, "#....#.............#"}},
                   "player 13 2\nexit 13 10\n"),
              false, 0},
        Known{"no_player", room({}, "box 13 4\nexit 13 6\n"), false, 0}),
    [](const testing::TestParamInfo<Known> &info) { return std::string(info.param.what); });

// Three steps right reach the switch at column 5 and 'A' uses it, which matches the count of 3
// above.
TEST(Solver, TheFlipSolutionUsesTheSwitch) {
    const SolveResult r = solve(room({LEDGE}, LEDGE_OBJECTS + "switch 13 5 floor\n"));
    EXPECT_EQ(r.solution, "RRRA");
}

// A limit of five states ends the search long before the level is settled, so it is neither solved
// nor reported as exhausted.
TEST(Solver, StopsAtItsStateLimitWithoutClaimingTheLevelUnsolvable) {
    SolveLimits limits;
    limits.max_states = 5;
    const SolveResult r = solve(room({LEDGE}, LEDGE_OBJECTS), limits);
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.exhausted);
    EXPECT_LE(r.states, 5u);
}

// A zero time budget is spent before any answer, and this too must not be reported as exhausted.
TEST(Solver, StopsAtItsTimeLimit) {
    SolveLimits limits;
    limits.max_seconds = 0.0;
    const SolveResult r = solve(room({LEDGE}, LEDGE_OBJECTS), limits);
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.exhausted);
}

// The first byte promises a three-byte name but only two follow, so loading fails and
// `solve_level` returns false.
TEST(Solver, RefusesDataThatDoesNotLoad) {
    const std::uint8_t junk[] = {3, 'a', 'b'};
    SolveResult r;
    EXPECT_FALSE(solve_level(junk, sizeof junk, SolveLimits{}, &r));
}

// ------------------------------------------------------------ the shipped pack

struct Shipped {
    int index;
    std::string file;
    std::string solution;
    int optimal;
    std::vector<std::uint8_t> raw;
};

// Copies each shipped level's file name, recorded solution, optimal count and bytes into a value
// the parameterised tests hold.
std::vector<Shipped> shipped_levels() {
    std::vector<Shipped> levels;
    for (const pvtest::ShippedLevel &s : pvtest::shipped_levels())
        levels.push_back({s.index, s.file, s.level.solution, s.level.optimal, s.level.raw});
    return levels;
}

void PrintTo(const Shipped &s, std::ostream *os) { *os << s.file; }

class ShippedLevel : public testing::TestWithParam<Shipped> {};

// Only step counts are compared, so a recorded solution that differs from the solver's in order
// but not in length still passes. A level won with zero moves is reported as a fault in the pack.
TEST_P(ShippedLevel, RecordsTheSolversOptimalCount) {
    const Shipped &s = GetParam();
    ASSERT_FALSE(s.raw.empty()) << s.file << " does not parse";
    SolveResult r;
    ASSERT_TRUE(solve_level(s.raw.data(), s.raw.size(), SolveLimits{}, &r));
    ASSERT_TRUE(r.solved) << s.file;
    EXPECT_GT(r.moves, 0u) << s.file << " is won without a single move";
    EXPECT_EQ(static_cast<int>(r.moves), s.optimal)
        << s.file << ": the solver finds " << r.solution;
    EXPECT_EQ(static_cast<int>(steps_in(s.solution)), s.optimal)
        << s.file << ": the recorded solution takes another number of steps";
}

// Test names come from the file name up to its first dot, with each non-alphanumeric character
// turned into '_': "a-b.lvp" becomes "a_b".
INSTANTIATE_TEST_SUITE_P(Pack, ShippedLevel, testing::ValuesIn(shipped_levels()),
                         [](const testing::TestParamInfo<Shipped> &info) {
                             std::string name =
                                 info.param.file.substr(0, info.param.file.find('.'));
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The level with the most recorded states is chosen, and the strict comparison keeps the earliest
// one on a tie. Both the solution and the state count must match across thread counts.
TEST(ShippedLevels, OneThreadAndTwoFindTheSameSolution) {
    // The largest search of the pack: merging in a fixed order makes the
    // result independent of the threads' timing.
    const std::vector<pvtest::ShippedLevel> levels = pvtest::shipped_levels();
    ASSERT_FALSE(levels.empty());
    const pvtest::ShippedLevel *largest = &levels.front();
    for (const pvtest::ShippedLevel &s : levels)
        if (s.level.states > largest->level.states) largest = &s;
    const std::vector<std::uint8_t> &raw = largest->level.raw;
    SolveLimits one, two;
    one.threads = 1;
    two.threads = 2;
    SolveResult a, b;
    ASSERT_TRUE(solve_level(raw.data(), raw.size(), one, &a));
    ASSERT_TRUE(solve_level(raw.data(), raw.size(), two, &b));
    ASSERT_TRUE(a.solved);
    EXPECT_EQ(a.solution, b.solution);
    EXPECT_EQ(a.states, b.states);
}

// ------------------------------------------------------------ the program

using solvetest::run_solve;
using solvetest::ToolRun;

using solvetest::write_pack;

// Each test's pack files are written by relative name while the temporary directory is alive.
class SolveProgram : public testing::Test {
  protected:
    pvtest::TempDir dir;
};

// The second level has no exit, so it can only be exhausted, and one unsolved level makes the exit
// status 1.
TEST_F(SolveProgram, PrintsOneJsonObjectPerLevel) {
    write_pack("t.lvp", {room({}, "player 13 2\nexit 13 6\n"), room({}, "player 13 2\n")});
    const ToolRun r = run_solve("t.lvp --json");
    EXPECT_EQ(r.status, 1) << r.err; // one level is not solved
    const std::regex first(
        R"(^\{"level": 0, "name": "Test", "solved": true, "solution": "RRRR", )"
        R"("moves": 4, "states": \d+, "seconds": [0-9.]+, "exhausted": false\}$)");
    const std::regex second(R"(^\{"level": 1, "name": "Test", "solved": false, "solution": null, )"
                            R"("moves": null, "states": \d+, "seconds": [0-9.]+, )"
                            R"("exhausted": true\}$)");
    const size_t nl = r.out.find('\n');
    ASSERT_NE(nl, std::string::npos) << r.out;
    EXPECT_TRUE(std::regex_match(r.out.substr(0, nl), first)) << r.out;
    // The length nl + 1 past the start and one short of the end drops the newline that ends the
    // second line.
    EXPECT_TRUE(std::regex_match(r.out.substr(nl + 1, r.out.size() - nl - 2), second)) << r.out;
}

// A walled grid but for the rows given (by number) in `open`.
std::string walled_room(const std::vector<std::pair<int, const char *>> &open,
                        const std::string &objects) {
    // Rows 1 to LEVEL_ROWS - 2 start as solid wall. A row number in `open` maps to index number -
    // 1, so it must lie in that range.
    std::vector<std::pair<int, const char *>> rows;
    for (int r = 1; r < LEVEL_ROWS - 1; r++)
        rows.push_back({r, "####################"});
    for (const auto &row : open)
        rows[row.first - 1].second = row.second;
    return room(rows, objects);
}

// Measuring a whole pack also says how alike each level is to the others.
TEST_F(SolveProgram, AnalysingAPackComparesItsLevels) {
    // Levels 0 and 1: one corridor of 8 cells, the second moved up six rows;
    // level 2 the corridor with a second row over it (8 of 16 cells alike).
    // Their solutions: RRRR, RRRR and RRRRR.
    const char *corridor = "#........###########";
    // The first two levels are the same corridor at different heights, so each is fully alike to
    // the other. Level 2 matches them on the 8 corridor cells out of its 16 open ones, which gives
    // 0.5000. Its solution RRRRR shares the four-letter prefix RRRR with level 0.
    write_pack("t.lvp",
               {walled_room({{11, corridor}}, "player 11 2\nexit 11 6\n"),
                walled_room({{5, corridor}}, "player 5 2\nexit 5 6\n"),
                walled_room({{10, corridor}, {11, corridor}}, "player 11 2\nexit 11 7\n")});
    const ToolRun r = run_solve("t.lvp --analyse --json");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    // Splits the output into lines; text after the last newline is dropped.
    for (std::size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.out.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_NE(lines[0].find("\"similar\": 1.0000, \"similar_to\": 1, \"prefix\": 4, "
                            "\"prefix_with\": 1"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("\"similar\": 1.0000, \"similar_to\": 0"), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("\"similar\": 0.5000, \"similar_to\": 0, \"prefix\": 4"),
              std::string::npos)
        << lines[2];
}

// The pack index 1 limits solving to the second level, so level 0, which has no exit, is never
// reported and the status is 0.
TEST_F(SolveProgram, SolvesOneLevelWhenAsked) {
    write_pack("t.lvp", {room({}, "player 13 2\n"), room({}, "player 13 2\nexit 13 6\n")});
    const ToolRun r = run_solve("t.lvp 1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("level 1 \"Test\": 4 moves, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  solution: RRRR\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("level 0"), std::string::npos) << r.out;
}

// Each argument list must give status 2, print usage on stderr and print nothing on stdout. With a
// one-level pack, "t.lvp 1" names a level that does not exist, and an unreadable or missing pack
// counts as bad use too.
TEST_F(SolveProgram, RefusesBadUse) {
    write_pack("t.lvp", {room({}, "player 13 2\nexit 13 6\n")});
    pvtest::write_file("junk.lvp", "no pack");
    for (const char *args : {"", "t.lvp 1", "t.lvp x", "t.lvp 0 0", "missing.lvp", "junk.lvp",
                             "t.lvp --max-states", "t.lvp --max-states many", "t.lvp --fast"}) {
        const ToolRun r = run_solve(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        EXPECT_NE(r.err.find("usage: plumvault-solve"), std::string::npos) << args;
        EXPECT_EQ(r.out, "") << args;
    }
}

} // namespace
