// Undo through the real level update: every case plays to a state at rest,
// makes a move, undoes it and must find the level exactly as it was.
#include <ostream>
#include <string>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "platform/audio.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "play/undo.h"
#include "play_fixture.h"
#include "raylib.h"
#include "rl_test.h"

namespace pvplay {
namespace {

// Everything play can change, in one comparable record.
struct PlayState {
    std::vector<float> solids; // per solid: x, y, state, on_goal, facing, gravity
    std::vector<int> grid;
    std::vector<int> lit;
    int gravity;
    bool in_inventory, activated, plates, exit_open;
    unsigned moves;
    bool operator==(const PlayState &) const = default;
};

template <typename T> void print_list(const std::vector<T> &v, std::ostream *os) {
    for (const T &x : v)
        *os << x << ' ';
}

void PrintTo(const PlayState &s, std::ostream *os) {
    *os << "{moves " << s.moves << ", gravity " << s.gravity << ", keycard " << s.in_inventory
        << s.activated << ", plates " << s.plates << ", exit " << s.exit_open << ", solids ";
    print_list(s.solids, os);
    *os << ", lit ";
    print_list(s.lit, os);
    *os << ", grid ";
    print_list(s.grid, os);
    *os << '}';
}

PlayState state_now() {
    PlayState s;
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &o = l->solids[i];
        s.solids.insert(s.solids.end(), {o.position.x, o.position.y, float(o.state),
                                         float(o.on_goal), float(o.facing), float(o.gravity)});
    }
    for (const auto &row : l->grid)
        s.grid.insert(s.grid.end(), row, row + LEVEL_COLS);
    for (int b = 0; b < l->gravity_beams_count; b++)
        s.lit.insert(s.lit.end(), l->gravity_beams[b].lit, l->gravity_beams[b].lit + LEVEL_ROWS);
    s.gravity = L_play.gravity_dir;
    s.in_inventory = L_play.keycard_in_inventory;
    s.activated = L_play.keycard_activated;
    s.plates = L_play.switch_plate_pressed;
    s.exit_open = L_play.goal_activated;
    s.moves = l->moves;
    return s;
}

class Undo : public PlayTest {};

int cell(int r, int c) { return l->grid[r][c]; }
int row_of(int i) { return L_position_row(l->solids[i].position); }
int col_of(int i) { return L_position_col(l->solids[i].position); }

struct UndoCase {
    const char *what;
    std::string level;
    const char *before;                // moves to the state the undo must return to
    const char *move;                  // the move that is undone
    bool (*moved)(const PlayState &s); // what that move changed: proof the case tests it
};

const UndoCase kCases[] = {
    {"step", room({}, "player 13 5\n"), "", "R", [](const PlayState &) { return col_of(0) == 6; }},
    // The player on a ledge pushes the box over its edge; it falls to the floor.
    {"push_and_fall", room({{11, "####...............#"}}, "player 10 2\nbox 10 3\n"), "", "R",
     [](const PlayState &) { return row_of(1) == 13 && col_of(1) == 4 && col_of(0) == 3; }},
    // Gravity turns up: the player, two boxes and a barrel all fall to the ceiling.
    {"gravity_flip", room({}, "player 13 3\nbox 13 6\nbox 13 8\nbarrel 13 10\nswitch 13 3 floor\n"),
     "", "A",
     [](const PlayState &s) {
         return s.gravity == -1 && row_of(0) == 1 && row_of(1) == 1 && row_of(2) == 1 &&
                row_of(3) == 1;
     }},
    // The box pushed onto the plate opens the plate gate, which lets the beam
    // below it shine higher.
    {"plate_opens_gate",
     room({{5, "#.........P........#"}},
          "player 13 3\nbox 13 4\nplate 13 5 floor\nbeam 13 10 floor\n"),
     "", "R",
     [](const PlayState &s) {
         return s.plates && cell(5, 10) == CELL_BACK_PLATE_EMPTY && l->gravity_beams[0].lit[3];
     }},
    {"keycard_picked_up", room({}, "player 13 3\nkeycard 13 4\nreader 13 6\n"), "", "R",
     [](const PlayState &s) { return s.in_inventory && col_of(0) == 4; }},
    // The keycard used at its reader opens the keycard gate.
    {"keycard_used",
     room({{5, "#.........K........#"}}, "player 13 3\nkeycard 13 4\nreader 13 6\n"), "RRR", "A",
     [](const PlayState &s) { return s.activated && cell(5, 10) == CELL_BACK_KEYCARD_EMPTY; }},
    // The box comes to rest on its goal and the exit opens.
    {"exit_opens", room({}, "player 13 3\nbox 13 4\ngoal 13 5\nexit 13 12\n"), "", "R",
     [](const PlayState &s) { return s.exit_open; }},
};

void PrintTo(const UndoCase &c, std::ostream *os) { *os << c.what; }

class UndoCases : public Undo, public testing::WithParamInterface<UndoCase> {};

TEST_P(UndoCases, PutTheLevelBackAsItWasBeforeTheMove) {
    const UndoCase &c = GetParam();
    load({c.level});
    settle();
    play(c.before);
    const PlayState before = state_now();
    const std::size_t kept = L_undo_count();
    play(c.move);
    const PlayState after = state_now();
    EXPECT_TRUE(c.moved(after)) << "the move did not do what the case is about";
    EXPECT_EQ(L_undo_count(), kept + 1);
    fx_played.clear();

    press(KEY_S);
    EXPECT_EQ(state_now(), before) << "in the undo's own frame";
    settle();
    EXPECT_EQ(state_now(), before) << "once settled: nothing set off again";
    EXPECT_EQ(L_undo_count(), kept);
    EXPECT_EQ(fx_played, std::vector<std::uint8_t>{FX_RESET}) << "its sound, and no other";

    // The same move again ends where it ended the first time.
    play(c.move);
    EXPECT_EQ(state_now(), after);
}

INSTANTIATE_TEST_SUITE_P(Moves, UndoCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UndoCase> &info) {
                             return std::string(info.param.what);
                         });

TEST_F(Undo, RepeatedUndosWalkBackToTheStartAndNoFurther) {
    load({room({}, "player 13 3\nbox 13 5\nswitch 13 6 floor\n")});
    const PlayState start = state_now();
    play("R");
    const PlayState one = state_now();
    play("RRA");
    ASSERT_EQ(L_play.gravity_dir, -1);
    ASSERT_EQ(L_undo_count(), 4u);
    play("UUU");
    EXPECT_EQ(state_now(), one);
    play("U");
    EXPECT_EQ(state_now(), start);
    fx_played.clear();
    play("U");
    EXPECT_EQ(state_now(), start) << "nothing before the start";
    EXPECT_EQ(fx_count(FX_RESET), 0);
}

TEST_F(Undo, AtTheStartDoesNothing) {
    load({room({}, "player 13 3\nbox 13 5\n")});
    const PlayState start = state_now();
    play("U");
    EXPECT_EQ(state_now(), start);
    EXPECT_TRUE(fx_played.empty());
}

TEST_F(Undo, IsIgnoredWhileSolidsFallAndNotCarriedOutLater) {
    load({room({}, "player 13 3\nbox 13 6\nswitch 13 3 floor\n")});
    const PlayState start = state_now();
    press(KEY_A);
    frames(2);
    ASSERT_EQ(l->solids[1].state, SOLID_STATE_FALLING);
    press(KEY_S);
    settle();
    EXPECT_EQ(L_play.gravity_dir, -1);
    EXPECT_EQ(row_of(1), 1);
    EXPECT_EQ(fx_count(FX_RESET), 0);
    play("U"); // at rest it acts
    EXPECT_EQ(state_now(), start);
}

TEST_F(Undo, IsIgnoredWhileAMasterAnimationRuns) {
    load({room({}, "player 13 3\nbox 13 4\nplate 13 5 floor\n")});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    for (int i = 0; i < 120 && !L_draw_master_animation_active_any(); i++)
        frame();
    ASSERT_TRUE(L_draw_master_animation_active_any());
    ASSERT_FALSE(solid_something_no_idle()) << "only the animation holds play";
    press(KEY_S);
    settle();
    EXPECT_TRUE(L_play.switch_plate_pressed);
    EXPECT_EQ(col_of(1), 5);
    EXPECT_EQ(l->moves, 1u);
    EXPECT_EQ(fx_count(FX_RESET), 0);
}

// No rest comes between a push and a gravity flip made while the pushed box
// still falls: one undo takes back both.
TEST_F(Undo, AnActionWhileSomethingFallsJoinsTheMoveBeforeIt) {
    load({room({{11, "####...............#"}}, "player 10 2\nbox 10 3\nswitch 10 3 floor\n")});
    const PlayState start = state_now();
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    for (int i = 0; i < 120 && (col_of(0) != 3 || l->solids[0].state != SOLID_STATE_IDLE); i++)
        frame();
    ASSERT_EQ(col_of(0), 3);
    ASSERT_EQ(l->solids[1].state, SOLID_STATE_FALLING) << "the box is still on its way down";
    press(KEY_A);
    settle();
    ASSERT_EQ(L_play.gravity_dir, -1);
    EXPECT_EQ(L_undo_count(), 1u);
    play("U");
    EXPECT_EQ(state_now(), start);
}

TEST_F(Undo, ANewMoveAfterAnUndoIsKeptAndUndoneInItsTurn) {
    load({room({}, "player 13 5\n")});
    const PlayState start = state_now();
    play("RRU");
    EXPECT_EQ(col_of(0), 6);
    EXPECT_EQ(l->moves, 1u);
    play("L");
    EXPECT_EQ(col_of(0), 5);
    EXPECT_EQ(l->moves, 2u);
    play("U");
    EXPECT_EQ(col_of(0), 6);
    EXPECT_EQ(l->moves, 1u);
    play("U");
    EXPECT_EQ(state_now(), start);
}

TEST_F(Undo, AWinAfterUndosStoresTheKeptPathAsPar) {
    load({room({}, "player 13 3\nexit 13 6\n")});
    play("RLULU"); // five presses; the path kept is one step right
    ASSERT_EQ(l->moves, 1u);
    ASSERT_EQ(col_of(0), 4);
    play("RR");
    ASSERT_TRUE(L_play.goal_reached);
    EXPECT_EQ(lp->entries[0].par, 3u);
    // After the goal undo never acts.
    fx_played.clear();
    press(KEY_S);
    frames(10);
    EXPECT_EQ(col_of(0), 6);
    EXPECT_EQ(l->moves, 3u);
    EXPECT_TRUE(L_play.goal_reached);
    EXPECT_EQ(fx_count(FX_RESET), 0);
}

TEST_F(Undo, ResetClearsTheHistory) {
    load({room({}, "player 13 3\n")});
    play("RR");
    ASSERT_EQ(L_undo_count(), 2u);
    press(KEY_R);
    settle();
    EXPECT_EQ(L_undo_count(), 0u);
    fx_played.clear();
    play("U");
    EXPECT_EQ(col_of(0), 3);
    EXPECT_TRUE(fx_played.empty());
}

TEST_F(Undo, TheGamepadsRightFaceButtonUndoes) {
    RLT_SetGamepadConnected(true);
    load({room({}, "player 13 3\n")});
    play("R");
    RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, true);
    frame();
    RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, false);
    settle();
    RLT_SetGamepadConnected(false);
    EXPECT_EQ(col_of(0), 3);
    EXPECT_EQ(l->moves, 0u);
}

// Play frames outside the level screen's run (the solver's) keep no history.
TEST_F(Undo, NothingIsRecordedOnceStopped) {
    load({room({}, "player 13 3\n")});
    L_undo_stop();
    play("RRU");
    EXPECT_EQ(L_undo_count(), 0u);
    EXPECT_EQ(col_of(0), 5);
    EXPECT_EQ(fx_count(FX_RESET), 0);
}

// The oldest states are forgotten beyond the bound; what is kept still
// undoes correctly.
TEST_F(Undo, HistoryIsBounded) {
    load({room({}, "player 13 3\n")});
    const std::size_t steps = L_UNDO_HISTORY_MAX + 5;
    for (std::size_t i = 0; i < steps; i++)
        play(i % 2 ? "L" : "R");
    EXPECT_EQ(L_undo_count(), L_UNDO_HISTORY_MAX);
    for (std::size_t i = 0; i < L_UNDO_HISTORY_MAX; i++)
        press(KEY_S);
    settle();
    EXPECT_EQ(l->moves, steps - L_UNDO_HISTORY_MAX);
    EXPECT_EQ(col_of(0), 4); // after five steps R L R L R
    press(KEY_S);
    EXPECT_EQ(l->moves, steps - L_UNDO_HISTORY_MAX);
}

} // namespace
} // namespace pvplay
