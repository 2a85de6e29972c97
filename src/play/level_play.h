// The level screen's logic: one frame of play after another, the exit, the
// restart, and the goal sequence that records the result and moves on.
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

// Screen entry points.
bool L_enter(void);
void L_leave(void);
void L_update_level(void);

// Clears the play state of a freshly loaded level (the level start).
void _L_init_play_state(void);
void _L_reset_level(void);
void _L_update_level_regular(void);
// The rest of a regular frame once the actions are read into the play state:
// solids, exit, plates and keycard, the player. True when the player reached
// the open exit; the caller runs the goal sequence (the solver does not).
bool _L_update_level_motion(void);
void _L_update_level_goal_reached(void);
void _L_goal_sequence(void);
