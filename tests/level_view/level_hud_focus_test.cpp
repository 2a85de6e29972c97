// The gamepad's action button is also the interface's accept: the HUD's
// buttons must not take it while the player plays.
#include "app/game.h"
#include "data/level.h"
#include "level_screen_fixture.h"
#include "play/level_buttons.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_buttons.h"

namespace lvfx {
namespace {

class HudFocus : public LevelScreen {
  protected:
    void SetUp() override {
        LevelScreen::SetUp();
        RLT_SetGamepadConnected(true);
        load_pack({room({}, "player 13 5\nexit none\n")});
        enter_level(0);
        frames(10);
    }
    void press_pad(int button) {
        RLT_PushGamepadButton(button, true);
        frames(3);
        RLT_PushGamepadButton(button, false);
        frames(3);
    }
};

TEST_F(HudFocus, TheActionButtonNeverPressesAButtonTheMouseLeftFocused) {
    RLT_PushGamepadButton(GAMEPAD_BUTTON_LEFT_FACE_RIGHT, true);
    for (int n = 0; l->moves == 0; n++) {
        ASSERT_LT(n, 120);
        frame();
    }
    RLT_PushGamepadButton(GAMEPAD_BUTTON_LEFT_FACE_RIGHT, false);
    frames(30);
    ASSERT_EQ(l->moves, 1u);
    // The mouse rested on Reset, then the player went on with the gamepad.
    UX_cursor_pos = {L_HUD_BUTTONS_POS.x + 100, L_HUD_BUTTONS_POS.y + 36};
    frame();
    ASSERT_EQ(L_button_group->children[0].buttons[0].id, BUTTON_ID_RESET);
    ASSERT_EQ(L_button_group->children[0].buttons[0].status, BUTTON_STATUS_HOVER);
    press_pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->moves, 1u) << "the action restarted the level";
    EXPECT_EQ(L_button_group->children[0].buttons[0].status, BUTTON_STATUS_NORMAL);
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
}

} // namespace
} // namespace lvfx
