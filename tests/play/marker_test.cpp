/*
 * Tests gravity beams, switch plates, gates and the keycard by loading small rooms through the
 * PlayTest fixture. Each test then either calls the marker and grid updates directly or drives
 * whole frames with keys. Beam results are read back as a sorted list of lit rows, so an unblocked
 * floor beam shining up from row 13 lights rows 1 to 13. Many tests set flags or solid positions
 * by hand and then call settle(), because plates are retested only in a frame that finds
 * everything at rest.
 */
#include <vector>

#include "data/level.h"
#include "platform/audio.h"
#include "play/cells.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "play_fixture.h"
#include "raylib.h"

namespace pvplay {
namespace {

class Markers : public PlayTest {};

// Rows whose lit flag is set for the beam at that index, in ascending order; beams are indexed in
// the order of their beam lines in the level text.
std::vector<int> lit_rows(int beam) {
    std::vector<int> rows;
    for (int r = 0; r < LEVEL_ROWS; r++)
        if (l->gravity_beams[beam].lit[r]) rows.push_back(r);
    return rows;
}

// Inclusive list of rows from `from` to `to`; it is empty when from is greater than to.
std::vector<int> range(int from, int to) {
    std::vector<int> rows;
    for (int r = from; r <= to; r++)
        rows.push_back(r);
    return rows;
}

// One case of the beam test: a cell code and whether it must cut the beam short.
struct BeamStop {
    std::uint8_t code;
    bool stops;
};

class BeamStops : public Markers, public testing::WithParamInterface<BeamStop> {};

// Beam 0 shines up from row 13 in column 5 and beam 1 down from row 1 in column 8. The tested code
// is placed in row 6 and row 9 of those columns, so a stopping code leaves lit only the rows
// between emitter and blocker, for example 7 to 13 for beam 0.
TEST_P(BeamStops, OnlyCodes10To17StopABeam) {
    const BeamStop c = GetParam();
    load({room({}, "beam 13 5 floor\nbeam 1 8 ceiling\n")});
    l->grid[6][5] = c.code;
    l->grid[9][8] = c.code;
    // Recomputes the lit rows from the edited grid before they are read.
    L_beams_update();
    EXPECT_EQ(lit_rows(0), c.stops ? range(7, 13) : range(1, 13));
    EXPECT_EQ(lit_rows(1), c.stops ? range(1, 8) : range(1, 13));
}

// Codes 10 to 17 must stop both beams; every other listed code, up to 255, must let them reach the
// walls.
INSTANTIATE_TEST_SUITE_P(Codes, BeamStops,
                         testing::Values(BeamStop{0, false}, BeamStop{1, false}, BeamStop{2, false},
                                         BeamStop{3, false}, BeamStop{4, false}, BeamStop{5, false},
                                         BeamStop{6, false}, BeamStop{9, false}, BeamStop{10, true},
                                         BeamStop{11, true}, BeamStop{12, true}, BeamStop{13, true},
                                         BeamStop{14, true}, BeamStop{15, true}, BeamStop{16, true},
                                         BeamStop{17, true}, BeamStop{18, false},
                                         BeamStop{255, false}));

TEST_F(Markers, AnEmitterInASolidCellOrWithAWallBesideLightsLittle) {
    // Row 12 has a wall at column 5 just above beam 0, so only the emitter's own row lights. Beam
    // 1 in column 6 sits beside that wall yet lights its full column. Beam 2 starts in the bottom
    // wall row 14 and lights nothing. Beam 3 is given 7 in place of floor or ceiling.
    load({room({{12, "#....#.............#"}},
               "beam 13 5 floor\nbeam 13 6 floor\nbeam 14 7 floor\nbeam 13 9 7\n")});
    EXPECT_EQ(lit_rows(0), std::vector<int>{13});
    EXPECT_EQ(lit_rows(1), range(1, 13));
    EXPECT_EQ(lit_rows(2), std::vector<int>{});
    EXPECT_EQ(lit_rows(3), std::vector<int>{}); // a direction that is neither +1 nor -1
}

TEST_F(Markers, TheLevelStartPutsEveryGateInItsStartState) {
    // Row 1 holds the eight gate letters p, P, q, Q, k, K, l, L in columns 1 to 8; after the level
    // starts, each lower and upper case pair holds the same code.
    load({room({{1, "#pPqQkKlL..........#"}}, "player 13 1\n")});
    const std::uint8_t expected[] = {12, 12, 3, 3, 14, 14, 5, 5};
    for (int c = 0; c < 8; c++)
        EXPECT_EQ(l->grid[1][c + 1], expected[c]) << "col " << c + 1;
}

TEST_F(Markers, GatesFollowTheTableOneStepPerCall) {
    load({room({{1, "#pPqQkKlL..........#"}}, "player 13 1\n")});
    // Both triggers are on at once, and a single grid update must carry every gate all the way to
    // its pressed code.
    L_play.switch_plate_pressed = true;
    L_play.keycard_activated = true;
    _L_grid_update();
    const std::uint8_t pressed[] = {2, 2, 13, 13, 4, 4, 15, 15};
    for (int c = 0; c < 8; c++)
        EXPECT_EQ(l->grid[1][c + 1], pressed[c]) << "col " << c + 1;
    // Only the plate is released. The p and q gates return to their start codes, while the keycard
    // gates keep theirs because keycard_activated stays set.
    L_play.switch_plate_pressed = false;
    _L_grid_update();
    const std::uint8_t released[] = {12, 12, 3, 3, 4, 4, 15, 15};
    for (int c = 0; c < 8; c++)
        EXPECT_EQ(l->grid[1][c + 1], released[c]) << "col " << c + 1;
}

// A floor plate at (13, 3) under a barrel that is pushed on and off it; the
// plate gate stands in a beam's path.
const char *const PLATE_LEVEL_ROW5 = "#........P.........#";

TEST_F(Markers, AFloorPlateUnderARestingSolidOpensTheGateAndLengthensTheBeam) {
    // The player at column 5 pushes the barrel from column 4 onto the plate at column 3. The gate
    // letter P sits at row 5, column 9, in the path of the beam rising from row 13, so the beam
    // lights only rows 6 to 13 while the gate is shut.
    load({room({{5, PLATE_LEVEL_ROW5}}, "player 13 5\nbarrel 13 4\nplate 13 3 floor\n"
                                        "beam 13 9 floor\n")});
    EXPECT_EQ(lit_rows(0), range(6, 13));
    // Holding left for a single frame is enough to book the push.
    hold(KEY_LEFT);
    frame();
    release(KEY_LEFT);
    // While the barrel is on its way the plate is not tested.
    for (int i = 0; i < 11; i++) {
        frame();
        EXPECT_FALSE(L_play.switch_plate_pressed) << "update " << i + 1;
    }
    // This is the twelfth frame after the push. The step is over, so the plate is tested and the
    // gate opens, with one switch sound and the plate animation started.
    frame(); // the step ends: everything rests
    EXPECT_TRUE(L_play.switch_plate_pressed);
    EXPECT_EQ(fx_count(FX_SWITCH), 1);
    EXPECT_TRUE(_L_draw_master_animation_active_type(MASTER_ANIMATION_SWITCH_PLATE));
    EXPECT_EQ(l->grid[5][9], CELL_BACK_PLATE_EMPTY);
    EXPECT_EQ(lit_rows(0), range(1, 13));

    // Writing the position moves the barrel without a push; settle then runs frames until the
    // plate is tested again.
    l->solids[1].position = L_cell_to_position(13, 12); // off the plate
    settle();
    EXPECT_EQ(l->grid[5][9], CELL_FLOOR_PLATE_FULL);
    EXPECT_EQ(lit_rows(0), range(6, 13));
}

TEST_F(Markers, PlatesAnswerOnlyToTheirOwnGravity) {
    // A ceiling plate at (1, 3) and a floor plate at (13, 6); one barrel that
    // is put on either.
    load({room({}, "player 13 10\nbarrel 13 6\nplate 1 3 ceiling\nplate 13 6 floor\n")});
    // Index 1 is the barrel loaded after the player; the reference lets each edit below reach the
    // level's own solid.
    Solid &barrel = l->solids[1];
    EXPECT_TRUE(_marker_check_switch_plates_pressed()); // floor plate, gravity down
    L_play.gravity_dir = -1;
    EXPECT_FALSE(_marker_check_switch_plates_pressed()); // floor plate, gravity up
    barrel.position = L_cell_to_position(1, 3);
    EXPECT_TRUE(_marker_check_switch_plates_pressed()); // ceiling plate, gravity up
    L_play.gravity_dir = 1;
    barrel.gravity = -1; // held there by a beam: its own gravity plays no part
    EXPECT_FALSE(_marker_check_switch_plates_pressed()); // ceiling plate, gravity down
    L_play.gravity_dir = -1;
    barrel.state = SOLID_STATE_FALLING;
    EXPECT_FALSE(_marker_check_switch_plates_pressed()); // only a resting solid presses
}

TEST_F(Markers, APlateIsReleasedWhenGravityTurnsAndEverythingRestsAgain) {
    // The player stands on a gravity switch at (13, 1), and the box rests on the floor plate at
    // (13, 3), which holds the column 9 gate in row 5 open.
    load({room({{5, PLATE_LEVEL_ROW5}},
               "player 13 1\nbox 13 3\nplate 13 3 floor\nswitch 13 1 floor\n")});
    settle();
    ASSERT_TRUE(L_play.switch_plate_pressed);
    ASSERT_EQ(l->grid[5][9], CELL_BACK_PLATE_EMPTY);
    // Action on the switch turns gravity up at once; the box must then fall to row 1.
    press(KEY_A);
    ASSERT_EQ(L_play.gravity_dir, -1);
    // Runs frames until nothing moves and the box is idle in row 1. Before each frame it checks
    // that the plate still counts as pressed, and it gives up after 240 frames.
    for (int n = 0;
         solid_something_no_idle() || l->solids[1].state != SOLID_STATE_IDLE || row(1) != 1; n++) {
        ASSERT_LT(n, 240) << "the box never reaches the ceiling";
        EXPECT_TRUE(L_play.switch_plate_pressed);
        frame();
    }
    // Only the frame that finds everything at rest again retests the plate, now with gravity up,
    // and releases it.
    EXPECT_FALSE(L_play.switch_plate_pressed);
    EXPECT_EQ(l->grid[5][9], CELL_FLOOR_PLATE_FULL);
}

TEST_F(Markers, TwoPlatesHoldTheGateOpenWhileEitherIsPressed) {
    load({room({{5, PLATE_LEVEL_ROW5}},
               "player 13 10\nbarrel 13 3\nbarrel 13 5\nplate 13 3 floor\nplate 13 5 floor\n")});
    ASSERT_TRUE(L_play.switch_plate_pressed);
    ASSERT_EQ(l->grid[5][9], CELL_BACK_PLATE_EMPTY);
    // Take the barrels off their plates one after the other.
    l->solids[1].position = L_cell_to_position(13, 7);
    settle();
    EXPECT_TRUE(L_play.switch_plate_pressed);
    EXPECT_EQ(l->grid[5][9], CELL_BACK_PLATE_EMPTY);
    EXPECT_EQ(fx_count(FX_SWITCH), 0);
    l->solids[2].position = L_cell_to_position(13, 12);
    settle();
    EXPECT_FALSE(L_play.switch_plate_pressed);
    EXPECT_EQ(l->grid[5][9], CELL_FLOOR_PLATE_FULL);
    EXPECT_EQ(fx_count(FX_SWITCH), 1);
}

TEST_F(Markers, AGateClosesOnASolidWithoutMovingIt) {
    // The player starts in the cell of the p gate at (13, 5), and the barrel on the plate at (13,
    // 2) opens that gate.
    load({room({{13, "#....p.............#"}}, "player 13 5\nbarrel 13 2\nplate 13 2 floor\n")});
    settle();
    ASSERT_EQ(l->grid[13][5], CELL_BACK_PLATE_EMPTY);
    // With the barrel gone, the gate shuts in the player's own cell, and the player keeps row 13,
    // column 5.
    l->solids[1].position = L_cell_to_position(13, 9);
    settle();
    EXPECT_EQ(l->grid[13][5], CELL_FLOOR_PLATE_FULL);
    EXPECT_EQ(row(0), 13);
    EXPECT_EQ(col(0), 5);
}

// Keycard at (13, 2), reader at (13, 4), a keycard gate at col 6 and an
// inverse keycard gate at col 8 of row 1.
std::string keycard_level() {
    return room({{1, "#.....K.l..........#"}},
                "player 13 3\nkeycard 13 2\nreader 13 4\nexit none\n");
}

TEST_F(Markers, TheKeycardGateOpensForGood) {
    load({keycard_level()});
    EXPECT_EQ(l->grid[1][6], CELL_FLOOR_KEYCARD_FULL);
    EXPECT_EQ(l->grid[1][8], CELL_BACK_KEYCARD_EMPTY_OP);
    // The player is at column 3 with no card, so the press queues no action and sets no flag.
    press(KEY_A); // at no reader and without the card: used up for nothing
    EXPECT_FALSE(L_play.next_action_queued);
    EXPECT_FALSE(L_play.keycard_activated);
    // One step left picks up the keycard at column 2; two steps right then reach the reader at
    // column 4.
    hold(KEY_LEFT);
    frame();
    release(KEY_LEFT);
    settle();
    EXPECT_TRUE(L_play.keycard_in_inventory);
    EXPECT_EQ(fx_count(FX_KEYCARD_PICK), 1);
    for (int i = 0; i < 2; i++) {
        hold(KEY_RIGHT);
        frame();
        release(KEY_RIGHT);
        settle();
    }
    ASSERT_EQ(col(0), 4);
    // At the reader with the card, activation is immediate with its sound, and the next frame
    // starts the keycard animation and swaps both gates.
    press(KEY_A);
    EXPECT_TRUE(L_play.keycard_activated);
    EXPECT_EQ(fx_count(FX_KEYCARD), 1);
    frame();
    EXPECT_TRUE(_L_draw_master_animation_active_type(MASTER_ANIMATION_KEYCARD));
    EXPECT_EQ(l->grid[1][6], CELL_BACK_KEYCARD_EMPTY);
    EXPECT_EQ(l->grid[1][8], CELL_FLOOR_KEYCARD_FULL_OP);
    settle();
    press(KEY_A); // a second use changes nothing further
    settle();
    // The second use plays the keycard sound again but leaves both gates as they are and leaves no
    // fresh activation report.
    EXPECT_EQ(fx_count(FX_KEYCARD), 2);
    EXPECT_EQ(l->grid[1][6], CELL_BACK_KEYCARD_EMPTY);
    EXPECT_EQ(l->grid[1][8], CELL_FLOOR_KEYCARD_FULL_OP);
    EXPECT_FALSE(marker_check_keycard_was_activated_now());
}

TEST_F(Markers, TheKeycardReportsItsActivationOnce) {
    load({keycard_level()});
    // The report is true only in the first call after keycard_activated turns true.
    // marker_init_level re-arms it without clearing the flag, so the next call reports again.
    EXPECT_FALSE(marker_check_keycard_was_activated_now());
    L_play.keycard_activated = true;
    EXPECT_TRUE(marker_check_keycard_was_activated_now());
    EXPECT_FALSE(marker_check_keycard_was_activated_now());
    marker_init_level();
    EXPECT_TRUE(marker_check_keycard_was_activated_now());
}

} // namespace
} // namespace pvplay
