// The one level-wide animation that plays while gates, keycard gates or the
// exit change state. Play holds every solid still while it runs, so its clock
// is rule timing: it advances with each frame of play, not with drawing. Its
// fields are L_play.master_animation (play/play_state.h).
#pragma once

#include <cstdint>

#include "play/play_state.h"

enum : std::uint8_t {
    MASTER_ANIMATION_NONE = 0,
    MASTER_ANIMATION_SWITCH_PLATE = 1,
    MASTER_ANIMATION_KEYCARD = 2,
    MASTER_ANIMATION_EXIT = 3,
};

// Type 0 only records the type, so an animation already running plays to its end.
void L_draw_master_animation_init(std::uint8_t type);
// Clears the animation; the level screen's draw set-up calls it on entry.
void L_draw_master_animation_clear(void);
// Once per frame of the level screen; uses up at most one frame per call.
void _L_draw_master_animation_update(void);
bool _L_draw_master_animation_active_type(std::uint8_t type);
bool L_draw_master_animation_active_any(void);
