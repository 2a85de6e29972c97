// The level screen's controls for a touch screen: walk left and right,
// action, undo and hint, each a key under the player's right thumb on the
// panel beside the vault (Reset and Quit are the panel's own buttons). They
// are read every frame and drawn while the last input was a finger.
#pragma once

#include <cstdint>

#include "play/level_requests.h"
#include "raylib.h"

enum : std::uint8_t {
    L_TOUCH_LEFT = 0,
    L_TOUCH_RIGHT = 1,
    L_TOUCH_ACTION = 2,
    L_TOUCH_UNDO = 3,
    L_TOUCH_HINT = 4,
    L_TOUCH_COUNT = 5,
};

// Where each control is drawn and taken, window pixels, in the order of the
// cells of touch_controls.png. They cover the gravity display, which the
// lamp under the vault repeats, and leave the vault, the count, the keycard
// and the boxes in view.
inline constexpr Rectangle L_touch_areas[L_TOUCH_COUNT] = {
    {1050.0f, 262.0f, 120.0f, 114.0f}, {1176.0f, 262.0f, 120.0f, 114.0f},
    {1394.0f, 262.0f, 120.0f, 114.0f}, {1050.0f, 382.0f, 120.0f, 114.0f},
    {1176.0f, 382.0f, 120.0f, 114.0f},
};
// The panel darkened behind the controls.
inline constexpr Rectangle L_TOUCH_PANEL{1040.0f, 254.0f, 484.0f, 250.0f};

// Which controls a finger is on, as the last read found them (for drawing).
extern bool L_touch_held[L_TOUCH_COUNT];

// Adds this frame's touches to *asked: a finger resting on an arrow walks;
// one that lands on action, undo or hint asks once.
void L_touch_read(LevelRequests *asked);
// Forgets the fingers, as at the level's start.
void L_touch_clear(void);
