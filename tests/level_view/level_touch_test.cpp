// The level screen on a touch screen: its controls walk, act, undo and ask
// for a hint; they are drawn once a finger touches and hidden by a key or a
// pad's button. Driven through the real frame loop with injected fingers.
#include <cstdint>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "level_screen_fixture.h"
#include "platform/input.h"
#include "play/level_hint.h"
#include "play/level_play.h"
#include "play/level_touch.h"
#include "play/solid.h"
#include "rl_test.h"
#include "ui/ux_assets.h"

namespace lvfx {
namespace {

constexpr int kSettleFrames = 60;

Vector2 centre(std::uint8_t control) {
    const Rectangle &r = L_touch_areas[control];
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class Touch : public LevelScreen {
  protected:
    // The player's column.
    static int col() { return L_position_col(l->solids[0].position); }
    void SetUp() override {
        LevelScreen::SetUp();
        // Three steps right reach the exit.
        load_pack({room({}, "player 13 5\nexit 13 8\n")});
        start_level();
    }
    // The level entered and settled: its first frames take no step.
    void start_level() {
        enter_level(0);
        frames(kSettleFrames);
    }
    // A finger held on a control for `held` frames, then lifted, then
    // frames until play rests.
    void press(std::uint8_t control, int held, int id = 1) {
        const Vector2 at = centre(control);
        RLT_PushTouch(id, true, at.x, at.y);
        frames(held);
        RLT_PushTouch(id, false, at.x, at.y);
        frames(30);
    }
    void key(int k) {
        RLT_PushKey(k, true);
        frames(2);
        RLT_PushKey(k, false);
        frames(30);
    }
    static bool controls_shown(const Shot &shot) {
        for (int c = 0; c < L_TOUCH_COUNT; c++) {
            const Rectangle cell{40.0f * c, 0, 40, 38};
            const Rectangle &area = L_touch_areas[c];
            if (!shot.shows("assets/touch_controls.png", cell, {area.x, area.y})) return false;
        }
        return true;
    }
};

// Three taps on the right arrow win the level in three moves, as three
// presses of the right key do.
TEST_F(Touch, ALevelIsWonByTapsAsByKeys) {
    for (int step = 0; step < 3; step++)
        press(L_TOUCH_RIGHT, 2);
    frames(30);
    EXPECT_TRUE(L_play.goal_reached);
    EXPECT_EQ(l->moves, 3u);
    const std::uint32_t by_touch = l->moves;

    start_level();
    for (int step = 0; step < 3; step++)
        key(KEY_RIGHT);
    frames(30);
    EXPECT_TRUE(L_play.goal_reached);
    EXPECT_EQ(l->moves, by_touch);
}

// Left walks left; undo takes the step back; a finger held on the arrow
// walks on, as a held key does; a finger elsewhere walks nowhere.
TEST_F(Touch, TheControlsAskWhatTheirKeysAsk) {
    const int start = col();
    press(L_TOUCH_LEFT, 2);
    EXPECT_EQ(col(), start - 1);
    EXPECT_EQ(l->moves, 1u);
    press(L_TOUCH_UNDO, 1);
    EXPECT_EQ(col(), start) << "undone";
    EXPECT_EQ(l->moves, 0u);
    press(L_TOUCH_LEFT, 40);
    EXPECT_LE(col(), start - 2) << "held, it walks on";
    const int now = col();
    RLT_PushTouch(1, true, 500, 300); // over the vault: no control
    frames(30);
    RLT_PushTouch(1, false, 500, 300);
    frames(30);
    EXPECT_EQ(col(), now);
}

// The hint control asks for a hint as E does: the search is asked at once.
TEST_F(Touch, TheHintControlAsksForAHint) {
    EXPECT_FALSE(L_hint_busy());
    const Vector2 at = centre(L_TOUCH_HINT);
    RLT_PushTouch(1, true, at.x, at.y);
    frames(2);
    EXPECT_TRUE(L_hint_busy() || L_hint_shown != HINT_NONE);
    RLT_PushTouch(1, false, at.x, at.y);
    frames(2);
}

// Drawn from the first touch, hidden by a key, shown by a touch again and
// hidden by a pad's button; a finger on a control darkens it.
TEST_F(Touch, TheControlsShowOnTouchAndHideOnKeysAndPads) {
    {
        Shot shot;
        EXPECT_FALSE(controls_shown(shot)) << "no touch yet";
    }
    RLT_PushTouch(1, true, 500, 300);
    frames(2);
    {
        Shot shot;
        EXPECT_TRUE(controls_shown(shot));
    }
    RLT_PushTouch(1, false, 500, 300);
    frames(2);
    key(KEY_F);
    {
        Shot shot;
        EXPECT_FALSE(controls_shown(shot)) << "a key hides them";
        EXPECT_TRUE(shot.shows_background(L_touch_areas[L_TOUCH_LEFT]));
    }
    const Vector2 act = centre(L_TOUCH_ACTION);
    RLT_PushTouch(2, true, act.x, act.y);
    frames(2);
    {
        Shot shot;
        // Held: the action key is drawn darker, the others as they are.
        const Rectangle action_cell{80, 0, 40, 38};
        EXPECT_FALSE(
            shot.shows("assets/touch_controls.png", action_cell,
                       {L_touch_areas[L_TOUCH_ACTION].x, L_touch_areas[L_TOUCH_ACTION].y}));
        EXPECT_TRUE(shot.shows("assets/touch_controls.png", Rectangle{0, 0, 40, 38},
                               {L_touch_areas[L_TOUCH_LEFT].x, L_touch_areas[L_TOUCH_LEFT].y}));
    }
    RLT_PushTouch(2, false, act.x, act.y);
    frames(2);
    RLT_SetGamepadConnected(true);
    RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_TRIGGER_1, true);
    frames(2);
    RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_TRIGGER_1, false);
    frames(2);
    {
        Shot shot;
        EXPECT_FALSE(controls_shown(shot)) << "a pad's button hides them";
    }
    RLT_SetGamepadConnected(false);
    frames(1);
}

// Held upright, a touch screen shows the notice instead of the squeezed
// frame, and the level waits; turned back, play goes on. A desktop window
// made tall before any touch keeps its frame.
TEST_F(Touch, UprightATouchScreenShowsTheTurnNotice) {
    RLT_SetWindowSize(400, 800);
    frames(2);
    Image frame = RLT_GetFrameImage();
    Image notice = LoadImage("assets/turn_device.png");
    auto shows_notice = [&notice]() {
        Image img = RLT_GetFrameImage();
        int same = 0, total = 0;
        for (int y = 10; y < GAME_WINDOW_HEIGHT; y += 37)
            for (int x = 10; x < GAME_WINDOW_WIDTH; x += 41) {
                const Color a = static_cast<const Color *>(img.data)[y * img.width + x];
                const Color b =
                    static_cast<const Color *>(notice.data)[(y / 3) * notice.width + x / 3];
                same += a.r == b.r && a.g == b.g && a.b == b.b;
                total++;
            }
        UnloadImage(img);
        return same == total;
    };
    EXPECT_FALSE(shows_notice()) << "no finger yet: a tall desktop window";
    UnloadImage(frame);
    const int start = col();
    const Vector2 at = centre(L_TOUCH_RIGHT);
    RLT_PushTouch(1, true, at.x, at.y);
    frames(20);
    RLT_PushTouch(1, false, at.x, at.y);
    frames(2);
    EXPECT_TRUE(shows_notice());
    EXPECT_EQ(col(), start) << "the level waits under the notice";
    RLT_SetWindowSize(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT);
    frames(2);
    EXPECT_FALSE(shows_notice());
    press(L_TOUCH_RIGHT, 2);
    EXPECT_EQ(col(), start + 1);
    UnloadImage(notice);
}

} // namespace
} // namespace lvfx
