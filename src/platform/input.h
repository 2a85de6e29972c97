// Named game and navigation actions over keyboard, the first gamepad and its
// left stick, plus the mouse and a few raw queries. Every screen reads input
// through these functions only.
#pragma once

#include <cstdint>

enum : uint8_t {
    INPUT_GAME_RIGHT = 0,
    INPUT_GAME_LEFT = 1,
    INPUT_GAME_ACTION = 2,
    INPUT_GAME_RESET = 3,
    INPUT_GAME_UNDO = 4, // S, the pad's east button
    INPUT_GAME_HINT = 5, // E, the pad's north button
    INPUT_GAME_COUNT = 6,
};

enum : uint8_t {
    INPUT_NAV_UP = 0,
    INPUT_NAV_RIGHT = 1,
    INPUT_NAV_DOWN = 2,
    INPUT_NAV_LEFT = 3,
    INPUT_NAV_ACCEPT = 4,
    INPUT_NAV_CANCEL = 5,
    INPUT_NAV_BACK = 6,
    INPUT_NAV_MUSIC = 7,
    INPUT_NAV_SPARE_1 = 8,
    INPUT_NAV_SPARE_2 = 9,
    INPUT_NAV_COUNT = 10,
};

// Key codes and gamepad button numbers of each action, indexed by action.
extern const int32_t input_game_keyboard[INPUT_GAME_COUNT];
extern const int32_t input_game_gamepad[INPUT_GAME_COUNT];
extern const int32_t input_nav_keyboard[INPUT_NAV_COUNT];
extern const int32_t input_nav_gamepad[INPUT_NAV_COUNT];
// The only gamepad the game reads.
inline constexpr int input_gamepad_main = 0;

// Left stick direction now and at the sample before: -1, 0 or +1
// (left/up negative).
extern int8_t _input_gamepad_axis_left_right;
extern int8_t _input_gamepad_axis_prev_left_right;
extern int8_t _input_gamepad_axis_up_down;
extern int8_t _input_gamepad_axis_prev_up_down;

bool input_is_pressed_game(uint8_t action);
// Also true while the stick is held left or right (walking).
bool input_is_down_game(uint8_t action);
// Also true in the one frame after the stick left the centre that way.
bool input_is_pressed_nav(uint8_t action);
bool input_is_down_nav(uint8_t action);
bool input_is_released_nav(uint8_t action);
// A new key or gamepad button press this frame.
bool input_is_anything_pressed();
bool input_is_keyboard_key_pressed_or_repeated(int key);
// A key pressed this frame, without the keyboard's repeat.
bool input_is_key_pressed(int key);
bool input_is_mouse_pressed(int button);
bool input_is_mouse_down(int button);
bool input_is_mouse_released(int button);
// The full-screen switch (F11).
bool input_is_fullscreen_toggle_pressed();

// Where the player's last input came from, so that screens can show the
// prompts of the device in hand.
enum : uint8_t {
    INPUT_DEVICE_KEYBOARD = 0,
    INPUT_DEVICE_GAMEPAD = 1,
    INPUT_DEVICE_TOUCH = 2,
};
extern uint8_t input_device;
// A finger has touched the screen since the start: the screen is a touch
// screen, and holding it upright gets a notice.
extern bool input_touch_seen;
// Notes which device gave this frame's new input (a key, a button, the stick
// leaving the centre, a finger on the screen); once a frame, before the
// screen's update.
// The mouse changes nothing: a player on a pad may nudge it.
void input_update_device();
inline bool input_on_gamepad() { return input_device == INPUT_DEVICE_GAMEPAD; }

// Samples the stick; once a frame, after the screen's update and draw.
void input_update_gamepad_axis();
// Centres the stick state and forgets the device, as at start.
void input_reset_gamepad_axis();
