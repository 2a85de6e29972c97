// Shipped levels played to their end through the running level screen with
// injected keyboard and gamepad input, the quit question, the HUD buttons and
// the carried keycard.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "level_screen_fixture.h"
#include "level_view/level_assets.h"
#include "level_view/level_hud.h"
#include "play/level_buttons.h"
#include "play/level_play.h"
#include "play/solid.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_popup.h"

namespace lvfx {
namespace {

constexpr const char *DIGITS = "assets/digits.png";
constexpr const char *SPRITES = "assets/sprites.png";
constexpr Color BLUE_VERDICT{0, 0, 126, 255};
constexpr Rectangle VERDICT_AREA{558.0f, 289.0f, 450.0f, 100.0f};

// The digits of the overlay's total, read back by matching each slot
// against the ten digit frames; -1 when a slot matches none.
int overlay_total(const Shot &shot) {
    int value = 0;
    for (float x : L_OVERLAY_TOTAL_X) {
        int found = -1;
        for (int d = 0; d < 10 && found < 0; d++)
            if (shot.shows(DIGITS, digit(d), {x, L_OVERLAY_TOTAL_Y})) found = d;
        if (found < 0) return -1;
        value = value * 10 + found;
    }
    return value;
}

struct Device {
    const char *name;
    bool gamepad;
};

class PlayThrough : public LevelScreen, public testing::WithParamInterface<Device> {
  protected:
    void push(char move, bool down) {
        const bool left = move == 'L';
        if (GetParam().gamepad)
            RLT_PushGamepadButton(
                left ? GAMEPAD_BUTTON_LEFT_FACE_LEFT : GAMEPAD_BUTTON_LEFT_FACE_RIGHT, down);
        else
            RLT_PushKey(left ? KEY_LEFT : KEY_RIGHT, down);
    }
    // One step of the recorded solution: held until the move counts, then
    // let go and waited out.
    void step(char move) {
        const std::uint32_t before = l->moves;
        push(move, true);
        for (int n = 0; l->moves == before; n++) {
            ASSERT_LT(n, 120) << "the step " << move << " never starts";
            frame();
        }
        push(move, false);
        for (int n = 0; solid_something_no_idle(); n++) {
            ASSERT_LT(n, 240) << "the step " << move << " never ends";
            frame();
        }
    }
};

// The level texts the shipped pack is built from, parsed.
std::vector<LevelText> shipped_texts() {
    std::vector<LevelText> texts;
    for (const pvtest::ShippedLevel &s : pvtest::shipped_levels()) {
        EXPECT_TRUE(s.parsed) << s.file;
        texts.push_back(s.level);
    }
    return texts;
}

// The first level of the shipped pack won by walking alone, played to its
// exit with its recorded solution, one step at a time.
TEST_P(PlayThrough, AShippedLevelIsPlayedToItsEndAndTheNextOneStarts) {
    if (GetParam().gamepad) RLT_SetGamepadConnected(true);
    load_shipped_pack();
    const std::vector<LevelText> texts = shipped_texts();
    int index = -1;
    const LevelText *level = nullptr;
    for (int i = 0; i < lp->level_count && index < 0; i++) {
        const LevelpackEntry &entry = lp->entries[i];
        for (const LevelText &text : texts) {
            if (text.raw.size() != entry.raw_len ||
                !std::equal(text.raw.begin(), text.raw.end(), entry.raw_data))
                continue;
            if (!text.solution.empty() &&
                text.solution.find_first_not_of("LR") == std::string::npos) {
                index = i;
                level = &text;
            }
            break;
        }
    }
    ASSERT_GE(index, 0) << "no shipped level is won by walking alone";
    ASSERT_LT(index + 1, lp->level_count) << "no level follows it";
    ASSERT_EQ(static_cast<int>(level->solution.size()), level->optimal);

    enter_level(index);
    // Nothing is read off the screen while walking or waiting: those frames are
    // run without drawing, which is most of this test's time.
    RLT_SetDrawingSkipped(true);
    for (char move : level->solution) {
        ASSERT_FALSE(L_play.goal_reached) << "the exit is reached early";
        ASSERT_NO_FATAL_FAILURE(step(move));
    }
    for (int n = 0; !L_play.goal_reached; n++) {
        ASSERT_LT(n, 600) << "the exit is never reached";
        frame();
    }
    const std::uint32_t moves = l->moves;
    EXPECT_EQ(moves, level->solution.size());
    EXPECT_EQ(lp->entries[index].par, moves);
    EXPECT_EQ(goal_reached_total_par_display, moves);
    RLT_SetDrawingSkipped(false);

    // The count climbs one a frame from the total without this level, with no verdict.
    int last = -1;
    int steps = 0;
    for (int n = 0; goal_reached_par_display < goal_reached_total_par_display; n++) {
        ASSERT_LT(n, 100) << "the count never ends";
        frame();
        Shot shot;
        const int shown = overlay_total(shot);
        EXPECT_EQ(shown, static_cast<int>(goal_reached_par_display));
        if (shown != last) steps++;
        last = shown;
        if (goal_reached_par_display < goal_reached_total_par_display) {
            EXPECT_EQ(shot.count(VERDICT_AREA, BLUE_VERDICT), 0);
        }
    }
    EXPECT_GE(steps, static_cast<int>(moves) - 1);
    frame();
    {
        Shot shot;
        EXPECT_EQ(overlay_total(shot), static_cast<int>(moves));
        EXPECT_GT(shot.count(VERDICT_AREA, BLUE_VERDICT), 300); // "WELL PLAYED!", first win
    }

    // 5.5 seconds after the count the screen re-enters itself with the next level.
    RLT_SetDrawingSkipped(true);
    int waited = 0;
    while (lp->current_level == index) {
        ASSERT_LT(waited++, 400) << "the next level never starts";
        frame();
    }
    EXPECT_GE(waited, 5 * 60);
    RLT_SetDrawingSkipped(false);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->id, index + 1);
    EXPECT_STREQ(l->name, lp->entries[index + 1].name);
    EXPECT_FALSE(L_play.goal_reached);
    EXPECT_EQ(l->moves, 0u);
    EXPECT_NE(L_button_group, nullptr);
    Shot shot;
    EXPECT_TRUE(shot.shows(DIGITS, digit(0), {L_HUD_MOVES_X[3], L_HUD_MOVES_Y}));
}

INSTANTIATE_TEST_SUITE_P(Input, PlayThrough,
                         testing::Values(Device{"keyboard", false}, Device{"gamepad", true}),
                         [](const testing::TestParamInfo<Device> &info) {
                             return std::string(info.param.name);
                         });

class LevelControls : public LevelScreen {
  protected:
    // Input pushed now is seen from the frame after the next: a key pressed,
    // let go, and the frame that sees it let go.
    void tap(int key) {
        RLT_PushKey(key, true);
        frame();
        RLT_PushKey(key, false);
        frames(2);
    }
    void click(Vector2 at) {
        // The first reading of the mouse is never a movement: move twice.
        RLT_PushMouseMove(at.x - 1, at.y - 1);
        frame();
        RLT_PushMouseMove(at.x, at.y);
        frame();
        RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
        frame();
        RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
        frame();
        frame();
    }
    void walk_right_once() {
        RLT_PushKey(KEY_RIGHT, true);
        for (int n = 0; l->moves == 0; n++) {
            ASSERT_LT(n, 120);
            frame();
        }
        RLT_PushKey(KEY_RIGHT, false);
        for (int n = 0; solid_something_no_idle(); n++) {
            ASSERT_LT(n, 120);
            frame();
        }
    }
};

TEST_F(LevelControls, BackAsksBeforeQuittingAndTheLevelStandsStillMeanwhile) {
    load_shipped_pack();
    enter_level(0);
    frames(30);
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Are you sure you want to quit?");
    const float x = l->solids[0].position.x;
    RLT_PushKey(KEY_D, true); // nothing reaches the level while the question is open
    RLT_PushKey(KEY_RIGHT, true);
    frames(30);
    RLT_PushKey(KEY_RIGHT, false);
    RLT_PushKey(KEY_D, false);
    frame();
    EXPECT_EQ(l->solids[0].position.x, x);
    EXPECT_EQ(l->moves, 0u);
    // Right moves the focus to "No" (the press above already did; once more wraps).
    EXPECT_EQ(_UX_popup_cursor_index, 1);
    tap(KEY_ENTER);
    EXPECT_FALSE(_UX_popup_enabled);
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
    // Asked again, "Exit" leaves for the menu and unloads the level.
    tap(KEY_ESCAPE);
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_EQ(_UX_popup_cursor_index, 0);
    tap(KEY_ENTER);
    EXPECT_FALSE(_UX_popup_enabled);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(L_spr_texture.id, 0u);
    EXPECT_EQ(L_button_group, nullptr);
}

TEST_F(LevelControls, TheResetAndQuitButtonsAnswerTheMouse) {
    load_shipped_pack();
    enter_level(0);
    frames(30);
    walk_right_once();
    ASSERT_EQ(l->moves, 1u);
    click({L_HUD_BUTTONS_POS.x + 100, L_HUD_BUTTONS_POS.y + 36}); // Reset
    EXPECT_EQ(l->moves, 0u);
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
    EXPECT_FALSE(_UX_popup_enabled);
    click({L_HUD_BUTTONS_POS.x + 216 + 100, L_HUD_BUTTONS_POS.y + 36}); // Quit
    EXPECT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, "Are you sure you want to quit?");
    tap(KEY_ESCAPE); // cancel answers "No"
    EXPECT_FALSE(_UX_popup_enabled);
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
    // The popup's own buttons answer the mouse too: "No", then "Exit".
    click({L_HUD_BUTTONS_POS.x + 216 + 100, L_HUD_BUTTONS_POS.y + 36});
    ASSERT_TRUE(_UX_popup_enabled);
    click({860 + 100, 394 + 36});
    EXPECT_FALSE(_UX_popup_enabled);
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
    click({L_HUD_BUTTONS_POS.x + 216 + 100, L_HUD_BUTTONS_POS.y + 36});
    ASSERT_TRUE(_UX_popup_enabled);
    click({460 + 100, 394 + 36});
    EXPECT_FALSE(_UX_popup_enabled);
    frame();
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
}

// Fourteen steps right: off the ledge and on to the exit.
TEST_F(LevelControls, ResetAndQuitDoNothingOnceTheGoalIsReached) {
    load_pack({room({{6, "######.............#"}}, "player 5 2\nexit 13 16\n")});
    enter_level(0);
    RLT_PushKey(KEY_RIGHT, true);
    for (int n = 0; !L_play.goal_reached; n++) {
        ASSERT_LT(n, 600);
        frame();
    }
    RLT_PushKey(KEY_RIGHT, false);
    tap(KEY_R);
    tap(KEY_ESCAPE);
    EXPECT_FALSE(_UX_popup_enabled) << "Escape asked to quit after the goal";
    click({L_HUD_BUTTONS_POS.x + 100, L_HUD_BUTTONS_POS.y + 36});       // Reset
    click({L_HUD_BUTTONS_POS.x + 216 + 100, L_HUD_BUTTONS_POS.y + 36}); // Quit
    EXPECT_FALSE(_UX_popup_enabled) << "the Quit button asked to quit after the goal";
    EXPECT_TRUE(L_play.goal_reached);
    EXPECT_EQ(l->moves, 14u);
}

// The keycard lies six steps to the left.
TEST_F(LevelControls, TheCarriedKeycardShowsFromThePickUpUntilTheRestart) {
    std::vector<std::pair<int, const char *>> gate;
    for (int row = 1; row <= 13; row++)
        gate.emplace_back(row, "#..............K...#");
    load_pack({room(gate, "player 13 9\nkeycard 13 3\nreader 13 12\nexit 13 17\n")});
    enter_level(0);
    const Vector2 icon{L_HUD_KEYCARD.x, L_HUD_KEYCARD.y};
    RLT_PushKey(KEY_LEFT, true);
    for (int n = 0; !L_play.keycard_in_inventory; n++) {
        ASSERT_LT(n, 600) << "the keycard is never picked up";
        Shot before;
        EXPECT_FALSE(before.shows(SPRITES, sprite(0, 20), icon)) << "frame " << n;
        frame();
    }
    RLT_PushKey(KEY_LEFT, false);
    {
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 20), icon));
    }
    frames(10);
    {
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 20), icon));
    }
    tap(KEY_R);
    EXPECT_FALSE(L_play.keycard_in_inventory);
    Shot shot;
    EXPECT_FALSE(shot.shows(SPRITES, sprite(0, 20), icon));
    EXPECT_TRUE(shot.shows_background({icon.x, icon.y, 48.0f, 48.0f}));
}

} // namespace
} // namespace lvfx
