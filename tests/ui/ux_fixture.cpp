/*
 * Gives each toolkit test a fresh window with a fixed frame time and the UX and popup modules
 * loaded. It also resets the cursor, the previous mouse position, the sound indicator, the popup's
 * input text and both audio switches, and it pushes input events that the next poll takes up.
 */
#include "ux_fixture.h"
#include "app/game.h"

#include "platform/audio.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"

namespace uxfx {

void Toolkit::SetUp() {
    pvtest::copy_shipped_assets();
    RLT_SetFixedFrameTime(kFrameSeconds);
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "toolkit test");
    ASSERT_TRUE(UX_init());
    UX_popup_init();
    UX_cursor_pos = Vector2{0, 0};
    // A mouse already seen, so that the first move in a test counts as one.
    _UX_mouse_pos_prev = Vector2{1, 1};
    _UX_audio_draw_ttl = 0;
    _UX_popup_buffer_input[0] = '\0';
    audio_has_music = true;
    audio_has_fx = true;
}

void Toolkit::TearDown() {
    // The popup is shut before the UX, the reverse of the order in which SetUp starts them.
    UX_popup_quit();
    UX_quit();
    CloseWindow();
    RLT_SetFixedFrameTime(0);
}

void poll() { RLT_PollInput(); }

void mouse_to(Vector2 p) { RLT_PushMouseMove(p.x, p.y); }

void mouse_button(bool down) { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, down); }

void key(int k, bool down) { RLT_PushKey(k, down); }

} // namespace uxfx
