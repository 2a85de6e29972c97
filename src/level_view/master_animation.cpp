/*
 * Holds the state of the one level-wide animation in thread-local globals.
 * L_draw_master_animation_init chooses a type and sets its frame count and speed.
 * _L_draw_master_animation_update uses up frames from elapsed time, and the two queries report
 * whether any animation, or one of a given type, still runs. L_draw_master_animation_clear sets
 * all six values to zero.
 */
#include "level_view/master_animation.h"

#include "app/game.h"

thread_local std::uint8_t L_master_animation_type;
thread_local std::uint8_t L_master_animation_frames;
thread_local std::uint8_t L_master_animation_frames_left;
thread_local std::uint8_t L_master_animation_speed;
thread_local float L_master_animation_count;
thread_local float L_master_animation_goal_count;

static void _L_master_animation_start(std::uint8_t type, std::uint8_t frames, std::uint8_t speed) {
    L_master_animation_type = type;
    L_master_animation_frames = frames;
    L_master_animation_frames_left = frames;
    L_master_animation_speed = speed;
    L_master_animation_count = 0.0f;
    // Each frame lasts one count unit, and the count grows by speed times delta.
    L_master_animation_goal_count = 1.0f;
}

void L_draw_master_animation_init(std::uint8_t type) {
    switch (type) {
    case MASTER_ANIMATION_NONE:
        L_master_animation_type = MASTER_ANIMATION_NONE;
        break;
    case MASTER_ANIMATION_SWITCH_PLATE:
    case MASTER_ANIMATION_KEYCARD:
        // Plate and keycard gates run 4 frames at 15 a second, the exit 3 frames at 10. At 60
        // draws a second, a gate frame lasts about 4 draws (about 16 in all) and an exit frame
        // about 6 (about 18).
        _L_master_animation_start(type, 4, 15);
        break;
    case MASTER_ANIMATION_EXIT:
        _L_master_animation_start(type, 3, 10);
        break;
    // Unknown types change nothing, and any running animation carries on.
    default:
        break;
    }
}

void L_draw_master_animation_clear(void) {
    L_master_animation_type = 0;
    L_master_animation_frames = 0;
    L_master_animation_frames_left = 0;
    L_master_animation_speed = 0;
    L_master_animation_count = 0.0f;
    L_master_animation_goal_count = 0.0f;
}

void _L_draw_master_animation_update(void) {
    // With no frames left, the count stops and the stored type stays.
    if (L_master_animation_frames_left == 0) return;
    L_master_animation_count += static_cast<float>(L_master_animation_speed) * delta;
    // A long frame still uses up only one animation frame, so every animation
    // frame is shown at least once.
    if (L_master_animation_count >= L_master_animation_goal_count) {
        L_master_animation_frames_left--;
        L_master_animation_count = 0.0f;
    }
}

bool _L_draw_master_animation_active_type(std::uint8_t type) {
    // A finished animation keeps its type, so both conditions are needed.
    return L_master_animation_frames_left > 0 && L_master_animation_type == type;
}

bool L_draw_master_animation_active_any(void) { return L_master_animation_frames_left > 0; }
