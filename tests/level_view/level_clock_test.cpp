// The master animation's clock runs in the level screen's update, not in its
// drawing: through the real frame loop it must run in every frame, also those
// in which the quit question holds play still.
#include "app/game.h"
#include "level_screen_fixture.h"
#include "play/level_play.h"
#include "play/master_animation.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_popup.h"

namespace lvfx {
namespace {

class LevelClock : public LevelScreen {};

TEST_F(LevelClock, TheAnimationRunsOutWhileTheQuitQuestionIsOpen) {
    // No boxes to wait for: the exit opens, and its animation starts, at once.
    load_pack({room({}, "player 13 2\nexit 13 9\n")});
    enter_level(0);
    frame();
    ASSERT_TRUE(L_draw_master_animation_active_any());
    RLT_PushKey(KEY_ESCAPE, true);
    frame();
    RLT_PushKey(KEY_ESCAPE, false);
    for (int n = 0; !_UX_popup_enabled; n++) {
        ASSERT_LT(n, 3) << "the quit question never opened";
        frame();
    }
    ASSERT_TRUE(L_draw_master_animation_active_any());
    const int left = L_play.master_animation.frames_left;
    int frames_held = 0;
    while (L_draw_master_animation_active_any()) {
        ASSERT_LT(frames_held, 60)
            << "the animation stood still under the popup (" << left << " frames left)";
        frame();
        frames_held++;
    }
    EXPECT_TRUE(_UX_popup_enabled);
}

} // namespace
} // namespace lvfx
