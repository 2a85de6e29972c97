// The editor's commands through the screen: the level list, renames, the quit
// question and the order in which one frame's requests are carried out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor/editor_grid.h"
#include "editor_fixture.h"
#include "screen_fixture.h"
#include "ui/ux_popup.h"

namespace pvedit {
namespace {

// One level per character, named by it: "ABC" gives three levels named A, B and C.
std::vector<std::string> levels(const char *names) {
    std::vector<std::string> out;
    for (const char *c = names; *c; c++)
        out.push_back(named_level(std::string(1, *c)));
    return out;
}

// The marker edit: a second-look wall at row 7, column 7.
bool has_marker(const Level *level) { return level->grid[7][7] == CELL_FLOOR_2; }

// Reads a pack entry into a temporary level and reports whether it holds the marker edit. It
// returns false if the entry fails to load, and releases both the level's contents and the level
// itself.
bool entry_has_marker(int index) {
    Level *level = nullptr;
    const LevelpackEntry &e = lp->entries[index];
    if (!L_load_level_from_raw_data(0, e.raw_data, e.raw_len, &level)) return false;
    const bool marked = has_marker(level);
    L_unload_level(level);
    std::free(level);
    return marked;
}

class Commands : public EditorScreen {
  protected:
    // The levels button is clicked only when the list is not already shown, and the assertion
    // stops the test if the mode did not change.
    void to_list() {
        if (LE_mode != LE_MODE_LEVELS) click(tool_button(BUTTON_ID_LE_LEVELS));
        ASSERT_EQ(LE_mode, LE_MODE_LEVELS);
    }
    // Scrolls the list until level i is shown, then clicks its button.
    void row_command(int i, std::uint8_t id) {
        // Each list click moves the offset by one row. The guards stop at 255 clicks in case the
        // list never moves. For example, with 4 rows a page, level 9 needs six down clicks to
        // offset 6 and is then clicked as row 3.
        to_list();
        for (int guard = 0; guard < 255 && i < LE_level_offset; guard++)
            click(list_button(BUTTON_ID_LE_LIST_UP));
        for (int guard = 0; guard < 255 && i >= LE_level_offset + LE_levels_per_page; guard++)
            click(list_button(BUTTON_ID_LE_LIST_DOWN));
        click(row_button(i - LE_level_offset, id));
    }
    // Leaves the list if it is shown, picks the floor-2 tile and paints cell 7,7, asserting that
    // the open level now carries the marker.
    void paint_marker() {
        if (LE_mode == LE_MODE_LEVELS) click(list_button(BUTTON_ID_LE_LIST_BACK));
        click(tile_button(CELL_FLOOR_2));
        click(cell_centre(7, 7));
        ASSERT_TRUE(has_marker(l));
    }
    // The popup must be open before the click and closed after it.
    void answer_popup(Vector2 button) {
        ASSERT_TRUE(_UX_popup_enabled);
        click(button);
        ASSERT_FALSE(_UX_popup_enabled);
    }
};

// loaded is the level opened before the command, and index is the row commanded. names_after is
// the comma-joined list of pack entry names, and loaded_after is the expected LE_loaded_level_id.
struct LevelCommandCase {
    const char *what;
    int loaded;
    int index;
    std::uint8_t id; // a row button, or BUTTON_ID_LE_ADD_LEVEL
    const char *names_after;
    int loaded_after;
    const char *shown_name;
    bool shown_marked; // the level shown carries the marker edit
    int marked_entry;  // the pack entry holding the edited level afterwards (-1: none)
};

// The loaded level is edited (marked) before each command; its edit is never
// lost unless the level itself is deleted.
// clang-format off
const LevelCommandCase kLevelCommands[] = {
    {"add stores the level left and loads the new one", 2, -1, BUTTON_ID_LE_ADD_LEVEL, "A,B,C,D,E,Level #005", 5, "Level #005", false, 2},
    {"delete before the loaded level", 4, 2, BUTTON_ID_LE_DELETE_LEVEL, "A,B,D,E", 3, "E", true, 3},
    {"delete after the loaded level", 2, 4, BUTTON_ID_LE_DELETE_LEVEL, "A,B,C,D", 2, "C", true, 2},
    {"delete the loaded level", 2, 2, BUTTON_ID_LE_DELETE_LEVEL, "A,B,D,E", 1, "B", false, -1},
    {"delete the loaded level 0", 0, 0, BUTTON_ID_LE_DELETE_LEVEL, "B,C,D,E", 0, "B", false, -1},
    {"move the loaded level up", 2, 2, BUTTON_ID_LE_LEVEL_UP, "A,C,B,D,E", 2, "B", false, 1},
    {"move the loaded level down", 1, 1, BUTTON_ID_LE_LEVEL_DOWN, "A,C,B,D,E", 1, "C", false, 2},
    {"move a level before the loaded one down", 3, 1, BUTTON_ID_LE_LEVEL_DOWN, "A,C,B,D,E", 3, "D", true, 3},
    {"move a level after the loaded one up", 1, 3, BUTTON_ID_LE_LEVEL_UP, "A,B,D,C,E", 1, "B", true, 1},
    {"move the level under the loaded one up", 1, 2, BUTTON_ID_LE_LEVEL_UP, "A,C,B,D,E", 1, "C", false, 2},
    {"move the first level up: refused", 1, 0, BUTTON_ID_LE_LEVEL_UP, "A,B,C,D,E", 1, "B", true, -1},
    {"move the last level down: refused", 1, 4, BUTTON_ID_LE_LEVEL_DOWN, "A,B,C,D,E", 1, "B", true, -1},
};
// clang-format on

TEST_F(Commands, LevelCommandsAroundTheLoadedLevel) {
    // Worked case "delete before the loaded level": E (index 4) is loaded and marked, and C (index
    // 2) is deleted. This gives A,B,D,E, E now at index 3, and entry 3 holding the marker, which
    // shows the edit was stored before the delete.
    for (const LevelCommandCase &c : kLevelCommands) {
        SCOPED_TRACE(c.what);
        open(levels("ABCDE"));
        // open loads level 0, so only other starting levels need a load click.
        if (c.loaded != 0) row_command(c.loaded, BUTTON_ID_LE_LOAD_LEVEL);
        ASSERT_EQ(LE_loaded_level_id, c.loaded);
        paint_marker();
        // Add is a list button, not a row button.
        if (c.id == BUTTON_ID_LE_ADD_LEVEL) {
            to_list();
            click(list_button(BUTTON_ID_LE_ADD_LEVEL));
        } else {
            row_command(c.index, c.id);
        }
        EXPECT_FALSE(_UX_popup_enabled);
        EXPECT_EQ(entry_names(), c.names_after);
        EXPECT_EQ(int(LE_loaded_level_id), c.loaded_after);
        EXPECT_STREQ(l->name, c.shown_name);
        EXPECT_STREQ(LE_level_name_display, c.shown_name) << "the name on screen follows";
        EXPECT_EQ(has_marker(l), c.shown_marked);
        // At most one entry, marked_entry, may hold the marker; -1 means none.
        for (int i = 0; i < lp->level_count; i++)
            EXPECT_EQ(entry_has_marker(i), i == c.marked_entry) << "entry " << i;
        // The loaded level's row must be visible, so the list has scrolled to it.
        EXPECT_EQ(shown_rows().find(c.shown_name) != std::string::npos, true)
            << "the loaded level's row is shown: " << shown_rows();
        // Asking for the menu and running one frame leaves the editor. Ending the pack then lets
        // the next case open a fresh one.
        game_status_new = GAME_STATUS_MENU;
        frame();
        LP_end_levelpack();
    }
}

// A command run while storing the open level fails.
struct StoreFailureCase {
    const char *what;
    int loaded;
    int index; // the row commanded
    std::uint8_t id;
    const char *names_after;
    int loaded_after; // where the open level stands
};

// clang-format off
const StoreFailureCase kStoreFailures[] = {
    {"loading another level", 0, 1, BUTTON_ID_LE_LOAD_LEVEL, "A,B,C", 0},
    {"adding a level", 0, -1, BUTTON_ID_LE_ADD_LEVEL, "A,B,C,Level #003", 0},
    {"moving the loaded level up", 1, 1, BUTTON_ID_LE_LEVEL_UP, "B,A,C", 0},
    {"deleting a level before it", 2, 0, BUTTON_ID_LE_DELETE_LEVEL, "B,C", 1},
};
// clang-format on

// When the open level cannot be stored, nothing is read back over it.
TEST_F(Commands, ALevelThatCannotBeStoredStaysOpenWithItsEdits) {
    // The command itself still takes effect: an add appends, and a move or delete reorders. The
    // open level is not replaced, though; it keeps its edits and name, and loaded_after follows
    // its new position.
    for (const StoreFailureCase &c : kStoreFailures) {
        SCOPED_TRACE(c.what);
        open(levels("ABC"));
        if (c.loaded != 0) row_command(c.loaded, BUTTON_ID_LE_LOAD_LEVEL);
        paint_marker();
        const std::string name = l->name;
        // Fails the next allocation the size of the open level's raw data, which is where the
        // store is meant to fail.
        fail_malloc_of_size(raw_of(text_of_l()).size(), 1);
        if (c.id == BUTTON_ID_LE_ADD_LEVEL) {
            to_list();
            click(list_button(BUTTON_ID_LE_ADD_LEVEL));
        } else {
            row_command(c.index, c.id);
        }
        malloc_ok();
        EXPECT_EQ(mallocs_failed(), 1);
        EXPECT_EQ(entry_names(), c.names_after);
        EXPECT_EQ(l->name, name);
        EXPECT_TRUE(has_marker(l));
        EXPECT_EQ(int(LE_loaded_level_id), c.loaded_after);
        // The entry at the open level's position has its name, so the index was moved with the
        // command.
        EXPECT_STREQ(lp->entries[LE_loaded_level_id].name, name.c_str());
        for (int i = 0; i < lp->level_count; i++)
            EXPECT_FALSE(entry_has_marker(i)) << "entry " << i;
        // The next store puts the edit where the level stands.
        row_command(LE_loaded_level_id, BUTTON_ID_LE_LOAD_LEVEL);
        // Reloading the same row stores the open level first, so the marker now reaches the pack.
        EXPECT_TRUE(entry_has_marker(c.loaded_after));
        game_status_new = GAME_STATUS_MENU;
        frame();
        LP_end_levelpack();
    }
}

// Loading B after editing A stores A's edit, and loading A back shows it again.
TEST_F(Commands, TheLevelLeftIsStoredBeforeTheNextIsLoaded) {
    open(levels("AB"));
    paint_marker();
    row_command(1, BUTTON_ID_LE_LOAD_LEVEL);
    EXPECT_STREQ(l->name, "B");
    EXPECT_FALSE(has_marker(l));
    EXPECT_TRUE(entry_has_marker(0));
    row_command(0, BUTTON_ID_LE_LOAD_LEVEL);
    EXPECT_STREQ(l->name, "A");
    EXPECT_TRUE(has_marker(l));
    // After the loads, the first row of the level list is still shown.
    EXPECT_EQ(LE_button_groups->children[LE_GROUP_LEVELS].children[0].visible, 1);
}

// The level name changes on l and on screen at once. The pack entry changes only at the next
// frame, and the file changes only on Save.
TEST_F(Commands, ARenamedLevelReachesThePackAndTheListAtTheNextUpdate) {
    open(levels("AB"));
    click(tool_button(BUTTON_ID_LE_LEVEL_NAME));
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Set new levelpack name");
    EXPECT_STREQ(_UX_popup_buffer_input, "A") << "the field starts with the level's name";
    clear_field();
    type("Renamed");
    answer_popup(popup_first_of_two());
    EXPECT_STREQ(l->name, "Renamed");
    EXPECT_STREQ(LE_level_name_display, "Renamed") << "the name on screen at once";
    EXPECT_EQ(entry_names(), "A,B") << "the pack hears of it from the next update";
    frame();
    EXPECT_EQ(entry_names(), "Renamed,B");
    EXPECT_EQ(shown_rows(), "Renamed,B");
    // The file must still be the pack built from the unchanged levels A and B.
    const std::vector<std::uint8_t> file = pack_file(levels("AB"));
    EXPECT_EQ(pvtest::read_file(kPackPath), std::string(file.begin(), file.end()))
        << "the file only changes on Save";
}

// button picks the pack name, pack author or level name popup. by_cancel_key answers with the
// cancel key instead of a button.
struct RenameCase {
    const char *what;
    std::uint8_t button;
    const char *typed;
    bool by_cancel_key;
};

const RenameCase kRenames[] = {
    {"empty text", BUTTON_ID_LE_PACK_NAME, "", false},
    {"cancelled with the button", BUTTON_ID_LE_PACK_AUTHOR, "Someone", false},
    {"cancelled with the key", BUTTON_ID_LE_LEVEL_NAME, "Other", true},
    {"empty level name", BUTTON_ID_LE_LEVEL_NAME, "", false},
};

// All four cases run on one open pack, and each must leave every name, display and the game status
// as at the start.
TEST_F(Commands, RenamesThatChangeNothing) {
    open(levels("AB"));
    for (const RenameCase &c : kRenames) {
        SCOPED_TRACE(c.what);
        // A popup answered with a key leaves the focus point on its first
        // button until the mouse moves.
        move(Vector2{1300, 20});
        click(tool_button(c.button));
        clear_field();
        type(c.typed);
        // Empty text is confirmed with the first button and still changes nothing. Non-empty text
        // is answered with the second button.
        if (c.by_cancel_key)
            tap(KEY_ESCAPE);
        else if (c.typed[0] == '\0')
            answer_popup(popup_first_of_two());
        else
            answer_popup(popup_second_of_two());
        ASSERT_FALSE(_UX_popup_enabled);
        frame();
        EXPECT_STREQ(lp->name, "Test pack");
        EXPECT_STREQ(lp->author, "Tester");
        EXPECT_STREQ(l->name, "A");
        EXPECT_STREQ(LE_levelpack_name_display, "Test pack");
        EXPECT_STREQ(LE_levelpack_author_display, "Tester");
        EXPECT_STREQ(LE_level_name_display, "A");
        EXPECT_EQ(entry_names(), "A,B");
        EXPECT_EQ(game_status, GAME_STATUS_EDITOR);
    }
}

// Unlike the level name, pack name and author reach the pack and the screen without waiting for a
// frame.
TEST_F(Commands, PackNameAndAuthorChangeAtOnce) {
    open(levels("A"));
    click(tool_button(BUTTON_ID_LE_PACK_NAME));
    clear_field();
    type("New pack");
    answer_popup(popup_first_of_two());
    EXPECT_STREQ(lp->name, "New pack");
    EXPECT_STREQ(LE_levelpack_name_display, "New pack");
    click(tool_button(BUTTON_ID_LE_PACK_AUTHOR));
    EXPECT_STREQ(_UX_popup_buffer_input, "Tester");
    clear_field();
    type("Me");
    answer_popup(popup_first_of_two());
    EXPECT_STREQ(lp->author, "Me");
    EXPECT_STREQ(LE_levelpack_author_display, "Me");
}

// After the level rename, the object tool falls back to the player while the editor stays in
// object mode.
TEST_F(Commands, ChoosingABoxThenRenamingLeavesThePlayerSelected) {
    open(levels("A"));
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    click(object_button(LE_OBJECT_BOX));
    ASSERT_EQ(LE_selected_tile_id, LE_OBJECT_BOX);
    click(tool_button(BUTTON_ID_LE_LEVEL_NAME));
    type("2");
    answer_popup(popup_first_of_two());
    frame();
    EXPECT_EQ(LE_selected_tile_id, LE_OBJECT_PLAYER);
    EXPECT_EQ(LE_mode, LE_MODE_OBJECTS);
}

// Escape asks the quit question, and No must keep the level, mode and tool. A second Escape opens
// the question again, and a third answers No.
TEST_F(Commands, BackThenNoLeavesTheEditorAsItWas) {
    open(levels("AB"));
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    click(object_button(LE_OBJECT_GOAL));
    click(cell_centre(3, 3));
    const std::string before = text_of_l();
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Are you sure you want to quit?\nUnsaved changes will be lost");
    answer_popup(popup_second_of_two());
    frame(2);
    EXPECT_EQ(game_status, GAME_STATUS_EDITOR);
    EXPECT_EQ(text_of_l(), before);
    EXPECT_EQ(LE_mode, LE_MODE_OBJECTS);
    EXPECT_EQ(LE_selected_tile_id, LE_OBJECT_GOAL);

    tap(KEY_ESCAPE);
    tap(KEY_ESCAPE); // the cancel key answers No
    EXPECT_FALSE(_UX_popup_enabled);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_EDITOR);
    EXPECT_EQ(text_of_l(), before);
}

// Yes to the exit question leaves for the menu with no level loaded. The pack file keeps its bytes
// despite the painted tile.
TEST_F(Commands, ExitLeavesWithoutSaving) {
    open(levels("A"));
    const std::string file = pvtest::read_file(kPackPath);
    click(tile_button(CELL_FLOOR_2));
    click(cell_centre(7, 7));
    click(tool_button(BUTTON_ID_LE_EXIT));
    answer_popup(popup_first_of_two());
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(l, nullptr);
    ASSERT_NE(lp, nullptr) << "the pack stays loaded for the menu";
    EXPECT_EQ(pvtest::read_file(kPackPath), file);
}

// Seven levels at four a page. Six down clicks bring offset 6, showing only G, and further down
// clicks stay there. Adding a level scrolls to its index 7, and the new level is named by that
// index.
TEST_F(Commands, TheListPagesFourRowsAndScrollsToTheLast) {
    open(levels("ABCDEFG"));
    to_list();
    EXPECT_EQ(LE_levels_per_page, 4);
    EXPECT_EQ(shown_rows(), "A,B,C,D");
    for (int i = 0; i < 6; i++)
        click(list_button(BUTTON_ID_LE_LIST_DOWN));
    EXPECT_EQ(shown_rows(), "G");
    click(list_button(BUTTON_ID_LE_LIST_DOWN));
    EXPECT_EQ(shown_rows(), "G");
    EXPECT_EQ(LE_level_offset, 6);
    click(list_button(BUTTON_ID_LE_LIST_UP));
    EXPECT_EQ(shown_rows(), "F,G");
    for (int i = 0; i < 6; i++)
        click(list_button(BUTTON_ID_LE_LIST_UP));
    EXPECT_EQ(shown_rows(), "A,B,C,D");
    click(row_button(2, BUTTON_ID_LE_LOAD_LEVEL));
    EXPECT_EQ(shown_rows(), "A,B,C,D") << "loading does not scroll";
    EXPECT_STREQ(l->name, "C");
    click(list_button(BUTTON_ID_LE_ADD_LEVEL));
    EXPECT_EQ(shown_rows(), "Level #007");
    EXPECT_EQ(LE_level_offset, 7);
    EXPECT_EQ(LE_loaded_level_id, 7);
}

// With fewer than four levels the page holds them all, so adding a fourth keeps offset 0.
TEST_F(Commands, AFourthLevelNeedsNoScrolling) {
    open(levels("ABC"));
    to_list();
    EXPECT_EQ(LE_levels_per_page, 3);
    click(list_button(BUTTON_ID_LE_ADD_LEVEL));
    EXPECT_EQ(LE_levels_per_page, 4);
    EXPECT_EQ(shown_rows(), "A,B,C,Level #003");
    EXPECT_EQ(LE_level_offset, 0);
}

// Deleting the only level brings a popup, while moving level 0 up is refused silently.
TEST_F(Commands, RefusedCommandsSayWhy) {
    open(levels("A"));
    row_command(0, BUTTON_ID_LE_DELETE_LEVEL);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Cannot delete level");
    answer_popup(popup_single_button());
    EXPECT_EQ(entry_names(), "A");
    row_command(0, BUTTON_ID_LE_LEVEL_UP);
    EXPECT_FALSE(_UX_popup_enabled) << "a refused move says nothing";
}

// 249 levels plus one add reach 250, and the new one is named by its index 249. The next add is
// refused with a popup and the count stays 250.
TEST_F(Commands, TheTwoHundredFiftiethLevelIsTheLast) {
    std::vector<std::string> many(249, named_level("L"));
    open(many);
    to_list();
    click(list_button(BUTTON_ID_LE_ADD_LEVEL));
    EXPECT_FALSE(_UX_popup_enabled);
    EXPECT_EQ(lp->level_count, 250);
    EXPECT_STREQ(l->name, "Level #249");
    click(list_button(BUTTON_ID_LE_ADD_LEVEL));
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Max number of levels achieved");
    EXPECT_EQ(lp->level_count, 250);
}

TEST_F(Commands, ALevelThatWillNotLoadSendsTheEditorBackToTheMenu) {
    open(levels("AB"));
    const std::uint8_t broken[] = {3, 'x', 0};
    // Entry 1 is replaced by a short raw level that does not load.
    LP_replace_raw_level(1, broken, sizeof broken, "B", 0);
    row_command(1, BUTTON_ID_LE_LOAD_LEVEL);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Unexpected error");
    EXPECT_EQ(l, nullptr);
    // The failed load asks for the menu, and the switch takes effect at the next frame.
    EXPECT_EQ(game_status_new, GAME_STATUS_MENU);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
}

} // namespace
} // namespace pvedit
