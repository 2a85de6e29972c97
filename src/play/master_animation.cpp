/*
 * Drives the single level-wide animation held in L_play: init picks a frame count and speed for
 * each type, and the update adds speed times delta to the count, using up one frame each time the
 * count reaches goal_count. The active checks read frames_left, which reaches 0 when the animation
 * ends.
 */
#include "play/master_animation.h"

#include "app/game.h"

static void _L_master_animation_start(std::uint8_t type, std::uint8_t frames, std::uint8_t speed) {
    L_play.master_animation = MasterAnimation{.type = type,
                                              .frames = frames,
                                              .frames_left = frames,
                                              .speed = speed,
                                              .count = 0.0f,
                                              .goal_count = 1.0f};
}

void L_draw_master_animation_init(std::uint8_t type) {
    switch (type) {
    case MASTER_ANIMATION_NONE:
        L_play.master_animation.type = MASTER_ANIMATION_NONE;
        break;
    case MASTER_ANIMATION_SWITCH_PLATE:
    case MASTER_ANIMATION_KEYCARD:
        // At 60 frames a second, speed 15 adds 0.25 a frame, so each of the 4 animation frames
        // lasts 4 screen frames, 16 in all.
        _L_master_animation_start(type, 4, 15);
        break;
    case MASTER_ANIMATION_EXIT:
        _L_master_animation_start(type, 3, 10);
        break;
    default:
        break;
    }
}

void L_draw_master_animation_clear(void) { L_play.master_animation = MasterAnimation{}; }

void _L_draw_master_animation_update(void) {
    MasterAnimation &a = L_play.master_animation;
    if (a.frames_left == 0) return;
    a.count += static_cast<float>(a.speed) * delta;
    // A long frame still uses up only one animation frame, so every animation
    // frame is shown at least once.
    if (a.count >= a.goal_count) {
        a.frames_left--;
        // Any surplus past goal_count is dropped, not carried into the next frame.
        a.count = 0.0f;
    }
}

bool _L_draw_master_animation_active_type(std::uint8_t type) {
    return L_play.master_animation.frames_left > 0 && L_play.master_animation.type == type;
}

bool L_draw_master_animation_active_any(void) { return L_play.master_animation.frames_left > 0; }
