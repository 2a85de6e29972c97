#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "data/level.h"
#include "platform/audio.h"
#include "play/level_play.h"
#include "play/solid.h"
#include "play_fixture.h"
#include "raylib.h"

namespace pvplay {
namespace {

class Solids : public PlayTest {};

TEST_F(Solids, AStepTakesTenAdvancingUpdatesPlusTwo) {
    load({room({}, "player 13 2\n")});
    const float x0 = l->solids[0].position.x;
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    ASSERT_EQ(l->moves, 1u);
    ASSERT_EQ(l->solids[0].move_dir, 1);

    // Offsets after each update: the step begins, x advances 5 pixels nine
    // times, the tenth advance stops at the cell, and the last update ends it.
    const float expected[] = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 48, 48};
    for (int i = 0; i < 12; i++) {
        frame();
        EXPECT_FLOAT_EQ(l->solids[0].position.x - x0, expected[i]) << "update " << i + 1;
        EXPECT_EQ(l->solids[0].state, i < 11 ? SOLID_STATE_MOVING : SOLID_STATE_IDLE)
            << "update " << i + 1;
    }
    EXPECT_EQ(l->solids[0].move_dir, 0);
    EXPECT_EQ(l->solids[0].facing, 1);
    EXPECT_EQ(col(0), 3);
}

TEST_F(Solids, AShorterFrameTruncatesTheAdvance) {
    load({room({}, "player 13 2\n")});
    const float x0 = l->solids[0].position.x;
    l->solids[0].move_dir = -1;
    delta = 1.0f / 70.0f; // 300 / 70 = 4.28 pixels: 4 whole pixels
    solid_update(0);
    solid_update(0);
    EXPECT_FLOAT_EQ(l->solids[0].position.x, x0 - 4.0f);
}

struct StepCase {
    const char *what;
    const char *row13; // the floor row the player stands in; null for the plain room
    const char *objects;
    bool booked;
    int pushes;
    int player_col_after;
};

class Steps : public PlayTest, public testing::WithParamInterface<StepCase> {};

TEST_P(Steps, TheRightHandCellDecides) {
    const StepCase &c = GetParam();
    load({c.row13 ? room({{13, c.row13}}, c.objects) : room({}, c.objects)});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    EXPECT_EQ(l->moves, c.booked ? 1u : 0u);
    EXPECT_EQ(fx_count(FX_PUSH), c.pushes);
    settle();
    EXPECT_EQ(col(0), c.player_col_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, Steps,
    testing::Values(
        StepCase{"free", nullptr, "player 13 2\n", true, 0, 3},
        StepCase{"wall", "#.#................#", "player 13 1\n", false, 0, 1},
        StepCase{"unused_code_6", "#.?................#", "player 13 1\ncell 13 2 6\n", false, 0,
                 1},
        StepCase{"closed_plate_gate", "#.P................#", "player 13 1\n", false, 0, 1},
        StepCase{"open_inverse_gate", "#.q................#", "player 13 1\n", true, 0, 2},
        StepCase{"one_way_floor", "#.^................#", "player 13 1\n", false, 0, 1},
        StepCase{"grid_edge", "#...................", "player 13 19\n", false, 0, 19},
        StepCase{"box_then_free", nullptr, "player 13 2\nbox 13 3\n", true, 1, 3},
        StepCase{"box_then_wall", "#..#...............#", "player 13 1\nbox 13 2\n", false, 0, 1},
        StepCase{"box_then_barrel", nullptr, "player 13 2\nbox 13 3\nbarrel 13 4\n", false, 0, 2},
        StepCase{"barrel_then_free", nullptr, "player 13 2\nbarrel 13 3\n", true, 1, 3}),
    [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.what); });

TEST_F(Solids, APushMovesBothTogether) {
    load({room({}, "player 13 2\nbox 13 3\n")});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    for (int i = 0; i < 12; i++) {
        frame();
        EXPECT_FLOAT_EQ(l->solids[1].position.x - l->solids[0].position.x, 48.0f);
    }
    EXPECT_EQ(col(0), 3);
    EXPECT_EQ(col(1), 4);
    EXPECT_EQ(fx_count(FX_PUSH), 1);
}

TEST_F(Solids, ABoxOrBarrelNeverPushes) {
    load({room({}, "player 13 1\nbox 13 5\nbarrel 13 6\nbarrel 13 9\nbox 13 8\n")});
    EXPECT_FALSE(_solid_check_move(1, 1));  // box into a barrel
    EXPECT_FALSE(_solid_check_move(4, 1));  // box into a barrel
    EXPECT_FALSE(_solid_check_move(3, -1)); // barrel into a box
    EXPECT_TRUE(_solid_check_move(2, 1));   // barrel into a free cell
    EXPECT_EQ(fx_count(FX_PUSH), 0);
}

TEST_F(Solids, AFallReaches24PixelsPerFrameAfter15Frames) {
    load({room({}, "barrel 1 5\n")});
    // The opening frame found it unsupported; it has not moved yet.
    ASSERT_EQ(l->solids[0].state, SOLID_STATE_FALLING);
    ASSERT_FLOAT_EQ(l->solids[0].position.y, 1 * 48 + 48);
    float y = l->solids[0].position.y;
    for (int k = 1; k <= 16; k++) {
        frame();
        const float dy = l->solids[0].position.y - y;
        y = l->solids[0].position.y;
        if (k < 15)
            EXPECT_NEAR(dy, 100.0f * k / 60.0f, 1e-3) << "frame " << k;
        else
            EXPECT_FLOAT_EQ(dy, 24.0f) << "frame " << k;
    }
    settle();
    EXPECT_EQ(row(0), 13);
    EXPECT_FLOAT_EQ(l->solids[0].position.y, 13 * 48 + 48);
}

TEST_F(Solids, AFallNeverMovesMoreThan24PixelsWhateverTheFrameTime) {
    load({room({}, "barrel 1 5\n")});
    l->solids[0].state = SOLID_STATE_FALLING;
    for (float frame_time : {0.5f, 2.0f, 10.0f}) {
        delta = frame_time;
        const float y = l->solids[0].position.y;
        solid_update(0);
        if (l->solids[0].state != SOLID_STATE_FALLING) break;
        EXPECT_LE(l->solids[0].position.y - y, 24.0f);
    }
}

TEST_F(Solids, FlippingGravityRestartsAFallingBoxFromRest) {
    load({room({}, "player 13 2\nbox 1 5\n")});
    for (int i = 0; i < 10; i++)
        solid_update(1);
    ASSERT_EQ(l->solids[1].state, SOLID_STATE_FALLING);
    ASSERT_GT(l->solids[1].speed_y, 10.0f);
    L_play.gravity_dir = -1;
    L_play.gravity_switched = true;
    solid_update(1);
    EXPECT_NEAR(l->solids[1].speed_y, -100.0f / 60.0f, 1e-4);
    L_play.gravity_switched = false;
    solid_update(1);
    EXPECT_NEAR(l->solids[1].speed_y, -200.0f / 60.0f, 1e-4);
}

struct OneWayCase {
    const char *what;
    char cell;   // the one-way row 7, all across
    int gravity; // global gravity during the fall
    int start_row;
    int rest_row;
};

class OneWay : public PlayTest, public testing::WithParamInterface<OneWayCase> {};

TEST_P(OneWay, HoldsOneGravityAndLetsTheOtherPass) {
    const OneWayCase &c = GetParam();
    const std::string row7 = "#" + std::string(18, c.cell) + "#";
    load({room({{7, row7.c_str()}}, "barrel " + std::to_string(c.start_row) + " 5\n")});
    L_play.gravity_dir = static_cast<std::int8_t>(c.gravity);
    settle();
    EXPECT_EQ(row(0), c.rest_row);
    EXPECT_EQ(l->solids[0].state, SOLID_STATE_IDLE);
}

INSTANTIATE_TEST_SUITE_P(Floors, OneWay,
                         testing::Values(OneWayCase{"floor_up_holds_down", '^', 1, 3, 6},
                                         OneWayCase{"floor_up_lets_up_pass", '^', -1, 12, 1},
                                         OneWayCase{"floor_down_holds_up", 'v', -1, 12, 8},
                                         OneWayCase{"floor_down_lets_down_pass", 'v', 1, 3, 13}),
                         [](const testing::TestParamInfo<OneWayCase> &info) {
                             return std::string(info.param.what);
                         });

TEST_F(Solids, CellsBeyondTheGridAreFirm) {
    // Open top and bottom rows in column 5: a fall either way stops at the edge.
    load({room({{0, "#####.##############"}, {14, "#####.##############"}}, "barrel 7 5\n")});
    EXPECT_TRUE(_solid_cell_is_firm(LEVEL_ROWS, 5, 1, -1));
    EXPECT_TRUE(_solid_cell_is_firm(-1, 5, -1, -1));
    // Resting on the edge it stays at rest: a fall that the edge stops anew
    // every other frame would also end in the edge row.
    const auto stays_at_rest = [this] {
        for (int i = 0; i < 5; i++) {
            frame();
            EXPECT_EQ(l->solids[0].state, SOLID_STATE_IDLE) << "frame " << i;
        }
    };
    settle();
    EXPECT_EQ(row(0), 14);
    EXPECT_FLOAT_EQ(l->solids[0].position.y, 14 * 48 + 48);
    stays_at_rest();
    L_play.gravity_dir = -1;
    settle();
    EXPECT_EQ(row(0), 0);
    EXPECT_FLOAT_EQ(l->solids[0].position.y, 48);
    stays_at_rest();
}

// A fall can point against the solid's gravity: a barrel falling down enters
// the lit cells of a beam that pulls up, keeps its downward speed for a while
// and is tested at its upper edge. It must still come to rest in the grid.
struct AgainstCase {
    const char *what;
    const char *row14; // the bottom row: walled or open below the beam
};

class FallAgainstGravity : public PlayTest, public testing::WithParamInterface<AgainstCase> {};

TEST_P(FallAgainstGravity, EndsInsideTheGrid) {
    const AgainstCase &c = GetParam();
    load({room({{14, c.row14}}, "barrel 1 5\nbeam 12 5 ceiling\nexit none\n")});
    for (int i = 0; i < 600; i++) {
        frame();
        ASSERT_GE(row(0), 0) << "frame " << i;
        ASSERT_LT(row(0), LEVEL_ROWS) << "frame " << i;
        // Where it comes to rest, even for a frame, is an open cell, never the wall below.
        if (l->solids[0].state == SOLID_STATE_IDLE) {
            ASSERT_LT(l->grid[row(0)][col(0)], CELL_FLOOR_1) << "frame " << i << ", row " << row(0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Borders, FallAgainstGravity,
                         testing::Values(AgainstCase{"walled", "####################"},
                                         AgainstCase{"open", "#####.##############"}),
                         [](const testing::TestParamInfo<AgainstCase> &info) {
                             return std::string(info.param.what);
                         });

TEST_F(Solids, AStepIntoABeamKeepsTheGlobalGravityUntilItEnds) {
    load({room({}, "player 13 4\nbeam 1 5 ceiling\n")});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    for (int i = 0; i < 11; i++) {
        frame();
        EXPECT_EQ(l->solids[0].gravity, 1) << "update " << i + 1;
        EXPECT_EQ(l->solids[0].state, SOLID_STATE_MOVING) << "update " << i + 1;
    }
    frame(); // the step ends in the lit column: the beam takes over
    EXPECT_EQ(l->solids[0].gravity, -1);
    EXPECT_EQ(l->solids[0].state, SOLID_STATE_FALLING);
    settle();
    EXPECT_EQ(row(0), 1);
    EXPECT_EQ(col(0), 5);
    EXPECT_EQ(L_play.gravity_dir, 1);
}

TEST_F(Solids, ABoxInALitCellFollowsTheBeam) {
    load({room({}, "player 13 2\nbox 13 5\nbarrel 13 6\nbeam 1 5 ceiling\n")});
    settle();
    EXPECT_EQ(row(1), 1);
    EXPECT_EQ(l->solids[1].gravity, -1);
    EXPECT_EQ(row(2), 13);
    EXPECT_EQ(l->solids[2].gravity, 1);
}

TEST_F(Solids, StackedSolidsFallApartAndLandInOrder) {
    // Top to bottom: solids 0, 1 and 2 in one column.
    load({room({}, "barrel 2 5\nbox 3 5\nbarrel 4 5\n")}, 0, false);
    frame();
    // Only the lowest finds nothing under it; the others rest on it for now.
    EXPECT_EQ(l->solids[2].state, SOLID_STATE_FALLING);
    EXPECT_EQ(l->solids[1].state, SOLID_STATE_IDLE);
    EXPECT_EQ(l->solids[0].state, SOLID_STATE_IDLE);
    float widest_gap = 0.0f;
    for (int f = 0; f < 300 && solid_something_no_idle(); f++) {
        frame();
        const float gap_low = l->solids[2].position.y - l->solids[1].position.y;
        const float gap_high = l->solids[1].position.y - l->solids[0].position.y;
        // A solid starts to fall only once the one below has left its cell,
        // so no two ever overlap and gaps open between them.
        ASSERT_GE(gap_low, 48.0f) << "frame " << f;
        ASSERT_GE(gap_high, 48.0f) << "frame " << f;
        widest_gap = std::max(widest_gap, std::min(gap_low, gap_high));
    }
    EXPECT_GT(widest_gap, 48.0f) << "the stack fell as one block";
    EXPECT_FALSE(solid_something_no_idle());
    EXPECT_EQ(row(2), 13);
    EXPECT_EQ(row(1), 12);
    EXPECT_EQ(row(0), 11);
}

TEST_F(Solids, ABoxKeepsItsGoalWhilePushedAwayUntilItRests) {
    load({room({}, "player 13 2\nbox 13 3\ngoal 13 3\n")});
    frame();
    ASSERT_EQ(l->solids[1].on_goal, 1);
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    for (int i = 0; i < 11; i++) {
        frame();
        EXPECT_EQ(l->solids[1].on_goal, 1) << "update " << i + 1;
    }
    frame();
    EXPECT_EQ(l->solids[1].state, SOLID_STATE_IDLE);
    EXPECT_EQ(l->solids[1].on_goal, 0);
}

TEST_F(Solids, MovesStopAt9999) {
    load({room({}, "player 13 2\n")});
    l->moves = 9998;
    for (int i = 0; i < 2; i++) {
        hold(i == 0 ? KEY_RIGHT : KEY_LEFT);
        frame();
        release(i == 0 ? KEY_RIGHT : KEY_LEFT);
        settle();
    }
    EXPECT_EQ(l->moves, 9999u);
    EXPECT_EQ(col(0), 2); // the step past the limit is still made
}

TEST_F(Solids, TheFirstPlayerIsSteeredAndOthersAreSolids) {
    load({room({}, "barrel 13 9\nplayer 13 2\nplayer 13 5\n")});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    settle();
    EXPECT_EQ(col(1), 3);
    EXPECT_EQ(col(2), 5);
}

TEST_F(Solids, AStepBookedOverAGapFallsFirstThenSteps) {
    load({room({}, "barrel 3 5\n")});
    l->solids[0].move_dir = 1;
    settle(); // the fall
    settle(); // the step
    EXPECT_EQ(row(0), 13);
    EXPECT_EQ(col(0), 6);
}

} // namespace
} // namespace pvplay
