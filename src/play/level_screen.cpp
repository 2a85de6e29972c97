// One frame of the level screen, read from top to bottom: the popup, the
// buttons and keys gathered into requests, the requests carried out in their
// fixed order, then play. Each concern lives in its own file.
#include "play/level_screen.h"

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "play/level_buttons.h"
#include "play/level_goal.h"
#include "play/level_hint.h"
#include "play/level_init.h"
#include "play/level_input.h"
#include "play/level_play.h"
#include "play/level_test_play.h"
#include "play/level_touch.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "play/undo.h"
#include "ui/ux_buttons.h"
#include "ui/ux_popup.h"

bool L_enter(void) {
    if (lp == nullptr || !L_init_level(L_play_index())) {
        // The frame loop goes to the menu: no later play may find the test armed.
        L_test_play_end();
        return false;
    }
    L_buttons_start();
    L_undo_start();
    L_hint_start();
    L_touch_clear();
    return true;
}

void L_leave(void) {
    if (l != nullptr) L_end_level();
    L_buttons_free();
    L_undo_stop();
    L_hint_stop();
    L_test_play_end();
}

// The level loaded afresh from the pack. False when it no longer loads: the
// screen then leaves rather than hold a screen with no level on it.
static bool _L_reset_level(void) {
    audio_fx_play(FX_RESET);
    L_end_level();
    if (!L_init_level(L_play_index())) {
        game_status_new = GAME_STATUS_MENU;
        return false;
    }
    L_undo_start();
    return true;
}

// False when a request ends the frame: the quit question, a reset, an undo
// that was made. An undo or a hint asked while anything moves is dropped,
// not kept.
static bool _L_carry_out(const LevelRequests &asked) {
    if (asked.quit_question) {
        L_buttons_ask_quit();
        return false;
    }
    if (asked.reset) {
        L_hint_drop();
        _L_reset_level();
        return false;
    }
    if (asked.undo && L_undo()) {
        L_hint_drop();
        return false;
    }
    if (asked.hint) L_hint_ask();
    if (asked.action) L_play.next_action_queued = true;
    next_direction_requested = asked.direction;
    return true;
}

static void _L_update_screen(void) {
    // The mouse takes the focus first, so that it can also answer the popup.
    UX_check_mouse_position();
    // An open popup (the quit question) holds the level still.
    if (UX_popup_update()) return;
    // On a gamepad the action button is also the interface's accept: a focus
    // point left on Reset by the mouse would restart the level at every action.
    // Playing takes the focus off the HUD until the mouse moves again.
    if (input_is_pressed_game(INPUT_GAME_ACTION)) UX_cursor_pos = L_HUD_NO_FOCUS;
    LevelRequests asked{};
    L_buttons_check(&asked);
    // Once the exit is reached the level is over: nothing the player asks for
    // is carried out, and no input reaches the solids.
    if (L_play.goal_reached) {
        L_goal_update();
        return;
    }
    L_input_read(&asked);
    L_touch_read(&asked);
    if (_L_carry_out(asked) && _L_update_level_motion()) L_goal_start();
    // After a reset the level may not be there any more.
    if (l != nullptr) L_hint_update();
}

void L_update_level(void) {
    if (l == nullptr || lp == nullptr) return;
    _L_update_screen();
    // The master animation's clock runs in every frame of the screen, also
    // while a popup or the count-up holds play, and last, after the hint has
    // looked at the level as the frame's play left it.
    if (l != nullptr) _L_draw_master_animation_update();
}
