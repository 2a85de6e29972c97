// Painting single cells: the object and tile rules, the limits and memory
// that runs out, straight through the cell operations.
#include <gtest/gtest.h>

#include <string>

#include "data/level.h"
#include "editor/editor_grid.h"
#include "editor_fixture.h"
#include "object_cases.h"

using pvedit::load_into_l;
using pvedit::objects_of_l;
using pvedit::room;

namespace {

// Each test starts with the mouse on the grid and tile id 0 selected. TearDown turns reallocation
// back on, ends any loaded level and takes the mouse off the grid, so a test stopped by a failed
// assertion leaves no failing allocator or open level behind.
class Grid : public testing::Test {
  protected:
    void SetUp() override {
        // The cell operations paint nothing while this is false, as NothingIsPaintedOffTheGrid
        // shows, so painting tests need it on.
        LE_mouse_on_grid = true;
        LE_selected_tile_id = 0;
    }
    void TearDown() override {
        // Runs even if a test stopped between fail_realloc_from and realloc_ok, so later tests
        // never inherit failing reallocations.
        pvedit::realloc_ok();
        // L_end_level is called only when a level is loaded.
        if (l) L_end_level();
        LE_mouse_on_grid = false;
    }
    // The editor's object paint: remove whatever is first on the cell, then place.
    static void paint_object(std::uint8_t tool, int row, int col) {
        // The object tool is passed to the cell operations through the selected tile id.
        LE_selected_tile_id = tool;
        // Removing first makes a paint replace what is on the cell. For example, a box painted on
        // a goal at 13 9 leaves only the box.
        _LE_remove_cell_front_content(row, col);
        _LE_add_cell_front_content(row, col);
    }
};

TEST_F(Grid, ObjectPaintingFollowsTheRules) {
    // Each case loads its own room, so no case sees another's objects.
    for (const pvedit::ObjectCase &c : pvedit::kObjectCases) {
        SCOPED_TRACE(c.what);
        // A grid_row of -1 keeps the room's default grid.
        if (c.grid_row >= 0)
            load_into_l(room({{c.grid_row, c.grid_text}}, c.before));
        else
            load_into_l(room({}, c.before));
        paint_object(c.tool, c.row, c.col);
        // Only the object lines are compared; the grid is not checked here.
        EXPECT_EQ(objects_of_l(), c.after);
    }
}

// Objects of one kind filling rows 0..12 in the text form (loading does not
// ask for support), leaving row 13 free above the wall row.
std::string many(const char *kind, const char *dir, int count) {
    // Fills cells in row order. With 20-cell rows, as the 20-character grid texts show, i = 249
    // gives row 12, column 9, so 250 objects end on row 12. The leading space in a direction such
    // as " floor" separates it from the column.
    std::string out;
    for (int i = 0; i < count; i++) {
        out += std::string(kind) + " " + std::to_string(i / LEVEL_COLS) + " " +
               std::to_string(i % LEVEL_COLS) + dir + "\n";
    }
    return out;
}

// One kind of object at its limit. count is a pointer to the Level field that counts that kind, so
// one loop can check each array through l->*c.count.
struct LimitCase {
    const char *kind;
    const char *dir;
    std::uint8_t tool;
    std::uint8_t Level::*count;
};

// Boxes and barrels share solids_count, so both stop at the same limit.
const LimitCase kLimitCases[] = {
    {"box", "", LE_OBJECT_BOX, &Level::solids_count},
    {"barrel", "", LE_OBJECT_BARREL, &Level::solids_count},
    {"goal", "", LE_OBJECT_GOAL, &Level::goals_count},
    {"switch", " floor", LE_OBJECT_SWITCH_DOWN, &Level::gravity_switches_count},
    {"beam", " floor", LE_OBJECT_BEAM_DOWN, &Level::gravity_beams_count},
    {"plate", " floor", LE_OBJECT_PLATE_DOWN, &Level::switch_plates_count},
};

// The cell painted on row 13 sits on the wall row, so every kind has support.
TEST_F(Grid, TheTwoHundredFiftyLimitStillClearsTheCell) {
    // First half: 249 loaded plus one painted must reach 250. Second half: at 250, painting on the
    // keycard's cell still removes the keycard, because removal runs first, but the new object is
    // refused.
    for (const LimitCase &c : kLimitCases) {
        SCOPED_TRACE(c.kind);
        load_into_l(room({}, many(c.kind, c.dir, 249)));
        paint_object(c.tool, 13, 17);
        ASSERT_EQ(l->*c.count, 250) << "the 250th is placed";

        load_into_l(room({}, many(c.kind, c.dir, 250) + "keycard 13 18\n"));
        const std::string before = objects_of_l();
        paint_object(c.tool, 13, 18);
        EXPECT_EQ(l->*c.count, 250);
        // The keycard is the last line before the paint, so appending it again must give back the
        // earlier text.
        EXPECT_EQ(objects_of_l() + "keycard 13 18\n", before) << "only the keycard went";
    }
}

// The player is stored as a solid, so 250 barrels leave no room for it. The loop checks that no
// solid became a player.
TEST_F(Grid, APlayerIsRefusedAtTheSolidLimitWhenThereIsNone) {
    load_into_l(room({}, many("barrel", "", 250)));
    paint_object(LE_OBJECT_PLAYER, 13, 18);
    EXPECT_EQ(l->solids_count, 250);
    for (int i = 0; i < l->solids_count; i++)
        EXPECT_NE(l->solids[i].type, SOLID_PLAYER);
}

TEST_F(Grid, NothingIsPaintedOffTheGrid) {
    load_into_l(room({}, "box 5 5\n"));
    const std::string before = pvedit::text_of_l();
    LE_mouse_on_grid = false;
    LE_selected_tile_id = CELL_FLOOR_1;
    // Both a tile write and an object paint are tried on an occupied cell, and neither may change
    // the level text.
    _LE_add_cell_back_content(5, 5);
    paint_object(LE_OBJECT_GOAL, 5, 5);
    EXPECT_EQ(pvedit::text_of_l(), before);
}

TEST_F(Grid, OutOfRangeCellsAreIgnored) {
    load_into_l(room({}, ""));
    const std::string before = pvedit::text_of_l();
    LE_selected_tile_id = CELL_FLOOR_1;
    // Each pair is just past one edge: row 15, column 20, or -1 on either axis. Only the first
    // pair names std::pair, and the rest deduce from it.
    for (auto [r, c] : {std::pair{15, 0}, {0, 20}, {-1, 3}, {3, -1}}) {
        _LE_add_cell_back_content(r, c);
        paint_object(LE_OBJECT_BOX, r, c);
    }
    EXPECT_EQ(pvedit::text_of_l(), before);
}

// A floor tile is written on the box's cell, so the beam rising from 13 5 must stop below it. Its
// lit rows shrink to 8..13.
TEST_F(Grid, TilesAreWrittenUnderObjectsAndTheBeamsFollow) {
    load_into_l(room({}, "box 7 5\nbeam 13 5 floor\n"));
    LE_selected_tile_id = CELL_FLOOR_2;
    _LE_add_cell_back_content(7, 5);
    // The '%' at column 5 is the written tile in the row's text form.
    EXPECT_EQ(pvedit::grid_row_of_l(7), "#....%.............#");
    EXPECT_EQ(objects_of_l(), "box 7 5\nbeam 13 5 floor\n") << "objects are not looked at";
    const GravityBeam &beam = l->gravity_beams[0];
    for (int r = 0; r < LEVEL_ROWS; r++)
        EXPECT_EQ(beam.lit[r], r >= 8 && r <= 13) << "row " << r;

    // Writing the open plate over the same cell recomputes the beam, which then lights rows 1 to
    // 13 again.
    LE_selected_tile_id = CELL_BACK_PLATE_EMPTY_OP; // open: the beam passes again
    _LE_add_cell_back_content(7, 5);
    for (int r = 0; r < LEVEL_ROWS; r++)
        EXPECT_EQ(beam.lit[r], r >= 1 && r <= 13) << "row " << r;
}

TEST_F(Grid, ObjectsWalkTheBeamsAgain) {
    // The '#' at column 5 of row 12 is the floor the beam at 11 5 stands on. Placing an object
    // recomputes the beam, which lights rows 1 to 11.
    load_into_l(room({{12, "#....#.............#"}}, ""));
    paint_object(LE_OBJECT_BEAM_DOWN, 11, 5);
    ASSERT_EQ(l->gravity_beams_count, 1);
    for (int r = 0; r < LEVEL_ROWS; r++)
        EXPECT_EQ(l->gravity_beams[0].lit[r], r >= 1 && r <= 11) << "row " << r;
}

// Each kind is tried once on a level that already holds one of every kind. The one growth
// reallocation fails, and then count and text must be unchanged, and a retry with allocation back
// on must add exactly one.
TEST_F(Grid, FailedGrowthLeavesTheLevelUnchanged) {
    for (const LimitCase &c : kLimitCases) {
        SCOPED_TRACE(c.kind);
        load_into_l(room({}, "box 2 2\ngoal 2 3\nswitch 13 2 floor\nbeam 13 3 floor\n"
                             "plate 13 4 floor\n"));
        const std::string before = pvedit::text_of_l();
        // Saved as uint8_t; count + 1 is compared as int.
        const std::uint8_t count = l->*c.count;
        pvedit::fail_realloc_from(1);
        LE_selected_tile_id = c.tool;
        _LE_add_cell_front_content(13, 9);
        pvedit::realloc_ok();
        EXPECT_EQ(pvedit::reallocs_failed(), 1);
        EXPECT_EQ(l->*c.count, count);
        EXPECT_EQ(pvedit::text_of_l(), before);
        // Still whole: a later placement succeeds and lands at the end.
        _LE_add_cell_front_content(13, 9);
        EXPECT_EQ(l->*c.count, count + 1);
    }
}

// The first delete takes the barrel at 5 5, because solids go before goals, and the second takes
// the goal. Both shrink reallocations fail, yet both objects go and the rest keep their order. New
// objects then append at the end of their own kind.
TEST_F(Grid, FailedShrinkStillRemovesAndKeepsTheRest) {
    load_into_l(room({}, "box 2 2\nbarrel 5 5\nplayer 13 2\ngoal 5 5\ngoal 6 6\n"));
    pvedit::fail_realloc_from(1);
    paint_object(LE_OBJECT_DELETE, 5, 5);
    paint_object(LE_OBJECT_DELETE, 5, 5);
    pvedit::realloc_ok();
    EXPECT_EQ(pvedit::reallocs_failed(), 2);
    EXPECT_EQ(objects_of_l(), "box 2 2\nplayer 13 2\ngoal 6 6\n");
    paint_object(LE_OBJECT_BOX, 9, 9);
    paint_object(LE_OBJECT_GOAL, 9, 10);
    EXPECT_EQ(objects_of_l(), "box 2 2\nplayer 13 2\nbox 9 9\ngoal 6 6\ngoal 9 10\n");
}

// Emptying an array must leave a null pointer, and the next goal must be placed starting from that
// null array.
TEST_F(Grid, RemovingTheLastOfAKindEmptiesItsArray) {
    load_into_l(room({}, "goal 5 5\n"));
    paint_object(LE_OBJECT_DELETE, 5, 5);
    EXPECT_EQ(l->goals_count, 0);
    EXPECT_EQ(l->goals, nullptr);
    paint_object(LE_OBJECT_GOAL, 6, 6);
    EXPECT_EQ(objects_of_l(), "goal 6 6\n");
}

// Without a level every operation returns before it touches an array: a
// dereference would crash, and any allocation is caught by the switches.
TEST_F(Grid, NoLevelNoEdit) {
    // No level is loaded here. Both allocation switches are set to fail, so a zero count of
    // failures proves that no operation below allocated before returning.
    ASSERT_EQ(l, nullptr);
    pvedit::fail_realloc_from(1);
    pvedit::fail_malloc_of_size(0, 1);
    LE_selected_tile_id = LE_OBJECT_BOX;
    _LE_add_cell_back_content(5, 5);
    _LE_remove_cell_front_content(5, 5);
    _LE_add_cell_front_content(5, 5);
    _LE_add_solid(48, 48, SOLID_BOX);
    _LE_add_goal(48, 48);
    _LE_add_switch(5, 5, 1);
    _LE_add_beam(5, 5, 1);
    _LE_add_switch_plate(5, 5, 1);
    pvedit::realloc_ok();
    pvedit::malloc_ok();
    EXPECT_EQ(pvedit::reallocs_failed(), 0);
    EXPECT_EQ(pvedit::mallocs_failed(), 0);
}

} // namespace
