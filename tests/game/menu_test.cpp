// The main menu, driven through the real frame loop with injected input.
#include <cstdlib>
#include <string>

#include <cstdint>
#include <vector>

#include "app/game.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "game_fixture.h"
#include "menu/menu.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"
#include "ui/ux_popup.h"

namespace pvgame {
namespace {

class Menu : public Game {
  protected:
    // Started, with the first frame (which enters the menu) run.
    void SetUp() override {
        Game::SetUp();
        ASSERT_TRUE(start());
        ASSERT_TRUE(frame());
        ASSERT_EQ(game_status, GAME_STATUS_MENU);
    }
    void TearDown() override {
        LP_expected_checksum = LP_BUILTIN_CHECKSUM;
        Game::TearDown();
    }
    static ButtonGroup &level_row(std::size_t i) {
        return levels_button_groups->children[MENU_LIST_GROUP_ROWS].children[i];
    }
    static const Button &title_button(std::size_t i) {
        return menu_button_groups->children[MENU_GROUP_MAIN].buttons[i];
    }
    // Indices of the level rows shown, top first (rows page from the top).
    static std::vector<std::size_t> shown_rows() {
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < levels_button_groups_len; i++)
            if (level_row(i).visible) shown.push_back(i);
        return shown;
    }
    static bool cursor_at(Vector2 p) { return UX_cursor_pos.x == p.x && UX_cursor_pos.y == p.y; }
    // Play on the title (focused when the menu opens) with one pack: the level list.
    void open_level_list() {
        tap(KEY_ENTER);
        frame(); // the list's first pass over its buttons
        ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
        ASSERT_NE(levels_button_groups, nullptr);
    }
    // Pixels of one colour in a window rectangle of the last frame.
    static int count_colour(Color c, int x0, int y0, int x1, int y1) {
        Image img = RLT_GetFrameImage();
        const Color *px = static_cast<const Color *>(img.data);
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const Color &p = px[y * img.width + x];
                n += p.r == c.r && p.g == c.g && p.b == c.b;
            }
        UnloadImage(img);
        return n;
    }
};

constexpr Vector2 TOP_ROW_PLAY = {1245, 136};
constexpr Vector2 TITLE_PLAY = {163, 389};

TEST_F(Menu, PlayWithOnePackOpensItsLevelListAndBackReturnsToTitle) {
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
    EXPECT_TRUE(cursor_at(TITLE_PLAY));
    open_level_list();
    EXPECT_EQ(levelpacks_preview_len, 1) << "the pack list was skipped";
    ASSERT_NE(lp, nullptr);
    EXPECT_STREQ(lp->file_name, "levels.lvp");
    EXPECT_EQ(levels_button_groups_len, lp->level_count);
    EXPECT_FALSE(menu_button_groups->visible) << "title buttons are hidden under the list";
    EXPECT_GT(count_colour(INTERFACE_GREEN, 164, 68, 900, 180), 0) << "SELECT LEVEL title";
    // Back with the mouse.
    click(131 + 20, 659 + 20);
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
    EXPECT_TRUE(menu_button_groups->visible);
    EXPECT_FALSE(levels_button_groups->visible);
    // And Escape, from the list opened again by the keyboard.
    open_level_list();
    tap(KEY_ESCAPE);
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
    EXPECT_FALSE(_UX_popup_enabled) << "cancel in the list does not also ask to quit";
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
}

TEST_F(Menu, WonLevelsPutTheFirstUnfinishedOnTopAndLockTheRest) {
    write_savegame({5, 6, 7, 8});
    open_level_list();
    ASSERT_GE(lp->level_count, 6) << "the test needs a pack of six levels or more";
    EXPECT_EQ(menu_level_offset, 4);
    EXPECT_EQ(menu_loaded_finished_levels_count, 4);
    EXPECT_EQ(menu_loaded_total_levels_count, lp->level_count);
    std::vector<std::size_t> shown = shown_rows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 4u);
    EXPECT_EQ(level_row(4).position.y, 0);
    EXPECT_TRUE(cursor_at(TOP_ROW_PLAY));
    EXPECT_EQ(level_row(4).buttons[0].status, BUTTON_STATUS_HOVER);
    // The counter, 004 / total, is drawn in the list's green.
    EXPECT_GT(count_colour(INTERFACE_GREEN, 592, 687, 1000, 760), 0);

    struct RowCase {
        std::size_t row;
        bool unlocked;
        const char *subtitle;
    };
    const RowCase rows[] = {
        {0, true, "M: 005"}, {3, true, "M: 008"}, {4, true, "M: 000"}, {5, false, "M: 000"}};
    for (const RowCase &c : rows) {
        SCOPED_TRACE(c.row);
        const ButtonGroup &row = level_row(c.row);
        EXPECT_STREQ(row.title, c.unlocked ? lp->entries[c.row].name : "??????");
        EXPECT_STREQ(row.subtitle, c.subtitle);
        EXPECT_EQ(row.buttons[0].status == BUTTON_STATUS_HIDDEN, !c.unlocked);
    }
    // A locked row on top cannot be started.
    tap(KEY_DOWN);
    ASSERT_EQ(shown_rows().front(), 5u);
    tap(KEY_ENTER);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(game_status_new, GAME_STATUS_MENU);
}

// The small seal of marks.png (7 x 7 in the top-left of its cell, x 128)
// drawn three times its size at (x, y) in the last frame.
bool seal_shown(int x, int y) {
    Image seal = LoadImage(pvtest::source_path("assets/marks.png").c_str());
    Image frame = RLT_GetFrameImage();
    const Color *src = static_cast<const Color *>(seal.data);
    const Color *dst = static_cast<const Color *>(frame.data);
    bool shown = true;
    for (int j = 0; j < 7; j++)
        for (int i = 0; i < 7; i++) {
            const Color want = src[j * seal.width + 128 + i];
            if (want.a != 255) continue;
            const Color got = dst[(y + 3 * j + 1) * frame.width + x + 3 * i + 1];
            shown &= got.r == want.r && got.g == want.g && got.b == want.b;
        }
    UnloadImage(frame);
    UnloadImage(seal);
    return shown;
}

// A level won in no more moves than its vault record carries the record's
// seal on its row, right of the level's number.
TEST_F(Menu, LevelsWonAtTheirVaultRecordShowItsSealOnTheirRow) {
    const std::vector<pvtest::ShippedLevel> shipped = pvtest::shipped_levels();
    ASSERT_GE(shipped.size(), 4u);
    const auto optimal = [&](int i) {
        return static_cast<std::uint32_t>(shipped[i].level.optimal);
    };
    write_savegame({optimal(0), optimal(1) + 1, optimal(2)});
    open_level_list();
    const bool marked[] = {true, false, true, false};
    for (int row = 0; row < 4; row++)
        EXPECT_EQ(level_row(row).record_mark, marked[row]) << "row " << row;
    // The first unfinished level is on top; up brings the rows before it.
    const int x = static_cast<int>(MENU_LIST_POSITION.x) + 87;
    const int y = static_cast<int>(MENU_LIST_POSITION.y) + 63;
    EXPECT_FALSE(seal_shown(x, y)) << "row 3";
    for (int row : {2, 1, 0}) {
        tap(KEY_UP);
        ASSERT_EQ(shown_rows().front(), static_cast<std::size_t>(row));
        EXPECT_EQ(seal_shown(x, y), marked[row]) << "row " << row;
    }
}

TEST_F(Menu, KeyboardAndPadWrapTheLevelListBothWays) {
    open_level_list();
    const std::size_t last = levels_button_groups_len - 1;
    ASSERT_EQ(menu_level_offset, 0);
    tap(KEY_UP);
    EXPECT_EQ(menu_level_offset, last);
    EXPECT_EQ(shown_rows(), std::vector<std::size_t>{last}) << "a page of the last level alone";
    EXPECT_TRUE(cursor_at(TOP_ROW_PLAY));
    tap(KEY_DOWN);
    EXPECT_EQ(menu_level_offset, 0);
    EXPECT_EQ(shown_rows().front(), 0u);
    pad(GAMEPAD_BUTTON_LEFT_FACE_UP);
    EXPECT_EQ(menu_level_offset, last);
    pad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    EXPECT_EQ(menu_level_offset, 0);
    // The list's own Down button scrolls without wrapping.
    click(1362 + 5, 690 + 5);
    EXPECT_EQ(menu_level_offset, 1);
}

TEST_F(Menu, FourDownsOnTheTitleReturnToPlay) {
    const int expected[] = {1, 2, 3, 0};
    for (int index : expected) {
        tap(KEY_DOWN);
        EXPECT_EQ(_menu_cursor_index, index);
        EXPECT_EQ(title_button(index).status, BUTTON_STATUS_HOVER);
    }
    EXPECT_TRUE(cursor_at(TITLE_PLAY));
    tap(KEY_UP);
    EXPECT_EQ(_menu_cursor_index, 3) << "up from Play wraps to Exit";
}

TEST_F(Menu, QuitQuestionNoKeepsRunningAndYesEndsTheLoop) {
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, M_TEXT_QUIT);
    tap(KEY_RIGHT);
    tap(KEY_ENTER);
    EXPECT_FALSE(_UX_popup_enabled);
    EXPECT_FALSE(close_game);
    for (int i = 0; i < 10; i++)
        ASSERT_TRUE(frame());
    // The Exit button asks the same question; Yes ends the loop.
    click(163 + 10, 389 + 276 + 10);
    ASSERT_TRUE(_UX_popup_enabled);
    tap(KEY_ENTER);
    EXPECT_TRUE(close_game);
    EXPECT_FALSE(frame());
}

TEST_F(Menu, LinksOpenPagesOnlyOnTheAboutPage) {
    const int before = RLT_GetOpenURLCount();
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_HELP);
    // A click on either link area turns the help page and opens nothing.
    click(700, 440);
    EXPECT_EQ(menu_help_text_index, 1);
    click(700, 680);
    EXPECT_EQ(menu_help_text_index, 2);
    EXPECT_EQ(RLT_GetOpenURLCount(), before);
    tap(KEY_ESCAPE);
    ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);
    // Back on the title the focus is on Help again; About is one down.
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_ABOUT);
    click(700, 440);
    EXPECT_EQ(RLT_GetOpenURLCount(), before + 1);
    click(700, 680);
    EXPECT_EQ(RLT_GetOpenURLCount(), before + 2);
    click(400, 300); // outside both
    EXPECT_EQ(RLT_GetOpenURLCount(), before + 2);
}

TEST_F(Menu, HelpPagesAreDrawnFromTheirThirdOfTheStrip) {
    Image strip = LoadImage("assets/help_texts.png");
    ASSERT_EQ(strip.width, 939);
    const Color *src = static_cast<const Color *>(strip.data);
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_HELP);
    for (int page = 0; page < 3; page++) {
        SCOPED_TRACE(page);
        ASSERT_EQ(menu_help_text_index, page);
        Image img = RLT_GetFrameImage();
        const Color *px = static_cast<const Color *>(img.data);
        int mismatches = 0;
        for (int y = 0; y < 253; y += 7)
            for (int x = 0; x < 313; x += 5) {
                Color want = src[y * 939 + 313 * page + x];
                Color got = px[(57 + 3 * y + 1) * img.width + 489 + 3 * x + 1];
                mismatches += want.r != got.r || want.g != got.g || want.b != got.b;
            }
        UnloadImage(img);
        EXPECT_EQ(mismatches, 0);
        tap(KEY_RIGHT);
    }
    EXPECT_EQ(menu_help_text_index, 2) << "right stops at the last page";
    tap(KEY_LEFT);
    EXPECT_EQ(menu_help_text_index, 1);
    UnloadImage(strip);
}

// A savegame of another version of the pack is refused with a popup; the list
// opens all the same, with no progress.
TEST_F(Menu, RefusedSavegameShowsItsPopupAndTheListOpens) {
    ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
    for (std::size_t i = 0; i < lp->level_count; i++)
        lp->entries[i].par = 9;
    lp->checksum ^= 1;
    ASSERT_TRUE(SV_write(lp));
    LP_end_levelpack();
    tap(KEY_ENTER);
    EXPECT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, M_TEXT_SAVE_ERROR);
    tap(KEY_ENTER);
    EXPECT_FALSE(_UX_popup_enabled) << "Enter answers the message";
    frame();
    EXPECT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    EXPECT_EQ(menu_loaded_finished_levels_count, 0);
    EXPECT_EQ(level_row(1).buttons[0].status, BUTTON_STATUS_HIDDEN);
    EXPECT_NE(level_row(0).buttons[0].status, BUTTON_STATUS_HIDDEN);
}

// A pack with no levels is a pack that did not load: nothing to list.
TEST_F(Menu, EmptyPackCountsAsAFailedLoad) {
    Levelpack empty = {};
    empty.name = const_cast<char *>("Empty");
    empty.author = const_cast<char *>("Nobody");
    std::uint8_t *bytes = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(LP_serialize(&empty, &bytes, &length));
    pvtest::write_file("data/levels.lvp",
                       std::string(reinterpret_cast<const char *>(bytes), length));
    LP_expected_checksum = static_cast<std::uint32_t>(bytes[length - 4]) |
                           static_cast<std::uint32_t>(bytes[length - 3]) << 8 |
                           static_cast<std::uint32_t>(bytes[length - 2]) << 16 |
                           static_cast<std::uint32_t>(bytes[length - 1]) << 24;
    std::free(bytes);
    tap(KEY_ENTER);
    EXPECT_EQ(levelpacks_preview_len, 1) << "the catalogue takes it";
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, M_TEXT_LEVELS_ERROR);
    EXPECT_EQ(lp, nullptr);
}

struct EditorKeyCase {
    const char *name;
    bool pad;
    int code;
};

// The spare navigation action on the title opens the edit-levelpack list,
// whose row asks for the editor with the pack loaded.
TEST_F(Menu, EditorActionOpensTheEditLevelpackList) {
    const EditorKeyCase cases[] = {{"key E", false, KEY_E},
                                   {"top face button", true, GAMEPAD_BUTTON_RIGHT_FACE_UP}};
    for (const EditorKeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pad)
            pad(c.code);
        else
            tap(c.code);
        ASSERT_EQ(menu_current_mode, MENU_MODE_EDIT_LEVELPACK);
        ASSERT_NE(levelpacks_preview_button_groups, nullptr);
        EXPECT_EQ(levelpacks_preview_len, 1);
        const ButtonGroup &row =
            levelpacks_preview_button_groups->children[MENU_LIST_GROUP_ROWS].children[0];
        EXPECT_STREQ(row.title, "Plumvault");
        EXPECT_GT(count_colour(INTERFACE_GREEN, 164, 68, 900, 180), 0) << "EDIT LEVELPACK";
        tap(KEY_ESCAPE);
        ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);
    }
    tap(KEY_E);
    driver().input.click(1012 + 233 + 5, 76 + 60 + 5);
    EXPECT_TRUE(run_until([] { return game_status_new == GAME_STATUS_EDITOR; }, 10));
    EXPECT_NE(lp, nullptr);
}

} // namespace
} // namespace pvgame
