// The play state of the running level and one frame of its rules: solids,
// the exit, plates and keycard, the player. The level screen plays it; the
// solver plays it on threads of its own.
#pragma once

#include <cstdint>

extern thread_local bool
    goal_activated; // every box that needs a goal rests on one: the exit is open
extern thread_local bool goal_activated_previous;
extern thread_local std::uint8_t boxes_on_goal;
extern thread_local bool goal_reached; // play has ended for this level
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
// One frame of play once the actions are in the play state: solids, exit,
// plates and keycard, the player. True when the player reached the open
// exit; the caller runs the goal sequence (the solver does not).
bool _L_update_level_motion(void);
// Everything stands still and nothing is about to move: no master animation,
// no solid moving, falling, unsupported or with a step booked, and no flip of
// gravity or change of the gates waiting for the next frame.
bool L_level_rests(void);
