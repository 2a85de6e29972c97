// Test play from the editor: the open level with its unsaved edits is played in
// the real level screen, nothing reaches the disk or the pack, and leaving the
// level in any of its ways brings the editor back exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor/editor_grid.h"
#include "editor_fixture.h"
#include "play/level_play.h"
#include "play/level_test_play.h"
#include "rl_test.h"
#include "screen_fixture.h"
#include "ui/ux_assets.h"
#include "ui/ux_popup.h"

namespace pvedit {
namespace {

// A wall stands between the player and the exit; the editor takes it away.
const char *const kWalled = "#........#.........#";
const char *const kLevelB = "player 13 5\nexit 13 12\n";

// Every file under data/ with its bytes.
std::map<std::string, std::string> data_files() {
    std::map<std::string, std::string> out;
    for (const auto &entry : std::filesystem::recursive_directory_iterator("data"))
        if (entry.is_regular_file())
            out[entry.path().string()] = pvtest::read_file(entry.path().string());
    return out;
}

// What the editor holds apart from the pack, and the pack itself.
struct EditorState {
    std::string level;
    int loaded, mode, tile, offset, current;
    std::vector<int> palette; // statuses of the shown palette's buttons
    std::string rows;
    std::vector<std::vector<std::uint8_t>> entries;
    std::vector<std::uint32_t> pars;
    std::string names, pack_name, author;

    bool operator==(const EditorState &) const = default;
};

class TestPlay : public EditorScreen {
  protected:
    // Level B of three, its wall taken away in the editor, the exit moved one
    // cell nearer, the goal tool chosen: a state that differs from the editor
    // on entry in every part.
    void open_and_edit() {
        open({named_level("A"), named_level("B", kLevelB), named_level("C")});
        std::string walled = room({{13, kWalled}}, kLevelB);
        walled.replace(walled.find("\"Fixture\""), 9, "\"B\"");
        const std::vector<unsigned char> raw = raw_of(walled);
        LP_replace_raw_level(1, raw.data(), std::uint32_t(raw.size()), "B", 42);
        click(tool_button(BUTTON_ID_LE_LEVELS));
        click(row_button(1, BUTTON_ID_LE_LOAD_LEVEL));
        click(list_button(BUTTON_ID_LE_LIST_DOWN));
        click(list_button(BUTTON_ID_LE_LIST_BACK));
        click(tile_button(CELL_BACK_1));
        click(cell_centre(13, 9));
        click(tool_button(BUTTON_ID_LE_TOGGLE));
        click(object_button(LE_OBJECT_EXIT));
        click(cell_centre(13, 11));
        click(object_button(LE_OBJECT_GOAL));
        move(Vector2{1300, 20});
        ASSERT_EQ(grid_row_of_l(13), "#..................#");
        ASSERT_EQ(objects_of_l(), "player 13 5\nexit 13 11\n");
        ASSERT_EQ(LE_loaded_level_id, 1);
        ASSERT_EQ(LE_level_offset, 1);
        ASSERT_EQ(LE_mode, LE_MODE_OBJECTS);
    }

    EditorState state() const {
        EditorState s{text_of_l(),
                      LE_loaded_level_id,
                      LE_mode,
                      LE_selected_tile_id,
                      LE_level_offset,
                      lp->current_level,
                      {},
                      shown_rows(),
                      {},
                      {},
                      entry_names(),
                      lp->name,
                      lp->author};
        const ButtonGroup &palette =
            LE_button_groups
                ->children[LE_mode == LE_MODE_TILES ? LE_GROUP_TILES : LE_GROUP_OBJECTS];
        for (std::size_t i = 0; i < palette.buttons_count; i++)
            s.palette.push_back(palette.buttons[i].status);
        for (int i = 0; i < lp->level_count; i++) {
            const LevelpackEntry &e = lp->entries[i];
            s.entries.emplace_back(e.raw_data, e.raw_data + e.raw_len);
            s.pars.push_back(e.par);
        }
        return s;
    }

    // The level screen plays until it hands back to the editor.
    void until_editor() {
        for (int n = 0; game_status != GAME_STATUS_EDITOR; n++) {
            ASSERT_LT(n, 1200) << "the test play never returns";
            frame();
        }
    }
};

TEST_F(TestPlay, TheEditedLevelIsPlayedAndTheEditorComesBackAsItWas) {
    ASSERT_NO_FATAL_FAILURE(open_and_edit());
    const std::string verdict = verdict_settled();
    ASSERT_EQ(verdict, "WINNABLE IN 6 MOVES");
    const EditorState before = state();
    const auto files = data_files();

    testing::internal::CaptureStdout();
    tap(KEY_T);
    frame();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("test level 1 - B\n"), std::string::npos) << printed;
    ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->exit.x, 48 + 48 * 11) << "the exit where the editor put it";
    EXPECT_EQ(l->grid[13][9], CELL_BACK_1) << "the wall the editor took away";

    // Six steps right reach the moved exit through the gap.
    RLT_PushKey(KEY_RIGHT, true);
    for (int n = 0; !L_play.goal_reached; n++) {
        ASSERT_LT(n, 600) << "the exit is never reached";
        frame();
    }
    RLT_PushKey(KEY_RIGHT, false);
    EXPECT_EQ(l->moves, 6u);
    EXPECT_EQ(lp->entries[1].par, 0u) << "a test records no result";
    ASSERT_NO_FATAL_FAILURE(until_editor());
    frame();
    EXPECT_EQ(verdict_shown(), verdict) << "the level judged before is not searched again";
    frame();

    EXPECT_EQ(state(), before);
    EXPECT_EQ(data_files(), files) << "nothing written to disk";
    EXPECT_EQ(L_test_play, nullptr);
    EXPECT_STREQ(LE_level_name_display, "B");
}

// The level screen's Quit button, the right one of its two large buttons.
constexpr Vector2 kQuitButton{1104 + 216 + 108, 744 + 36};

struct LeaveCase {
    const char *what;
    bool by_key; // Escape, or the Quit button
};

const LeaveCase kLeaves[] = {
    {"Quit, then Exit", false},
    {"Escape, then Exit", true},
};

TEST_F(TestPlay, QuittingTheLevelReturnsToTheEditor) {
    for (const LeaveCase &c : kLeaves) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open_and_edit());
        const EditorState before = state();
        const auto files = data_files();
        click(tool_button(BUTTON_ID_LE_TEST));
        frame();
        ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
        tap(KEY_RIGHT);
        if (c.by_key)
            tap(KEY_ESCAPE);
        else
            click(kQuitButton);
        ASSERT_TRUE(_UX_popup_enabled);
        EXPECT_STREQ(_UX_popup_buffer, "Are you sure you want to quit?");
        click(popup_first_of_two());
        ASSERT_NO_FATAL_FAILURE(until_editor());
        frame(2);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(data_files(), files);
        game_status_new = GAME_STATUS_MENU;
        frame();
        LP_end_levelpack();
    }
}

// T pressed while a drag still holds the button: the last edit was never
// judged, so the verdict kept from before the test is not the open level's and
// must not come back as if it were.
TEST_F(TestPlay, AnEditNotYetJudgedIsJudgedAfterTheTest) {
    open({named_level("A", "player 13 5\nexit 13 8\n")});
    ASSERT_EQ(verdict_settled(), "WINNABLE IN 3 MOVES");
    click(tile_button(CELL_FLOOR_1));
    move(cell_centre(13, 7));
    mouse_down();
    frame();
    ASSERT_TRUE(LE_verdict_stale) << "the wall is painted, not yet judged";
    tap(KEY_T);
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
    mouse_up();
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled);
    click(popup_first_of_two());
    ASSERT_NO_FATAL_FAILURE(until_editor());
    EXPECT_EQ(grid_row_of_l(13)[7], '#');
    EXPECT_EQ(verdict_settled(), "CANNOT BE WON");
}

TEST_F(TestPlay, AResetPlaysTheEditedLevelAgain) {
    ASSERT_NO_FATAL_FAILURE(open_and_edit());
    tap(KEY_T);
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
    RLT_PushKey(KEY_RIGHT, true);
    frame(30);
    RLT_PushKey(KEY_RIGHT, false);
    frame();
    ASSERT_GT(l->moves, 0u);
    tap(KEY_R);
    EXPECT_EQ(l->moves, 0u);
    EXPECT_EQ(l->grid[13][9], CELL_BACK_1) << "not the pack's stored version";
    EXPECT_EQ(l->exit.x, 48 + 48 * 11);
}

TEST_F(TestPlay, TheOverlaySaysItWasATest) {
    open({named_level("A", "player 13 5\nexit 13 6\n")});
    tap(KEY_T);
    RLT_PushKey(KEY_RIGHT, true);
    for (int n = 0; !L_play.goal_reached; n++) {
        ASSERT_LT(n, 600) << "the exit is never reached";
        frame();
    }
    RLT_PushKey(KEY_RIGHT, false);
    for (int n = 0; goal_reached_par_display < goal_reached_total_par_display; n++) {
        ASSERT_LT(n, 600);
        frame();
    }
    frame();
    ASSERT_TRUE(goal_reached_blink_visible);
    RLT_SetDrawingSkipped(false);
    frame();
    // The verdict's dark blue ink spans exactly the width of its words.
    const Color ink{0, 0, 126, 255};
    int left = 10000, right = -1;
    for (int y = 289; y < 389; y++)
        for (int x = 558; x < 1008; x++) {
            const Color c = RLT_GetFramePixel(x, y);
            if (c.r == ink.r && c.g == ink.g && c.b == ink.b) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(right, left) << "no verdict drawn";
    const float wanted = MeasureTextEx(font2, "TEST PLAY", 95, 0).x;
    const float other = MeasureTextEx(font2, "WELL PLAYED!", 95, 0).x;
    ASSERT_GT(std::abs(wanted - other), 20.0f);
    EXPECT_NEAR(float(right - left + 1), wanted, 10.0f);
}

TEST_F(TestPlay, ALevelThatCannotBeHandedOverStaysInTheEditor) {
    open({named_level("A", kLevelB)});
    click(tile_button(CELL_FLOOR_2));
    click(cell_centre(7, 7));
    const std::string before = text_of_l();
    fail_malloc_of_size(raw_of(before).size(), 1);
    tap(KEY_T);
    malloc_ok();
    EXPECT_EQ(mallocs_failed(), 1);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Error while loading level data");
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_EDITOR);
    EXPECT_EQ(L_test_play, nullptr);
    EXPECT_EQ(text_of_l(), before);
}

// A test whose level screen cannot start goes to the menu like any level; the
// editor entered later from the menu starts afresh, and the next play is the
// pack's own.
TEST_F(TestPlay, AFailedTestLeavesNothingArmed) {
    ASSERT_NO_FATAL_FAILURE(open_and_edit());
    std::filesystem::remove("assets/back_lvl.png");
    tap(KEY_T);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_NONE);
    EXPECT_EQ(L_test_play, nullptr);
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_MENU);
    UX_popup_quit();
    UX_popup_init();
    game_status_new = GAME_STATUS_EDITOR;
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_EDITOR);
    EXPECT_EQ(LE_loaded_level_id, 0);
    EXPECT_EQ(LE_mode, LE_MODE_TILES);
    EXPECT_EQ(LE_selected_tile_id, CELL_BACK_1);
    EXPECT_STREQ(l->name, "A");
}

} // namespace
} // namespace pvedit
