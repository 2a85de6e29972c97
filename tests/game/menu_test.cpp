// The main menu, driven through the real frame loop with injected input.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <cstdint>
#include <vector>

#include "app/game.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "menu/menu.h"
#include "menu_fixture.h"
#include "pv_version.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"
#include "ui/ux_popup.h"

namespace pvgame {
namespace {

using Menu = MenuScreen;

// Fixture levels: level i has its player in column 1 + i.
std::vector<std::vector<std::uint8_t>> rooms(int count) {
    std::vector<std::vector<std::uint8_t>> levels;
    for (int i = 0; i < count; i++)
        levels.push_back(level_raw(player_room(1 + i)));
    return levels;
}

constexpr Vector2 LIST_DOWN = {1362 + 5, 690 + 5};
constexpr Vector2 LIST_UP = {1362 + 5, 75 + 5};
constexpr Vector2 BACK = {131 + 20, 659 + 20};
constexpr Vector2 TITLE_AT = {164, 68};
constexpr float TITLE_SIZE = 100;
constexpr Rectangle TITLE_AREA = {150, 60, 820, 120};
constexpr Vector2 COUNTER_AT = {592, 687};
constexpr float COUNTER_SIZE = 61;
constexpr Rectangle COUNTER_AREA = {580, 680, 380, 75};

TEST_F(Menu, PlayWithOnePackOpensItsLevelListAndBackReturnsToTitle) {
    use_pack(rooms(3));
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
    EXPECT_TRUE(cursor_at(TITLE_PLAY));
    open_level_list();
    EXPECT_EQ(levelpacks_preview_len, 1) << "the pack list was skipped";
    ASSERT_NE(lp, nullptr);
    EXPECT_STREQ(lp->file_name, "levels.lvp");
    EXPECT_EQ(levels_button_groups_len, 3u);
    EXPECT_FALSE(menu_button_groups->visible) << "title buttons are hidden under the list";
    // Back with the mouse.
    click(BACK.x, BACK.y);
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
    use_pack(rooms(8));
    write_savegame({5, 6, 7, 8});
    open_level_list();
    EXPECT_EQ(menu_level_offset, 4);
    EXPECT_EQ(menu_loaded_finished_levels_count, 4);
    EXPECT_EQ(menu_loaded_total_levels_count, 8);
    std::vector<std::size_t> shown = shown_rows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 4u);
    EXPECT_EQ(level_row(4).position.y, 0);
    EXPECT_TRUE(cursor_at(TOP_ROW_PLAY));
    EXPECT_EQ(level_row(4).buttons[0].status, BUTTON_STATUS_HOVER);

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
    use_pack(rooms(7));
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
    click(LIST_DOWN.x, LIST_DOWN.y);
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
    EXPECT_STREQ(_UX_popup_buffer, "Are you sure you want to quit?");
    tap(KEY_RIGHT);
    tap(KEY_ENTER);
    EXPECT_FALSE(_UX_popup_enabled);
    EXPECT_FALSE(close_game);
    for (int i = 0; i < 10; i++)
        ASSERT_TRUE(frame());
    // The Exit button asks the same question; Yes ends the loop.
    click(163 + 10, 389 + 276 + 10);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Are you sure you want to quit?");
    tap(KEY_ENTER);
    EXPECT_TRUE(close_game);
    EXPECT_FALSE(frame());
}

// A stand-in for the desktop's opener that notes each address it is given,
// one a line.
std::string recording_opener() {
    pvtest::write_file("opener.sh",
                       "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    chmod("opener.sh", 0755);
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd)) + "/opener.sh";
}

// The opener runs as a process of its own: wait until it has noted `lines`.
std::string opened(std::size_t lines) {
    for (int i = 0; i < 250; i++) {
        std::string text = pvtest::read_file("opened.txt");
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pvtest::read_file("opened.txt");
}

TEST_F(Menu, LinksOpenTheirPagesOnlyOnTheAboutPage) {
    RLT_SetURLOpener(recording_opener().c_str());
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_HELP);
    // A click on either link area turns the help page and opens nothing.
    const int before = RLT_GetOpenURLCount();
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
    EXPECT_EQ(opened(1), "https://quincelantern.example/\n");
    click(700, 680);
    EXPECT_EQ(opened(2), "https://quincelantern.example/\n"
                         "https://quincelantern.example/plumvault/\n");
    click(400, 300); // outside both
    EXPECT_EQ(RLT_GetOpenURLCount(), before + 2);
}

// The about page's lower left corner carries the running program's version;
// the help page, on the same background, leaves that corner bare.
TEST_F(Menu, AboutPageShowsTheVersionInItsCorner) {
    constexpr int x0 = 100, y0 = 760, x1 = 460, y1 = GAME_WINDOW_HEIGHT;
    // Columns from the first to the last one holding the interface green.
    auto green_columns = [&] {
        Image img = RLT_GetFrameImage();
        const Color *px = static_cast<const Color *>(img.data);
        int first = x1, last = -1;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const Color &p = px[y * img.width + x];
                if (p.r == INTERFACE_GREEN.r && p.g == INTERFACE_GREEN.g &&
                    p.b == INTERFACE_GREEN.b) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        UnloadImage(img);
        return last < first ? 0 : last - first + 1;
    };
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_HELP);
    EXPECT_EQ(green_columns(), 0);
    tap(KEY_ESCAPE);
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_ABOUT);
    const std::string version = std::string("v") + PV_VERSION;
    const float measured = MeasureTextEx(font2, version.c_str(), 25, 0).x;
    // The ink stops short of the advance of the last glyph.
    const int width = green_columns();
    EXPECT_GT(width, measured - 10) << version;
    EXPECT_LE(width, measured) << version;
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

// The footer of the help pages, picture pixels of the page, and where the
// pad's footer is drawn over it.
constexpr int FOOTER_X = 2, FOOTER_Y = 238, FOOTER_W = 309, FOOTER_H = 13;

// How many sampled pixels of the frame's help footer differ from the
// picture (its pixel (x0 + x, y0 + y) for the footer's (x, y)).
int footer_mismatches(const Image &picture, int x0, int y0) {
    const Color *src = static_cast<const Color *>(picture.data);
    Image img = RLT_GetFrameImage();
    const Color *px = static_cast<const Color *>(img.data);
    int mismatches = 0;
    for (int y = 0; y < FOOTER_H; y += 2)
        for (int x = 0; x < FOOTER_W; x += 3) {
            Color want = src[(y0 + y) * picture.width + x0 + x];
            Color got =
                px[(57 + 3 * (FOOTER_Y + y) + 1) * img.width + 489 + 3 * (FOOTER_X + x) + 1];
            mismatches += want.r != got.r || want.g != got.g || want.b != got.b;
        }
    UnloadImage(img);
    return mismatches;
}

// Opened on a pad, the help pages say how to turn them and go back on the
// pad; a key press brings the keys' footer back, and a pad's button the pad's.
TEST_F(Menu, TheHelpFooterFollowsTheDeviceInHand) {
    Image keys = LoadImage("assets/help_texts.png");
    Image pad_footer = LoadImage("assets/help_pad.png");
    ASSERT_EQ(pad_footer.width, FOOTER_W);
    pad(GAMEPAD_BUTTON_LEFT_FACE_DOWN);
    pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    ASSERT_EQ(menu_current_mode, MENU_MODE_HELP);
    EXPECT_EQ(footer_mismatches(pad_footer, 0, 0), 0);
    EXPECT_GT(footer_mismatches(keys, FOOTER_X, FOOTER_Y), 50);
    tap(KEY_RIGHT);
    ASSERT_EQ(menu_help_text_index, 1);
    EXPECT_EQ(footer_mismatches(keys, 313 + FOOTER_X, FOOTER_Y), 0);
    pad(GAMEPAD_BUTTON_LEFT_FACE_RIGHT);
    ASSERT_EQ(menu_help_text_index, 2);
    EXPECT_EQ(footer_mismatches(pad_footer, 0, 0), 0);
    UnloadImage(keys);
    UnloadImage(pad_footer);
}

// Each mode writes its own title; the level list adds the counter of levels
// won in a row out of all.
// A browser that refused the page its store: the title says that progress
// will not be kept, and says nothing while the store keeps what is saved.
TEST_F(Menu, ARefusedStoreIsToldOnTheTitle) {
    constexpr Vector2 NOTICE_AT = {134, 250};
    constexpr Rectangle NOTICE_AREA = {130, 245, 300, 60};
    const char *notice = "PROGRESS WILL NOT BE KEPT\nIN THIS BROWSER";
    frame();
    EXPECT_EQ(count_colour(INTERFACE_GREEN, 130, 245, 430, 305), 0) << "the store keeps saves";
    RLT_SetStoreState(STORE_REFUSED);
    frame();
    EXPECT_TRUE(shows_text(notice, NOTICE_AT, 25, NOTICE_AREA));
    tap(KEY_ENTER);
    EXPECT_EQ(count_colour(INTERFACE_GREEN, 130, 245, 430, 305), 0) << "only on the title";
}

TEST_F(Menu, EachModeDrawsItsTitleAndTheLevelListItsCounter) {
    use_pack(rooms(12));
    write_pack("other.lvp", "Other", rooms(2));
    use_catalogue({"levels.lvp", "other.lvp"});
    write_savegame({5, 6, 7, 0, 9});

    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVELPACK);
    EXPECT_TRUE(shows_text("SELECT LEVELPACK", TITLE_AT, TITLE_SIZE, TITLE_AREA));
    click(TOP_ROW_PLAY.x + 5, TOP_ROW_PLAY.y + 5);
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    EXPECT_TRUE(shows_text("SELECT LEVEL", TITLE_AT, TITLE_SIZE, TITLE_AREA));
    frame();
    EXPECT_TRUE(shows_text("003 / 012", COUNTER_AT, COUNTER_SIZE, COUNTER_AREA))
        << "three won in a row; the fifth does not count";
    tap(KEY_ESCAPE);
    tap(KEY_ESCAPE);
    ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);

    // Left of the page's picture, which holds green of its own.
    constexpr Rectangle PAGE_TITLE_AREA = {150, 60, 330, 120};
    struct PageCase {
        int downs;
        std::uint8_t mode;
        const char *title;
    };
    const PageCase pages[] = {{1, MENU_MODE_HELP, "HELP"}, {2, MENU_MODE_ABOUT, "ABOUT"}};
    for (const PageCase &c : pages) {
        SCOPED_TRACE(c.title);
        for (int i = 0; i < c.downs; i++)
            tap(KEY_DOWN);
        tap(KEY_ENTER);
        ASSERT_EQ(menu_current_mode, c.mode);
        EXPECT_TRUE(shows_text(c.title, TITLE_AT, TITLE_SIZE, PAGE_TITLE_AREA));
        frame();
        tap(KEY_ESCAPE);
        ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);
        for (int i = 0; i < c.downs; i++)
            tap(KEY_UP);
    }
    tap(KEY_E);
    ASSERT_EQ(menu_current_mode, MENU_MODE_EDIT_LEVELPACK);
    EXPECT_TRUE(shows_text("EDIT LEVELPACK", TITLE_AT, TITLE_SIZE, TITLE_AREA));
}

// Leaving the list and choosing the pack again counts its progress afresh.
TEST_F(Menu, SamePackChosenAgainShowsTheSameCounter) {
    use_pack(rooms(6));
    write_savegame({4, 4, 4, 4});
    for (int visit = 0; visit < 2; visit++) {
        SCOPED_TRACE(visit);
        open_level_list();
        EXPECT_EQ(menu_loaded_finished_levels_count, 4);
        EXPECT_TRUE(shows_text("004 / 006", COUNTER_AT, COUNTER_SIZE, COUNTER_AREA));
        tap(KEY_ESCAPE);
        ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);
    }
}

// Several packs: the pack list scrolls by its buttons without wrapping, a
// row opens that pack's levels, and Back from them returns to the packs.
TEST_F(Menu, SeveralPacksScrollChooseAndComeBack) {
    const std::uint32_t sums[] = {write_pack("a.lvp", "Pack A", rooms(2)),
                                  write_pack("b.lvp", "Pack B", rooms(3)),
                                  write_pack("c.lvp", "Pack C", rooms(4))};
    use_catalogue({"a.lvp", "b.lvp", "c.lvp"});
    tap(KEY_ENTER);
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVELPACK);
    ASSERT_EQ(levelpacks_preview_len, 3);
    EXPECT_STREQ(pack_row(1).title, "Pack B");
    EXPECT_STREQ(pack_row(1).subtitle, "Tester");

    struct ScrollCase {
        Vector2 button;
        std::uint8_t offset;
    };
    const ScrollCase scrolls[] = {{LIST_DOWN, 1}, {LIST_DOWN, 2}, {LIST_DOWN, 2},
                                  {LIST_UP, 1},   {LIST_UP, 0},   {LIST_UP, 0}};
    for (const ScrollCase &c : scrolls) {
        click(c.button.x, c.button.y);
        ASSERT_EQ(menu_levelpack_offset, c.offset);
        for (std::size_t i = 0; i < 3; i++) {
            EXPECT_EQ(pack_row(i).visible != 0, i >= c.offset) << "row " << i;
            if (i >= c.offset) {
                EXPECT_EQ(pack_row(i).position.y, ROW_STEP * float(i - c.offset));
            }
        }
    }
    // The second row's Play, one row down the page.
    LP_expected_checksum = sums[1];
    click(TOP_ROW_PLAY.x + 5, TOP_ROW_PLAY.y + ROW_STEP + 5);
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    ASSERT_NE(lp, nullptr);
    EXPECT_STREQ(lp->file_name, "b.lvp");
    EXPECT_EQ(levels_button_groups_len, 3u);

    click(BACK.x, BACK.y);
    EXPECT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVELPACK);
    EXPECT_EQ(levelpacks_preview_len, 3);
    click(TOP_ROW_PLAY.x + 5, TOP_ROW_PLAY.y + ROW_STEP + 5);
    ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    tap(KEY_ESCAPE);
    EXPECT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVELPACK) << "cancel goes back as Back does";
}

// A savegame of another version of the pack is refused with a popup; the list
// opens all the same, with no progress.
TEST_F(Menu, RefusedSavegameShowsItsPopupAndTheListOpens) {
    use_pack(rooms(3));
    ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
    for (std::size_t i = 0; i < lp->level_count; i++)
        lp->entries[i].par = 9;
    lp->checksum ^= 1;
    ASSERT_TRUE(SV_write(lp));
    LP_end_levelpack();
    tap(KEY_ENTER);
    EXPECT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer,
                 "Error while loading existing save\ndata file. A new file will be\ncreated.");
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
    use_pack({});
    tap(KEY_ENTER);
    EXPECT_EQ(levelpacks_preview_len, 1) << "the catalogue takes it";
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Error while loading levels data");
    EXPECT_EQ(lp, nullptr);
}

struct EditorKeyCase {
    const char *name;
    bool pad;
    int code;
};

// The spare navigation action on the title opens the edit-levelpack list,
// whose row asks for the editor with the pack loaded; leaving the editor
// comes back to that list.
TEST_F(Menu, EditorActionOpensTheEditLevelpackListAndTheEditorReturnsThere) {
    use_pack(rooms(2));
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
        EXPECT_STREQ(pack_row(0).title, "Fixture");
        tap(KEY_ESCAPE);
        ASSERT_EQ(menu_current_mode, MENU_MODE_TITLE);
    }
    tap(KEY_E);
    driver().input.click(TOP_ROW_PLAY.x + 5, TOP_ROW_PLAY.y + 5);
    ASSERT_TRUE(run_until([] { return game_status == GAME_STATUS_EDITOR; }, 10));
    EXPECT_NE(lp, nullptr);
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled) << "the editor asks before it is left";
    tap(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return game_status == GAME_STATUS_MENU; }, 5));
    EXPECT_EQ(menu_current_mode, MENU_MODE_EDIT_LEVELPACK);
    ASSERT_NE(levelpacks_preview_button_groups, nullptr);
    EXPECT_TRUE(levelpacks_preview_button_groups->visible);
}

} // namespace
} // namespace pvgame
