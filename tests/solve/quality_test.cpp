// How a level plays, beside how hard it is: the analyser's measures of a
// mid-air start, walking, repeated blocks, decisions, unused room, objects
// that change nothing, and how alike two rooms are.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/level.h"
#include "pv_test.h"
#include "solve/solve_analyse.h"
#include "solve/solve_graph.h"
#include "solve/solve_quality.h"
#include "solve/solve_similar.h"
#include "solve_fixture.h"

namespace {

using solvetest::raw_of;
using solvetest::room;

SolveAnalysis measure(const std::string &text, bool inert = false) {
    const std::vector<std::uint8_t> raw = raw_of(text);
    SolveAnalysis a;
    EXPECT_TRUE(solve_analyse(raw.data(), raw.size(), SolveLimits{}, &a));
    if (inert) {
        EXPECT_TRUE(solve_analyse_inert(raw.data(), raw.size(), SolveLimits{}, &a));
    }
    return a;
}

// The open room: rows 1 to 13 of columns 1 to 18.
constexpr std::uint32_t ROOM_CELLS = 13 * 18;

TEST(Quality, AWalkToTheExitIsAllWalkingInOneRun) {
    const SolveAnalysis a = measure(room({}, "player 13 2\nexit 13 6\n"));
    ASSERT_TRUE(a.complete);
    EXPECT_EQ(a.opt, 4u);
    EXPECT_EQ(a.walks, 4u);
    EXPECT_EQ(a.walk_run, 4u);
    EXPECT_DOUBLE_EQ(a.walk_share(), 1.0);
    // Nothing can be lost: no decision, the whole route is one stretch.
    EXPECT_EQ(a.decisions, 0u);
    EXPECT_DOUBLE_EQ(a.moves_per_decision(), 4.0);
    // The player rests in columns 1 to 5 of the floor row and nowhere else.
    EXPECT_EQ(a.open_cells, ROOM_CELLS);
    EXPECT_EQ(a.unused_cells, ROOM_CELLS - 5);
    EXPECT_FALSE(a.settles());
}

TEST(Quality, APushIsNotAWalk) {
    // A step, then three pushes: the last puts the box on its goal as the
    // player reaches the exit.
    const SolveAnalysis a = measure(room({}, "player 13 1\nbox 13 3\ngoal 13 6\nexit 13 5\n"));
    ASSERT_TRUE(a.winnable);
    EXPECT_EQ(a.solution, "RRRR");
    EXPECT_EQ(a.walks, 1u);
    EXPECT_EQ(a.walk_run, 1u);
    EXPECT_DOUBLE_EQ(a.walk_share(), 0.25);
}

TEST(Quality, AnActionEndsARunOfWalking) {
    // Two steps to the switch, the flip carries the player up through the
    // one-way floor, and two steps along the ceiling to the exit.
    const SolveAnalysis a =
        measure(room({{2, "####^###############"}}, "player 13 2\nswitch 13 4 floor\nexit 1 6\n"));
    ASSERT_TRUE(a.winnable);
    EXPECT_EQ(a.solution, "RRARR");
    EXPECT_EQ(a.walks, 4u);
    EXPECT_EQ(a.walk_run, 2u);
}

TEST(Quality, SolidsDrawnInMidAirSettle) {
    const SolveAnalysis drawn =
        measure(room({}, "player 13 2\nbox 5 9\nbarrel 13 12\nexit 13 6\n"));
    EXPECT_TRUE(drawn.settles());
    EXPECT_EQ(drawn.settling, std::vector<int>{1});
    const SolveAnalysis resting =
        measure(room({}, "player 13 2\nbox 13 9\nbarrel 13 12\nexit 13 6\n"));
    EXPECT_FALSE(resting.settles());
}

TEST(Quality, ObjectsThatChangeNothingAreInert) {
    // The barrel lies beyond the exit, out of every route, and the one-way
    // tile is no more than the open cell the flip would carry the player
    // through anyway; the switch is the only way up to the exit.
    const SolveAnalysis a =
        measure(room({{2, "#####^##############"}}, "player 13 2\nbarrel 13 16\nswitch 13 5 floor\n"
                                                    "exit 1 5\n"),
                true);
    ASSERT_TRUE(a.inert_measured);
    ASSERT_EQ(a.inert.size(), 2u);
    EXPECT_EQ(a.inert[0].kind, SOLVE_OBJECT_BARREL);
    EXPECT_EQ(a.inert[0].row, 13);
    EXPECT_EQ(a.inert[0].col, 16);
    EXPECT_EQ(a.inert[1].kind, SOLVE_OBJECT_ONE_WAY);
    EXPECT_EQ(a.inert[1].row, 2);
    EXPECT_EQ(a.inert[1].col, 5);
    // A level with nothing to take out has nothing inert.
    const SolveAnalysis bare = measure(room({}, "player 13 2\nexit 13 6\n"), true);
    EXPECT_TRUE(bare.inert_measured);
    EXPECT_TRUE(bare.inert.empty());
}

TEST(Quality, ABoxGoesWithTheGoalItIsWonOn) {
    // Taken out with its goal, the box leaves an open exit a step away: the
    // fewest moves change, so the box is no decoration. The one-way tile the
    // route never passes is.
    const SolveAnalysis a = measure(
        room({{5, "#.......^..........#"}}, "player 13 2\nbox 13 4\ngoal 13 6\nexit 13 3\n"), true);
    ASSERT_TRUE(a.winnable);
    ASSERT_EQ(a.inert.size(), 1u);
    EXPECT_EQ(a.inert[0].kind, SOLVE_OBJECT_ONE_WAY);
    EXPECT_EQ(a.inert[0].row, 5);
    EXPECT_EQ(a.inert[0].col, 8);
}

struct RepeatCase {
    const char *what;
    const char *inputs;
    const char *flips; // 'f' under each input that flips gravity
    double share;
};

class Repeats : public testing::TestWithParam<RepeatCase> {};

TEST_P(Repeats, CoverTheRouteOnlyWhenLongRepeatedAndFlipping) {
    const RepeatCase &c = GetParam();
    std::vector<bool> flips;
    for (const char *p = c.flips; *p; p++)
        flips.push_back(*p == 'f');
    ASSERT_EQ(flips.size(), std::strlen(c.inputs));
    EXPECT_NEAR(solve_quality_repeat_share(c.inputs, flips, 8), c.share, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Repeats,
    testing::Values(RepeatCase{"twice_with_a_flip",
                               "RRRARRLL"
                               "RRRARRLL",
                               "...f...."
                               "...f....",
                               1.0},
                    RepeatCase{"twice_without_a_flip",
                               "RRRARRLL"
                               "RRRARRLL",
                               "........"
                               "........",
                               0.0},
                    RepeatCase{"seven_is_too_short",
                               "RRARRLL"
                               "LRRARRLL",
                               ".f....."
                               "..f.....",
                               0.0},
                    // A 9-input block twice, then 4 inputs: the block one input on
                    // ("ARRRRLLRL") is met again too, so 19 of the 22 are covered.
                    RepeatCase{"with_a_tail",
                               "LARRRRLLR"
                               "LARRRRLLR"
                               "LLLL",
                               ".f......."
                               ".f......."
                               "....",
                               19.0 / 22.0},
                    // Overlapping occurrences do not count as played again.
                    RepeatCase{"overlapping", "ARARARARARA", "f.f.f.f.f.f", 0.0}),
    [](const testing::TestParamInfo<RepeatCase> &info) { return std::string(info.param.what); });

// A graph by hand: states 0 and 1 lead to each other, 1 leads on to 2 for good
// and, with `trap`, to 3, which cannot be won; 2 wins.
SolveGraph hand_graph(bool trap) {
    SolveGraph g;
    g.store.parent.assign(4, SOLVE_NO_PARENT);
    g.edges = {{0, 1, 'R'}, {1, 0, 'L'}, {1, 2, 'R'}, {2, SOLVE_WIN, 'R'}};
    if (trap) g.edges.push_back({1, 3, 'A'});
    std::stable_sort(g.edges.begin(), g.edges.end(),
                     [](const SolveEdge &a, const SolveEdge &b) { return a.from < b.from; });
    g.first.assign(5, 0);
    for (const SolveEdge &e : g.edges)
        g.first[e.from + 1]++;
    for (int s = 0; s < 4; s++)
        g.first[s + 1] += g.first[s];
    return g;
}

TEST(Quality, ADecisionLeavesAComponentThatHasATrap) {
    const std::vector<bool> alive = {true, true, true, false};
    const std::vector<std::uint32_t> route = {0, 1, 2};
    const SolveGraph g = hand_graph(true);
    const std::vector<std::uint32_t> component = solve_quality_components(g);
    EXPECT_EQ(component[0], component[1]);
    EXPECT_NE(component[1], component[2]);
    EXPECT_NE(component[1], component[3]);
    EXPECT_EQ(solve_quality_decisions(g, alive, route), 1u);
    // The same one-way move with no trap beside it asks nothing of the player.
    EXPECT_EQ(solve_quality_decisions(hand_graph(false), alive, route), 0u);
}

// Grids by hand: all walls, with open cells drawn where the text says.
struct HandGrid {
    std::uint8_t cells[LEVEL_ROWS][LEVEL_COLS];
};

HandGrid hand_grid(int top, int left, const std::vector<const char *> &rows) {
    HandGrid g;
    std::memset(g.cells, CELL_FLOOR_1, sizeof g.cells);
    for (std::size_t r = 0; r < rows.size(); r++)
        for (int c = 0; rows[r][c]; c++) {
            const char k = rows[r][c];
            g.cells[top + r][left + c] = k == '#'   ? CELL_FLOOR_1
                                         : k == '^' ? CELL_FLOOR_UP
                                                    : CELL_BACK_1;
        }
    return g;
}

TEST(Similar, TheSameRoomShiftedOrMirroredIsAlike) {
    const std::vector<const char *> room_rows = {"....#", ".^...", "....."};
    const std::vector<const char *> mirrored = {"#....", "...^.", "....."};
    const HandGrid a = hand_grid(2, 3, room_rows);
    EXPECT_DOUBLE_EQ(solve_grid_similarity(a.cells, hand_grid(9, 12, room_rows).cells), 1.0);
    EXPECT_DOUBLE_EQ(solve_grid_similarity(a.cells, hand_grid(5, 1, mirrored).cells), 1.0);
    // One open cell walled: 14 open cells in either, 13 of them alike.
    const HandGrid b = hand_grid(2, 3, {"....#", ".^...", "....#"});
    EXPECT_NEAR(solve_grid_similarity(a.cells, b.cells), 13.0 / 14.0, 1e-9);
    // The one-way tile swapped for background: 14 cells, 13 alike.
    const HandGrid c = hand_grid(2, 3, {"....#", ".....", "....."});
    EXPECT_NEAR(solve_grid_similarity(a.cells, c.cells), 13.0 / 14.0, 1e-9);
}

TEST(Similar, ARoomOfAnotherShapeIsNot) {
    const HandGrid wide = hand_grid(5, 2, {"................"});
    const HandGrid tall = hand_grid(1, 9, {".", ".", ".", ".", ".", ".", ".", ".", ".", "."});
    // At best one cell of the 25 open in either lies over another.
    EXPECT_NEAR(solve_grid_similarity(wide.cells, tall.cells), 1.0 / 25.0, 1e-9);
}

TEST(Similar, SolutionsShareTheirFirstInputs) {
    EXPECT_EQ(solve_common_prefix("RRLA", "RRLL"), 3u);
    EXPECT_EQ(solve_common_prefix("RRL", "RRLAAA"), 3u);
    EXPECT_EQ(solve_common_prefix("L", "R"), 0u);
}

} // namespace
