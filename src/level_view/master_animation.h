// The one level-wide animation that plays while gates, keycard gates or the
// exit change state. Play holds every solid still while it runs.
#pragma once

#include <cstdint>

enum : std::uint8_t {
    MASTER_ANIMATION_NONE = 0,
    MASTER_ANIMATION_SWITCH_PLATE = 1,
    MASTER_ANIMATION_KEYCARD = 2,
    MASTER_ANIMATION_EXIT = 3,
};

extern thread_local std::uint8_t L_master_animation_type;
extern thread_local std::uint8_t L_master_animation_frames;
extern thread_local std::uint8_t L_master_animation_frames_left; // 0: no animation runs
extern thread_local std::uint8_t L_master_animation_speed;       // animation frames per second
extern thread_local float L_master_animation_count;      // progress within the current frame
extern thread_local float L_master_animation_goal_count; // length of one frame in count units

// Type 0 only records the type, so an animation already running plays to its end.
void L_draw_master_animation_init(std::uint8_t type);
// Sets every global above to 0; the level screen's draw set-up calls it on entry.
void L_draw_master_animation_clear(void);
// Once per drawn frame of the level screen; uses up at most one frame per call.
void _L_draw_master_animation_update(void);
bool _L_draw_master_animation_active_type(std::uint8_t type);
bool L_draw_master_animation_active_any(void);
