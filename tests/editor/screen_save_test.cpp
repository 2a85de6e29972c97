// Saving: a level built with the mouse goes into the pack file, which the pack
// tool accepts, which loads back equal, and whose level the headless player
// wins; the file replaced is kept as ".bak".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_grid.h"
#include "editor_fixture.h"
#include "screen_fixture.h"
#include "ui/ux_popup.h"

namespace pvedit {
namespace {

// Runs a program and gives its exit status and standard output.
int run(const std::string &command, std::string *out) {
    // Clearing first matters because the first test reuses one string for both the pack tool and
    // the simulator, and their outputs must not pile up.
    out->clear();
    // Standard error is merged into the captured text, so a failing tool's message shows in the
    // assertion output.
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        *out += buffer;
    // pclose gives the command's wait status, so 0 means it exited with code 0; a popen failure
    // gives -1 instead.
    return pclose(pipe);
}

// A palette button id (tile or object, depending on which palette is shown) and the grid cell
// clicked after it.
struct Placement {
    std::uint8_t button;
    int row, col;
};

// Every tile kind on row 5 of a walled-off right part, where the objects
// other than those of the puzzle stand too.
const Placement kTiles[] = {
    {CELL_BACK_2, 5, 12},
    {CELL_BACK_PLATE_EMPTY_OP, 5, 13},
    {CELL_BACK_KEYCARD_EMPTY_OP, 5, 14},
    {CELL_FLOOR_UP, 5, 15},
    {CELL_FLOOR_DOWN, 5, 16},
    {CELL_FLOOR_PLATE_FULL, 5, 17},
    {CELL_FLOOR_KEYCARD_FULL, 5, 18},
};

// The puzzle: push the box onto the goal, walk back to the exit.
const Placement kObjects[] = {
    {LE_OBJECT_PLAYER, 13, 5},
    {LE_OBJECT_BOX, 13, 7},
    {LE_OBJECT_GOAL, 13, 8},
    {LE_OBJECT_EXIT, 13, 2},
    {LE_OBJECT_BARREL, 13, 18},
    {LE_OBJECT_KEYCARD, 13, 12},
    {LE_OBJECT_KEYCARD_READER, 13, 14},
    {LE_OBJECT_SWITCH_DOWN, 13, 13},
    {LE_OBJECT_SWITCH_UP, 1, 13},
    {LE_OBJECT_BEAM_DOWN, 13, 15},
    {LE_OBJECT_BEAM_UP, 1, 16},
    {LE_OBJECT_PLATE_DOWN, 13, 17},
    {LE_OBJECT_PLATE_UP, 1, 17},
};
// Player at column 5, box at 7, goal at 8, exit at 2: the first R steps to 6, the second pushes
// the box onto 8 and leaves the player on 7, and five L steps walk from 7 to 2.
const char *const kMoves = "RRLLLLL";

class Save : public EditorScreen {
  protected:
    // Builds the level the first test saves: a wall down column 11, the tiles, then the objects.
    void build_level() {
        click(tile_button(CELL_FLOOR_1));
        move(cell_centre(1, 11));
        // With the button held, each cell the pointer passes over is painted, so rows 1 to 13 of
        // column 11 become wall, the '#' at index 11 of the expected row 5.
        mouse_down();
        for (int row = 2; row <= 13; row++)
            move(cell_centre(row, 11));
        mouse_up();
        for (const Placement &p : kTiles) {
            click(tile_button(p.button));
            click(cell_centre(p.row, p.col));
        }
        // Switches the palette from tiles to objects; object_button clicks only work after this.
        click(tool_button(BUTTON_ID_LE_TOGGLE));
        for (const Placement &p : kObjects) {
            click(object_button(p.button));
            click(cell_centre(p.row, p.col));
        }
    }
    std::string save() {
        click(tool_button(BUTTON_ID_LE_SAVE));
        EXPECT_TRUE(_UX_popup_enabled);
        // The popup text is copied before the click that closes it, so the caller can still
        // compare it afterwards.
        const std::string message = _UX_popup_buffer;
        click(popup_single_button());
        EXPECT_FALSE(_UX_popup_enabled);
        return message;
    }
};

TEST_F(Save, ALevelBuiltWithTheMouseIsSavedCheckedLoadedBackAndWon) {
    // Only entry 0 is edited; "Second" checks that the other entries are written back unchanged.
    open({room({}, ""), named_level("Second")});
    const std::string original = pvtest::read_file(kPackPath);
    build_level();
    EXPECT_EQ(pvedit::grid_row_of_l(5), "#..........#,ql^vPK#");
    // The listing follows the level's own order of object kinds, not the order of kObjects.
    EXPECT_EQ(objects_of_l(), "player 13 5\nbox 13 7\nbarrel 13 18\ngoal 13 8\n"
                              "switch 13 13 floor\nswitch 1 13 ceiling\n"
                              "beam 13 15 floor\nbeam 1 16 ceiling\n"
                              "plate 13 17 floor\nplate 1 17 ceiling\n"
                              "keycard 13 12\nreader 13 14\nexit 13 2\n");
    EXPECT_EQ(save(), "Levelpack saved successfully");
    EXPECT_EQ(pvtest::read_file(std::string(kPackPath) + ".bak"), original);

    std::string out;
    EXPECT_EQ(run(std::string(PV_PACK_TOOL) + " check " + kPackPath, &out), 0) << out;

    Levelpack *back = nullptr;
    // The file is read back into a separate pack, so the check does not depend on the editor's lp.
    ASSERT_TRUE(LP_load_levelpack_from_file(kPackFile, &back));
    EXPECT_STREQ(back->name, lp->name);
    EXPECT_STREQ(back->author, lp->author);
    ASSERT_EQ(back->level_count, lp->level_count);
    for (int i = 0; i < lp->level_count; i++) {
        ASSERT_EQ(back->entries[i].raw_len, lp->entries[i].raw_len);
        EXPECT_EQ(
            std::memcmp(back->entries[i].raw_data, lp->entries[i].raw_data, lp->entries[i].raw_len),
            0);
    }
    // Entry 0 must equal the serialized open level, which proves the edits were stored before
    // writing.
    const std::vector<unsigned char> painted = raw_of(text_of_l());
    ASSERT_EQ(back->entries[0].raw_len, painted.size());
    EXPECT_EQ(std::memcmp(back->entries[0].raw_data, painted.data(), painted.size()), 0);
    LP_free_levelpack(&back);

    // The simulator takes the pack, level index 0 and the move string, and prints "won: yes" when
    // the level is won.
    EXPECT_EQ(run(std::string(PV_SIM_PATH) + " " + kPackPath + " 0 " + kMoves, &out), 0);
    EXPECT_NE(out.find("won: yes"), std::string::npos) << out;
}

// After two saves, the backup holds the first save's file, not the pack as it was opened.
TEST_F(Save, TheBackupHoldsTheFileThatWasReplaced) {
    open({room({}, "")});
    click(tile_button(CELL_FLOOR_2));
    click(cell_centre(3, 3));
    EXPECT_EQ(save(), "Levelpack saved successfully");
    const std::string first = pvtest::read_file(kPackPath);
    click(cell_centre(3, 4));
    EXPECT_EQ(save(), "Levelpack saved successfully");
    EXPECT_EQ(pvtest::read_file(std::string(kPackPath) + ".bak"), first);
    EXPECT_NE(pvtest::read_file(kPackPath), first);
}

TEST_F(Save, WhenTheBackupCannotBeWrittenNothingIsReplaced) {
    open({room({}, "")});
    const std::string original = pvtest::read_file(kPackPath);
    // A directory at the backup path makes writing the backup fail.
    std::filesystem::create_directory(std::string(kPackPath) + ".bak");
    click(tile_button(CELL_FLOOR_2));
    click(cell_centre(3, 3));
    EXPECT_EQ(save(), "Error while saving levelpack");
    EXPECT_EQ(pvtest::read_file(kPackPath), original);
    // The failure happens at the disk step: the pack file is untouched, yet the edit already sits
    // in memory and in entry 0.
    EXPECT_EQ(l->grid[3][3], CELL_FLOOR_2) << "the edits stay in memory";
    Level *stored = nullptr;
    ASSERT_TRUE(
        L_load_level_from_raw_data(0, lp->entries[0].raw_data, lp->entries[0].raw_len, &stored));
    EXPECT_EQ(stored->grid[3][3], CELL_FLOOR_2) << "and in the pack";
    L_unload_level(stored);
    std::free(stored);
}

struct StoreFailure {
    const char *what;
    int nth; // which allocation of the level's raw length fails
};

// The first allocation of the raw length is the serialized level, the second
// the pack's own copy of it.
const StoreFailure kStoreFailures[] = {
    {"the level cannot be turned into raw data", 1},
    {"the pack cannot take the level", 2},
};

TEST_F(Save, APackIsNotWrittenWithoutTheOpenLevel) {
    for (const StoreFailure &c : kStoreFailures) {
        SCOPED_TRACE(c.what);
        open({room({}, "")});
        const std::string original = pvtest::read_file(kPackPath);
        const std::vector<std::uint8_t> stored(lp->entries[0].raw_data,
                                               lp->entries[0].raw_data + lp->entries[0].raw_len);
        click(tile_button(CELL_FLOOR_2));
        click(cell_centre(3, 3));
        // The size comes from serializing the open level, so the injected failure hits the
        // allocations of exactly that length.
        const std::size_t raw_len = raw_of(text_of_l()).size();
        fail_malloc_of_size(raw_len, c.nth);
        EXPECT_EQ(save(), "Error while saving levelpack");
        malloc_ok();
        // Exactly one failure confirms the targeted allocation was reached.
        EXPECT_EQ(mallocs_failed(), 1);
        EXPECT_EQ(pvtest::read_file(kPackPath), original);
        // With no backup and an unchanged file, the save stopped before touching the disk.
        EXPECT_FALSE(std::filesystem::exists(std::string(kPackPath) + ".bak"));
        EXPECT_EQ(std::vector<std::uint8_t>(lp->entries[0].raw_data,
                                            lp->entries[0].raw_data + lp->entries[0].raw_len),
                  stored)
            << "the entry keeps its last stored version";
        EXPECT_EQ(l->grid[3][3], CELL_FLOOR_2) << "the edit stays open";

        EXPECT_EQ(save(), "Levelpack saved successfully") << "once memory is back";
        EXPECT_NE(pvtest::read_file(kPackPath), original);
        // Each case leaves the editor, ends the pack and removes the backup, so the next case
        // starts with no backup and its checks hold.
        game_status_new = GAME_STATUS_MENU;
        frame();
        LP_end_levelpack();
        std::filesystem::remove(std::string(kPackPath) + ".bak");
    }
}

TEST_F(Save, APackWithoutAFileOnDiskIsSavedWithoutABackup) {
    open({room({}, "")});
    // With no file on disk there is nothing to back up, yet the save still creates the pack file.
    std::filesystem::remove(kPackPath);
    EXPECT_EQ(save(), "Levelpack saved successfully");
    EXPECT_TRUE(std::filesystem::exists(kPackPath));
    EXPECT_FALSE(std::filesystem::exists(std::string(kPackPath) + ".bak"));
}

} // namespace
} // namespace pvedit
