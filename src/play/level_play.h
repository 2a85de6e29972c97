// The level screen's logic: one frame of play after another, the exit, the
// restart, and the goal sequence that records the result and moves on.
#pragma once

#include <cstdint>

extern bool goal_activated; // every box that needs a goal rests on one: the exit is open
extern bool goal_activated_previous;
extern std::uint8_t boxes_on_goal;
extern bool goal_reached; // play has ended for this level
extern float goal_reached_par_interval_ttl;
extern float goal_reached_final_ttl;
extern std::uint32_t goal_reached_par_display;
extern std::uint32_t goal_reached_total_par_display;
extern bool goal_reached_new_record;
extern float goal_reached_blink_ttl;
extern bool goal_reached_blink_visible;

// Screen entry points.
bool L_enter(void);
void L_leave(void);
void L_update_level(void);

// Clears the play state of a freshly loaded level (the level start).
void _L_init_play_state(void);
void _L_reset_level(void);
void _L_update_level_regular(void);
void _L_update_level_goal_reached(void);
void _L_goal_sequence(void);
