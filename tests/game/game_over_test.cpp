// From the level list into a level and back, and from the last level won to
// the game-over screen and the title, through the real frame loop.
#include <cstdint>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "game_fixture.h"
#include "game_over/game_over.h"
#include "menu/menu.h"
#include "menu_fixture.h"
#include "play/level_play.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"
#include "ui/ux_popup.h"

namespace pvgame {
namespace {

class Play : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        levels = read_solutions();
        ASSERT_GE(levels.size(), 3u);
    }
    void open_level_list() {
        ASSERT_TRUE(start());
        ASSERT_TRUE(frame());
        tap(KEY_ENTER);
        ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    }
    // Play on the title after a message: the keys bring the focus back to Play.
    void open_level_list_again() {
        tap(KEY_DOWN);
        tap(KEY_UP);
        tap(KEY_ENTER);
        ASSERT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    }
    static ButtonGroup &level_row(std::size_t i) {
        return levels_button_groups->children[MENU_LIST_GROUP_ROWS].children[i];
    }
    std::vector<LevelSolution> levels;
};

TEST_F(Play, BackFromALevelPutsItOnTopWithTheFocusOnItsPlay) {
    write_savegame({3, 3});
    open_level_list();
    ASSERT_EQ(menu_level_offset, 2);
    tap(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return game_status == GAME_STATUS_LEVEL; }, 5));
    EXPECT_EQ(lp->current_level, 2);
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled) << "the level asks before quitting";
    tap(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return game_status == GAME_STATUS_MENU; }, 5));
    frame();
    EXPECT_EQ(menu_current_mode, MENU_MODE_SELECT_LEVEL);
    EXPECT_EQ(menu_level_offset, 2);
    EXPECT_TRUE(level_row(2).visible);
    EXPECT_EQ(level_row(2).position.y, 0);
    EXPECT_FALSE(level_row(1).visible);
    EXPECT_EQ(UX_cursor_pos.x, 1245);
    EXPECT_EQ(UX_cursor_pos.y, 136);
    EXPECT_EQ(level_row(2).buttons[0].status, BUTTON_STATUS_HOVER);
    // The same level again from there.
    tap(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return game_status == GAME_STATUS_LEVEL; }, 5));
    EXPECT_EQ(lp->current_level, 2);
}

// Pixels of the prompt's colour where "Press any key" is written.
int prompt_pixels() {
    Image img = RLT_GetFrameImage();
    const Color *px = static_cast<const Color *>(img.data);
    int n = 0;
    for (int y = 436; y < 520; y++)
        for (int x = 1023; x < GAME_WINDOW_WIDTH; x++) {
            const Color &p = px[y * img.width + x];
            n += p.r == 0 && p.g == 0 && p.b == 126;
        }
    UnloadImage(img);
    return n;
}

// Pars summing to 1500, the last level's already better than its solution:
// steps of 15, the first after 0.05 s, then one a frame; then the prompt
// blinks every half second and the first key after the count leaves.
TEST_F(Play, LastLevelWonLeadsToGameOverWhoseCountAndBlinkKeepTime) {
    const std::size_t n = levels.size();
    std::vector<std::uint32_t> pars(n, 1);
    pars[0] = 1500 - static_cast<std::uint32_t>(n - 1);
    ASSERT_GT(levels[n - 1].steps(), 1u);
    write_savegame(pars);
    open_level_list();
    ASSERT_EQ(menu_level_offset, n - 1) << "all won: the last level on top";
    tap(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return game_status == GAME_STATUS_LEVEL; }, 5));
    // The level's pictures are another test's; its frames here only cost time.
    RLT_SetDrawingSkipped(true);
    driver().player.start(levels[n - 1].moves);
    ASSERT_TRUE(run_until([] { return L_play.goal_reached; }, 20000));
    EXPECT_TRUE(driver().player.blocked().empty());
    ASSERT_TRUE(run_until([] { return game_status_new == GAME_STATUS_GAME_OVER; }, 3000));
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL) << "asked for, not entered yet";

    RLT_SetDrawingSkipped(false);
    // 1/64 s is exact in binary, so the timings below fall on whole frames.
    RLT_SetFixedFrameTime(1.0f / 64.0f);
    for (int k = 1; k <= 103; k++) {
        if (k == 50) driver().input.tap_key(KEY_SPACE); // ignored during the count
        ASSERT_TRUE(frame());
        ASSERT_EQ(game_status, GAME_STATUS_GAME_OVER);
        const std::uint32_t expected = k < 4 ? 0 : 15u * static_cast<std::uint32_t>(k - 3);
        ASSERT_EQ(GO_current_par_display, expected) << "frame " << k;
        if (k < 103) {
            ASSERT_EQ(prompt_pixels(), 0) << "frame " << k;
        }
    }
    EXPECT_EQ(GO_total_par, 1500u);
    EXPECT_EQ(GO_increment_par, 15u);
    EXPECT_GT(prompt_pixels(), 0) << "the prompt shows once the count is done";
    // Half a second is 32 frames: hidden from frame 135, shown again from 167.
    for (int k = 104; k <= 167; k++) {
        ASSERT_TRUE(frame());
        const bool visible = k < 135 || k >= 167;
        ASSERT_EQ(prompt_pixels() > 0, visible) << "frame " << k;
    }
    EXPECT_EQ(game_status_new, GAME_STATUS_GAME_OVER) << "the key during the count did nothing";
    tap(KEY_SPACE);
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(menu_current_mode, MENU_MODE_TITLE);
}

// Green ink of font2 in a window rectangle of the last frame.
int green_ink(int x0, int y0, int w, int h) {
    Image img = RLT_GetFrameImage();
    const Color *px = static_cast<const Color *>(img.data);
    int n = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const Color &p = px[y * img.width + x];
            n += p.r == INTERFACE_GREEN.r && p.g == INTERFACE_GREEN.g && p.b == INTERFACE_GREEN.b;
        }
    UnloadImage(img);
    return n;
}

// Two levels won at their vault record and one above it: "RECORDS 2 / N"
// beside the record's seal. The line is read back against the same text
// drawn alone.
TEST_F(Play, GameOverCountsTheLevelsWonAtTheirVaultRecord) {
    const std::vector<pvtest::ShippedLevel> shipped = pvtest::shipped_levels();
    const auto optimal = [&](int i) {
        return static_cast<std::uint32_t>(shipped[i].level.optimal);
    };
    write_savegame({optimal(0), optimal(1) + 1, optimal(2)});
    open_level_list();
    game_status_new = GAME_STATUS_GAME_OVER;
    ASSERT_TRUE(frame());
    ASSERT_EQ(game_status, GAME_STATUS_GAME_OVER);
    EXPECT_EQ(GO_records, 2);
    const int shown = green_ink(759, 597, 260, 40);
    const std::string text = "RECORDS 2 / " + std::to_string(lp->level_count);
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(font2, text.c_str(), Vector2{762, 600}, 31, 0, INTERFACE_GREEN);
    EndDrawing();
    EXPECT_EQ(shown, green_ink(759, 597, 260, 40));
    EXPECT_GT(shown, 200);
    ASSERT_TRUE(frame());
    // The seal: the first mark of marks.png, three times its size at (702, 591).
    Image seal = LoadImage(pvtest::source_path("assets/marks.png").c_str());
    Image frame_image = RLT_GetFrameImage();
    const Color *src = static_cast<const Color *>(seal.data);
    const Color *dst = static_cast<const Color *>(frame_image.data);
    int opaque = 0, matching = 0;
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 16; i++) {
            const Color want = src[j * seal.width + i];
            if (want.a != 255) continue;
            opaque++;
            const Color got = dst[(591 + 3 * j + 1) * frame_image.width + 702 + 3 * i + 1];
            matching += got.r == want.r && got.g == want.g && got.b == want.b;
        }
    UnloadImage(frame_image);
    UnloadImage(seal);
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(matching, opaque);
}

struct FailedEntryCase {
    const char *name;
    bool load_pack;
    bool bad_digits;
    const char *message;
};

// The game-over screen without a pack, or with a picture of the wrong size,
// does not start: the menu comes back with the frame loop's message, and no
// picture of the screen stays loaded.
TEST_F(Play, GameOverThatCannotStartReturnsToTheMenu) {
    const FailedEntryCase cases[] = {
        {"no pack", false, false, "Unexpected error"},
        {"digits of another size", true, true,
         "Error while loading endgame\nassets.Did you modify the /assets\nfolder?"},
    };
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame());
    for (const FailedEntryCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.load_pack) open_level_list_again();
        if (c.bad_digits)
            pvtest::write_file("assets/digits.png", pvtest::read_file("assets/sound.png"));
        ASSERT_EQ(lp != nullptr, c.load_pack);
        game_status_new = GAME_STATUS_GAME_OVER;
        ASSERT_TRUE(frame());
        EXPECT_EQ(game_status, GAME_STATUS_NONE);
        ASSERT_TRUE(frame());
        EXPECT_EQ(game_status, GAME_STATUS_MENU);
        ASSERT_TRUE(_UX_popup_enabled);
        EXPECT_STREQ(_UX_popup_buffer, c.message);
        EXPECT_EQ(GO_background_game_over_texture.id, 0u);
        EXPECT_EQ(GO_digits_texture.id, 0u);
        tap(KEY_ENTER);
        ASSERT_FALSE(_UX_popup_enabled);
    }
}

// The game-over screen entered straight from the level list of a pack of
// the tests' own, with these best counts, at 64 frames a second.
class GameOver : public MenuScreen {
  protected:
    void enter(const std::vector<std::uint32_t> &pars) {
        use_pack({level_raw(player_room(3)), level_raw(player_room(5))});
        write_savegame(pars);
        open_level_list();
        // 1/64 s is exact in binary, so the timings fall on whole frames.
        RLT_SetFixedFrameTime(1.0f / 64.0f);
        game_status_new = GAME_STATUS_GAME_OVER;
        ASSERT_TRUE(frame());
        ASSERT_EQ(game_status, GAME_STATUS_GAME_OVER);
    }
};

TEST_F(GameOver, NothingToCountShowsThePromptFromTheFirstFrame) {
    enter({0, 0});
    EXPECT_EQ(GO_total_par, 0u);
    EXPECT_GT(prompt_pixels(), 0);
    tap(KEY_SPACE);
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
}

// A total of 3 steps by 1: the first step after 5/3 s, then the interval is
// re-armed on whole numbers, 5 / 3 = 1 s.
TEST_F(GameOver, CountRearmsOnWholeSeconds) {
    enter({1, 2});
    ASSERT_EQ(GO_increment_par, 1u);
    RLT_SetDrawingSkipped(true);
    for (int k = 2; k <= 234; k++) {
        ASSERT_TRUE(frame());
        const std::uint32_t expected = k < 107 ? 0 : k < 171 ? 1 : 2;
        ASSERT_EQ(GO_current_par_display, expected) << "frame " << k;
    }
    RLT_SetDrawingSkipped(false);
    EXPECT_EQ(prompt_pixels(), 0) << "no prompt while counting";
    ASSERT_TRUE(frame());
    EXPECT_EQ(GO_current_par_display, 3u) << "frame 235";
    EXPECT_GT(prompt_pixels(), 0);
}

Color glyph_colour(int glyph) {
    return Color{static_cast<unsigned char>(15 + 20 * glyph), 200, 90, 255};
}

struct DigitsCase {
    std::uint32_t first, second;
    int digits[5];
};

// Five digits with leading zeros; a total above 9999 shows 09999 while the
// count still runs to the true total.
TEST_F(GameOver, DigitsShowTheTotalWithLeadingZerosUpTo9999) {
    Image strip = GenImageColor(132, 18, BLACK);
    for (int glyph = 0; glyph < 11; glyph++)
        for (int y = 0; y < 18; y++)
            for (int x = 0; x < 12; x++)
                ImageDrawPixel(&strip, 12 * glyph + x, y, glyph_colour(glyph));
    ExportImage(strip, "assets/digits.png");
    UnloadImage(strip);
    const DigitsCase cases[] = {{200, 7, {0, 0, 2, 0, 7}}, {12000, 345, {0, 9, 9, 9, 9}}};
    for (const DigitsCase &c : cases) {
        SCOPED_TRACE(c.first + c.second);
        enter({c.first, c.second});
        RLT_SetDrawingSkipped(true);
        ASSERT_TRUE(run_until([] { return GO_current_par_display >= GO_total_par; }, 400));
        RLT_SetDrawingSkipped(false);
        frame();
        EXPECT_EQ(GO_current_par_display, c.first + c.second);
        Image img = RLT_GetFrameImage();
        const Color *px = static_cast<const Color *>(img.data);
        for (int slot = 0; slot < 5; slot++) {
            const Color want = glyph_colour(c.digits[slot]);
            int wrong = 0;
            for (int y = 456; y < 456 + 54; y++)
                for (int x = 732 + 45 * slot; x < 732 + 45 * slot + 36; x++) {
                    const Color &p = px[y * img.width + x];
                    wrong += p.r != want.r || p.g != want.g || p.b != want.b;
                }
            EXPECT_EQ(wrong, 0) << "slot " << slot;
        }
        UnloadImage(img);
        tap(KEY_SPACE);
        ASSERT_EQ(game_status, GAME_STATUS_MENU);
        RLT_SetFixedFrameTime(FRAME);
    }
}

} // namespace
} // namespace pvgame
