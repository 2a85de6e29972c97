// Painting through the real editor screen: palette buttons chosen with the
// mouse, cells clicked and dragged over.
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_grid.h"
#include "editor_fixture.h"
#include "object_cases.h"
#include "screen_fixture.h"
#include "ui/ux_popup.h"

namespace pvedit {
namespace {

// Swaps level 0 in place, so one opened pack serves many cases.
class Paint : public EditorScreen {
  protected:
    // Replaces level 0 of the pack and re-enters the editor on it.
    void restart_on(const std::string &text) {
        const std::vector<unsigned char> raw = raw_of(text);
        LP_replace_raw_level(0, raw.data(), std::uint32_t(raw.size()), "Fixture", 0);
        // The forced reload makes the next frame re-enter the editor on the replaced level, which
        // the asserts check.
        game_status_force_reload = true;
        frame();
        ASSERT_EQ(game_status, GAME_STATUS_EDITOR);
        ASSERT_NE(l, nullptr);
    }
};

TEST_F(Paint, EveryObjectToolFollowsTheRulesThroughTheScreen) {
    open({room({}, "")});
    for (const ObjectCase &c : kObjectCases) {
        SCOPED_TRACE(c.what);
        // A negative grid_row means no grid row is replaced: an empty room with only the case's
        // starting objects.
        restart_on(c.grid_row >= 0 ? room({{c.grid_row, c.grid_text}}, c.before)
                                   : room({}, c.before));
        // The re-entered editor starts in tile mode, so each case toggles to objects.
        click(tool_button(BUTTON_ID_LE_TOGGLE));
        ASSERT_EQ(LE_mode, LE_MODE_OBJECTS);
        click(object_button(c.tool));
        ASSERT_EQ(LE_selected_tile_id, c.tool);
        click(cell_centre(c.row, c.col));
        EXPECT_EQ(objects_of_l(), c.after);
    }
}

TEST_F(Paint, EveryTileButtonPaintsItsCode) {
    open({room({}, "")});
    // Each code is painted into row 0, columns 1 to 10, in this order.
    const std::uint8_t codes[] = {
        CELL_BACK_1,   CELL_BACK_2,    CELL_BACK_PLATE_EMPTY_OP, CELL_BACK_KEYCARD_EMPTY_OP,
        CELL_FLOOR_1,  CELL_FLOOR_2,   CELL_FLOOR_PLATE_FULL,    CELL_FLOOR_KEYCARD_FULL,
        CELL_FLOOR_UP, CELL_FLOOR_DOWN};
    int col = 1;
    for (std::uint8_t code : codes) {
        SCOPED_TRACE(int(code));
        click(tile_button(code));
        EXPECT_EQ(LE_selected_tile_id, code);
        click(cell_centre(0, col)); // the wall row: back tiles are painted too
        EXPECT_EQ(l->grid[0][col], code);
        col++;
    }
    // The column after the last one painted must still hold the room's own tile.
    EXPECT_EQ(l->grid[0][col], CELL_FLOOR_1) << "nothing else painted";
}

TEST_F(Paint, TheChosenPaletteEntryStaysSelectedAndTheModeStartsOnTheFirst) {
    open({room({}, "")});
    ButtonGroup &tiles = LE_button_groups->children[LE_GROUP_TILES];
    // The first tile button is selected on entering the editor.
    EXPECT_EQ(tiles.buttons[0].status, BUTTON_STATUS_SELECTED) << "back 1 on entering";
    click(tile_button(CELL_FLOOR_2));
    // Moves the mouse off the palette, so the statuses checked next are not hover states.
    move(cell_centre(7, 7));
    EXPECT_EQ(tiles.buttons[5].status, BUTTON_STATUS_SELECTED);
    EXPECT_EQ(tiles.buttons[0].status, BUTTON_STATUS_NORMAL);
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    ButtonGroup &objects = LE_button_groups->children[LE_GROUP_OBJECTS];
    // Switching to objects selects the first tool, the player, and hides the tile palette.
    EXPECT_EQ(LE_selected_tile_id, LE_OBJECT_PLAYER);
    EXPECT_EQ(objects.buttons[0].status, BUTTON_STATUS_SELECTED);
    EXPECT_TRUE(objects.visible);
    EXPECT_FALSE(tiles.visible);
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    EXPECT_EQ(LE_mode, LE_MODE_TILES);
    EXPECT_EQ(LE_selected_tile_id, CELL_BACK_1) << "back to the first tile";
}

// Two objects on each of three cells: one removal a paint shows how often a
// cell was painted.
TEST_F(Paint, ADragPaintsEachCellOnce) {
    // The delete tool removes the box before the barrel, so one barrel left on each cell shows the
    // cell was painted exactly once.
    open({room({}, "box 5 3\nbarrel 5 3\nbox 5 4\nbarrel 5 4\nbox 5 5\nbarrel 5 5\n")});
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    click(object_button(LE_OBJECT_DELETE));
    move(cell_centre(5, 3));
    mouse_down();
    // Held still on the same cell for three frames.
    frame(3); // holding still does not repaint
    move(cell_centre(5, 4));
    move(Vector2{cell_centre(5, 4).x + 10, cell_centre(5, 4).y + 10}); // same cell
    move(cell_centre(5, 5));
    // Leaving the grid and coming back onto the last cell with the button still held must not
    // paint it again.
    move(Vector2{1100, 300}); // off the grid
    move(cell_centre(5, 5));  // back onto the same cell, still held
    mouse_up();
    EXPECT_EQ(objects_of_l(), "barrel 5 3\nbarrel 5 4\nbarrel 5 5\n");
}

TEST_F(Paint, APressOnAButtonNeverPaintsButItsDragOntoTheGridDoes) {
    open({room({}, "")});
    click(tile_button(CELL_FLOOR_2));
    // The press begins over the level-name button, not over the grid.
    move(tool_button(BUTTON_ID_LE_LEVEL_NAME));
    mouse_down();
    EXPECT_EQ(pvedit::grid_row_of_l(7), "#..................#");
    move(cell_centre(7, 8));
    move(cell_centre(7, 9));
    mouse_up();
    // Only the two cells the drag crossed, columns 8 and 9, now show the painted tile.
    EXPECT_EQ(pvedit::grid_row_of_l(7), "#.......%%.........#");
    EXPECT_FALSE(_UX_popup_enabled) << "the button was not activated";
}

TEST_F(Paint, NothingIsPaintedInTheLevelList) {
    open({room({}, "")});
    const std::string before = text_of_l();
    // Switches the editor to the level list before clicking on the grid.
    click(tool_button(BUTTON_ID_LE_LEVELS));
    ASSERT_EQ(LE_mode, LE_MODE_LEVELS);
    click(cell_centre(7, 8));
    EXPECT_EQ(text_of_l(), before);
    // The mouse still counts as on the grid, yet in the level list nothing is painted.
    EXPECT_TRUE(LE_mouse_on_grid);
}

} // namespace
} // namespace pvedit
