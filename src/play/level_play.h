// The play state of the running level and one frame of its rules: solids,
// the exit, plates and keycard, the player. The level screen plays it; the
// solver plays it on threads of its own.
#pragma once

#include <cstdint>

#include "play/play_state.h"

// The level-complete count-up: the screen's, not the rules'.
extern thread_local float goal_reached_par_interval_ttl;
extern thread_local float goal_reached_final_ttl;
extern thread_local std::uint32_t goal_reached_par_display;
extern thread_local std::uint32_t goal_reached_total_par_display;
extern thread_local bool goal_reached_new_record;
extern thread_local float goal_reached_blink_ttl;
extern thread_local bool goal_reached_blink_visible;
// The vault record of the level just won; 0 for a level without one.
extern thread_local std::uint32_t goal_reached_vault_record;

// Clears the play state of a freshly loaded level (the level start).
void _L_init_play_state(void);
// One frame of the rules: the direction held (-1, 0 or +1) and a press of the
// action go in, then solids, exit, plates and keycard, the player, and last
// the master animation's advance. True when the player reached the open exit;
// the caller runs the goal sequence (the solver does not). Whatever plays a
// level without its screen plays it with this.
bool L_play_frame(std::int8_t direction, bool action);
// The motion half of a frame, without the input and without the animation's
// advance: the level screen looks at the level for its hint in between.
bool _L_update_level_motion(void);
// Everything stands still and nothing is about to move: no master animation,
// no solid moving, falling, unsupported or with a step booked, and no flip of
// gravity or change of the gates waiting for the next frame.
bool L_level_rests(void);
