/*
 * Runs one frame of level play: solids move, the exit follows the boxes on goals, plates and the
 * keycard rewrite gates and beams, and the player moves between undo hooks. Nothing moves while a
 * master animation plays. L_level_rests reports when no solid or marker would change without new
 * input.
 */
#include "play/level_play.h"

#include "data/level.h"
#include "platform/audio.h"
#include "play/cells.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "play/undo.h"

thread_local constinit PlayState L_play = PLAY_STATE_START;

thread_local float goal_reached_par_interval_ttl;
thread_local float goal_reached_final_ttl;
thread_local std::uint32_t goal_reached_par_display;
thread_local std::uint32_t goal_reached_total_par_display;
thread_local bool goal_reached_new_record;
thread_local float goal_reached_blink_ttl;
thread_local bool goal_reached_blink_visible;
thread_local std::uint32_t goal_reached_vault_record;

void _L_init_play_state(void) {
    // A restart leaves a running master animation to play to its end.
    const MasterAnimation running = L_play.master_animation;
    L_play = PLAY_STATE_START;
    L_play.master_animation = running;
    goal_reached_new_record = false;
    goal_reached_vault_record = 0;
    goal_reached_blink_ttl = 0.5f;
    goal_reached_blink_visible = true;
    // Markers are set up before the gates, since the gate rules read the plate and keycard flags.
    marker_init_level();
    _L_grid_update();
    L_beams_update();
    L_draw_master_animation_init(MASTER_ANIMATION_NONE);
}

static void _L_update_exit(void) {
    L_play.goal_activated_previous = L_play.goal_activated;
    // The exit is open when the boxes on goals match the goal count; a level with 0 goal boxes has
    // it open at once.
    L_play.goal_activated = l->goal_boxes_count == L_play.boxes_on_goal;
    if (L_play.goal_activated == L_play.goal_activated_previous) return;
    audio_fx_play(L_play.goal_activated ? FX_EXIT_OPEN : FX_EXIT_CLOSES);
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

bool _L_update_level_motion(void) {
    // While any master animation plays, solids, markers and the player stay still.
    if (L_draw_master_animation_active_any()) return false;

    L_play.boxes_on_goal = 0;
    for (int i = 0; i < l->solids_count; i++) {
        solid_update(i);
        if (l->solids[i].on_goal) L_play.boxes_on_goal++;
    }
    L_play.gravity_switched = false;

    _L_update_exit();
    // A frame in which the markers changed the gates ends before the player is checked, so the
    // player acts on the new grid from the next frame.
    if (_L_update_markers()) return false;

    bool exit_reached = false;
    bool switch_gravity = false;
    L_undo_before_player();
    solid_check_player(&exit_reached, &switch_gravity);
    L_undo_after_player(switch_gravity);
    if (exit_reached) return true;
    if (switch_gravity) {
        // Negating turns 1 into -1 and back; gravity_switched keeps L_level_rests false for this
        // frame.
        L_play.gravity_dir = static_cast<std::int8_t>(-L_play.gravity_dir);
        L_play.gravity_switched = true;
    }
    return false;
}

bool L_play_frame(std::int8_t direction, bool action) {
    // An action is latched into next_action_queued, which this function never clears, while the
    // direction is replaced every frame.
    if (action) L_play.next_action_queued = true;
    next_direction_requested = direction;
    const bool exit_reached = _L_update_level_motion();
    _L_draw_master_animation_update();
    return exit_reached;
}

bool L_level_rests(void) {
    if (l == nullptr || L_draw_master_animation_active_any() || L_play.gravity_switched)
        return false;
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &s = l->solids[i];
        if (s.state != SOLID_STATE_IDLE || s.move_dir != 0) return false;
        const int row = L_position_row(s.position);
        const int col = L_position_col(s.position);
        // Each idle solid needs firm ground one row along its own gravity, else it would still
        // fall.
        if (!_solid_cell_is_firm(row + s.gravity, col, s.gravity, i)) return false;
    }
    if (L_play.keycard_activated != L_play.keycard_activated_previous) return false;
    // A keycard or plate change not yet applied to the gates also means the level does not rest.
    return _marker_check_switch_plates_pressed() == L_play.switch_plate_pressed;
}
