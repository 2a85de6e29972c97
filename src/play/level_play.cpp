#include "play/level_play.h"

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "level_view/master_animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "play/cells.h"
#include "play/level_buttons.h"
#include "play/level_init.h"
#include "play/level_test.h"
#include "play/marker.h"
#include "play/solid.h"
#include "play/undo.h"
#include "ui/ux_buttons.h"
#include "ui/ux_popup.h"

thread_local bool goal_activated;
thread_local bool goal_activated_previous;
thread_local std::uint8_t boxes_on_goal;
thread_local bool goal_reached;
thread_local float goal_reached_par_interval_ttl;
thread_local float goal_reached_final_ttl;
thread_local std::uint32_t goal_reached_par_display;
thread_local std::uint32_t goal_reached_total_par_display;
thread_local bool goal_reached_new_record;
thread_local float goal_reached_blink_ttl;
thread_local bool goal_reached_blink_visible;

void _L_init_play_state(void) {
    gravity_dir = 1;
    gravity_switched = false;
    switch_plate_pressed = false;
    keycard_in_inventory = false;
    keycard_activated = false;
    goal_activated = false;
    goal_activated_previous = false;
    goal_reached = false;
    goal_reached_new_record = false;
    next_action_queued = false;
    goal_reached_blink_ttl = 0.5f;
    goal_reached_blink_visible = true;
    marker_init_level();
    _L_grid_update();
    L_beams_update();
    L_draw_master_animation_init(MASTER_ANIMATION_NONE);
}

bool L_enter(void) {
    if (lp == nullptr || !L_init_level(L_play_index())) {
        // The frame loop goes to the menu: no later play may find the test armed.
        L_test_play_end();
        return false;
    }
    _L_buttons_start();
    L_undo_start();
    return true;
}

void L_leave(void) {
    if (l != nullptr) L_end_level();
    _L_buttons_free();
    L_undo_stop();
    L_test_play_end();
}

void _L_reset_level(void) {
    if (goal_reached || lp == nullptr) return;
    audio_fx_play(FX_RESET);
    if (l != nullptr) L_end_level();
    // The same raw data loaded a moment ago; should it fail now, leave rather
    // than hold a screen with no level on it.
    if (!L_init_level(L_play_index())) {
        game_status_new = GAME_STATUS_MENU;
        return;
    }
    L_undo_start();
}

// Reads the actions; false when the frame ends with them.
static bool _L_read_input(void) {
    if (input_is_pressed_nav(INPUT_NAV_BACK)) {
        _L_show_popup_quit_level();
        return false;
    }
    if (input_is_pressed_game(INPUT_GAME_RESET)) {
        _L_reset_level();
        return false;
    }
    // The spare game action undoes; ignored (not queued) while anything moves.
    if (input_is_pressed_game(INPUT_GAME_SPARE_1) && L_undo()) return false;
    if (input_is_pressed_game(INPUT_GAME_ACTION)) next_action_queued = true;
    if (input_is_down_game(INPUT_GAME_LEFT))
        next_direction_requested = -1;
    else if (input_is_down_game(INPUT_GAME_RIGHT))
        next_direction_requested = 1;
    else
        next_direction_requested = 0;
    return true;
}

static void _L_update_exit(void) {
    goal_activated_previous = goal_activated;
    goal_activated = l->goal_boxes_count == boxes_on_goal;
    if (goal_activated == goal_activated_previous) return;
    audio_fx_play(goal_activated ? FX_EXIT_OPEN : FX_EXIT_CLOSES);
    L_draw_master_animation_init(MASTER_ANIMATION_EXIT);
}

// Plates and the keycard act only between motions. True when the gates changed.
static bool _L_update_markers(void) {
    if (solid_something_no_idle()) return false;
    const bool plates = marker_update_switch_plates();
    const bool keycard = marker_check_keycard_was_activated_now();
    if (plates) {
        audio_fx_play(FX_SWITCH);
        L_draw_master_animation_init(MASTER_ANIMATION_SWITCH_PLATE);
    } else if (keycard) {
        L_draw_master_animation_init(MASTER_ANIMATION_KEYCARD);
    }
    if (!plates && !keycard) return false;
    _L_grid_update();
    L_beams_update();
    return true;
}

void _L_update_level_regular(void) {
    if (!_L_read_input()) return;
    if (_L_update_level_motion()) _L_goal_sequence();
}

bool _L_update_level_motion(void) {
    if (L_draw_master_animation_active_any()) return false;

    boxes_on_goal = 0;
    for (int i = 0; i < l->solids_count; i++) {
        solid_update(i);
        if (l->solids[i].on_goal) boxes_on_goal++;
    }
    gravity_switched = false;

    _L_update_exit();
    if (_L_update_markers()) return false;

    bool exit_reached = false;
    bool switch_gravity = false;
    L_undo_before_player();
    solid_check_player(&exit_reached, &switch_gravity);
    L_undo_after_player(switch_gravity);
    if (exit_reached) return true;
    if (switch_gravity) {
        gravity_dir = static_cast<std::int8_t>(-gravity_dir);
        gravity_switched = true;
    }
    return false;
}

void L_update_level(void) {
    if (l == nullptr || lp == nullptr) return;
    // The mouse takes the focus first, so that it can also answer the popup.
    UX_check_mouse_position();
    // An open popup (the quit question) holds the level still.
    if (UX_popup_update()) return;
    // On a gamepad the action button is also the interface's accept: a focus
    // point left on Reset by the mouse would restart the level at every action.
    // Playing takes the focus off the HUD until the mouse moves again.
    if (input_is_pressed_game(INPUT_GAME_ACTION)) UX_cursor_pos = L_HUD_NO_FOCUS;
    if (L_button_group != nullptr) UX_check_buttons(L_button_group, _L_callback_check_buttons);
    // A button may have restarted the level, and a restart that failed left none.
    if (l == nullptr) return;
    if (goal_reached)
        _L_update_level_goal_reached();
    else
        _L_update_level_regular();
}
