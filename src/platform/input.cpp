/*
 * Maps the game's actions and menu actions to keyboard keys and gamepad buttons through parallel
 * tables indexed by action, and turns the left stick into digital directions.
 * input_update_gamepad_axis keeps this frame's and last frame's stick directions, so it has to run
 * once per frame before the nav queries that look for a stick leaving the centre.
 * input_update_device separately tracks which device was used last, with touch taking precedence
 * over keys and keys over the pad. input_reset_gamepad_axis returns all of this state to keyboard
 * with a centred stick.
 */
#include "platform/input.h"

#include "raylib.h"

// Indexed by INPUT_GAME_*: the keyboard and gamepad tables must keep the same order as that enum.
const int32_t input_game_keyboard[INPUT_GAME_COUNT] = {
    KEY_RIGHT, KEY_LEFT, KEY_A, KEY_R, KEY_S, KEY_E,
};
const int32_t input_game_gamepad[INPUT_GAME_COUNT] = {
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT, GAMEPAD_BUTTON_LEFT_FACE_LEFT,   GAMEPAD_BUTTON_RIGHT_FACE_DOWN,
    GAMEPAD_BUTTON_RIGHT_FACE_LEFT, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_UP,
};
// Two actions share KEY_ESCAPE here, while on the pad they use different buttons.
const int32_t input_nav_keyboard[INPUT_NAV_COUNT] = {
    KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_ENTER, KEY_ESCAPE, KEY_ESCAPE, KEY_M, KEY_F, KEY_E,
};
const int32_t input_nav_gamepad[INPUT_NAV_COUNT] = {
    GAMEPAD_BUTTON_LEFT_FACE_UP,   GAMEPAD_BUTTON_LEFT_FACE_RIGHT, GAMEPAD_BUTTON_LEFT_FACE_DOWN,
    GAMEPAD_BUTTON_LEFT_FACE_LEFT, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,
    GAMEPAD_BUTTON_MIDDLE_RIGHT,   GAMEPAD_BUTTON_LEFT_TRIGGER_1,  GAMEPAD_BUTTON_RIGHT_TRIGGER_1,
    GAMEPAD_BUTTON_RIGHT_FACE_UP,
};

// Written only by input_update_device and input_reset_gamepad_axis.
uint8_t input_device = INPUT_DEVICE_KEYBOARD;
bool input_touch_seen = false;
// Kept apart from the axis fields below, so device detection and nav edges each see their own
// previous state.
static bool _input_stick_was_centred = true;

// Stick directions of -1, 0 or 1: the current frame and the frame before it, both set by
// input_update_gamepad_axis.
int8_t _input_gamepad_axis_left_right = 0;
int8_t _input_gamepad_axis_prev_left_right = 0;
int8_t _input_gamepad_axis_up_down = 0;
int8_t _input_gamepad_axis_prev_up_down = 0;

// An action index from outside the tables matches nothing rather than reading
// past them.
static bool _input_game_valid(uint8_t action) { return action < INPUT_GAME_COUNT; }
static bool _input_nav_valid(uint8_t action) { return action < INPUT_NAV_COUNT; }

// Exactly +-0.5 counts as centred.
static int8_t _input_axis_direction(float value) {
    // For example, -0.7 gives -1, 0.3 gives 0 and 0.9 gives 1.
    if (value < -0.5f) return -1;
    if (value > 0.5f) return 1;
    return 0;
}

// Only left and right take the stick into account; every other game action comes from buttons
// alone.
static bool _input_stick_held_game(uint8_t action) {
    if (action == INPUT_GAME_LEFT) return _input_gamepad_axis_left_right == -1;
    if (action == INPUT_GAME_RIGHT) return _input_gamepad_axis_left_right == 1;
    return false;
}

// A step only when the stick leaves the centre, so one push is one step.
static bool _input_stick_pressed_nav(uint8_t action) {
    switch (action) {
    case INPUT_NAV_UP:
        // In this mapping a y direction of -1 means up.
        return _input_gamepad_axis_prev_up_down == 0 && _input_gamepad_axis_up_down == -1;
    case INPUT_NAV_DOWN:
        return _input_gamepad_axis_prev_up_down == 0 && _input_gamepad_axis_up_down == 1;
    case INPUT_NAV_LEFT:
        return _input_gamepad_axis_prev_left_right == 0 && _input_gamepad_axis_left_right == -1;
    case INPUT_NAV_RIGHT:
        return _input_gamepad_axis_prev_left_right == 0 && _input_gamepad_axis_left_right == 1;
    default:
        return false;
    }
}

// A stick push never counts as a game press, only as held (input_is_down_game).
bool input_is_pressed_game(uint8_t action) {
    if (!_input_game_valid(action)) return false;
    if (IsKeyPressed(input_game_keyboard[action])) return true;
    return IsGamepadButtonPressed(input_gamepad_main, input_game_gamepad[action]);
}

bool input_is_down_game(uint8_t action) {
    if (!_input_game_valid(action)) return false;
    if (IsKeyDown(input_game_keyboard[action])) return true;
    if (IsGamepadButtonDown(input_gamepad_main, input_game_gamepad[action])) return true;
    return _input_stick_held_game(action);
}

// Unlike the game version, a nav press also accepts the stick's edge out of the centre.
bool input_is_pressed_nav(uint8_t action) {
    if (!_input_nav_valid(action)) return false;
    if (IsKeyPressed(input_nav_keyboard[action])) return true;
    if (IsGamepadButtonPressed(input_gamepad_main, input_nav_gamepad[action])) return true;
    return _input_stick_pressed_nav(action);
}

// Only buttons and keys count here: a stick held off centre is not reported as down.
bool input_is_down_nav(uint8_t action) {
    if (!_input_nav_valid(action)) return false;
    if (IsKeyDown(input_nav_keyboard[action])) return true;
    return IsGamepadButtonDown(input_gamepad_main, input_nav_gamepad[action]);
}

bool input_is_released_nav(uint8_t action) {
    if (!_input_nav_valid(action)) return false;
    if (IsKeyReleased(input_nav_keyboard[action])) return true;
    return IsGamepadButtonReleased(input_gamepad_main, input_nav_gamepad[action]);
}

// Unlike the scan in input_update_device, this takes keys from raylib's pressed-key queue.
bool input_is_anything_pressed() {
    if (GetKeyPressed() != 0) return true;
    return GetGamepadButtonPressed() != 0;
}

// True on the first press and on each auto-repeat while the key stays held.
bool input_is_keyboard_key_pressed_or_repeated(int key) {
    return IsKeyPressed(key) || IsKeyPressedRepeat(key);
}

bool input_is_key_pressed(int key) { return IsKeyPressed(key); }

bool input_is_mouse_pressed(int button) { return IsMouseButtonPressed(button); }
bool input_is_mouse_down(int button) { return IsMouseButtonDown(button); }
bool input_is_mouse_released(int button) { return IsMouseButtonReleased(button); }

// F11 is fixed here and is not listed in the action tables.
bool input_is_fullscreen_toggle_pressed() { return IsKeyPressed(KEY_F11); }

void input_update_gamepad_axis() {
    float x = GetGamepadAxisMovement(input_gamepad_main, GAMEPAD_AXIS_LEFT_X);
    float y = GetGamepadAxisMovement(input_gamepad_main, GAMEPAD_AXIS_LEFT_Y);
    // Previous values are shifted before the new reading, so a step out of the centre is visible
    // for exactly one frame.
    _input_gamepad_axis_prev_left_right = _input_gamepad_axis_left_right;
    _input_gamepad_axis_left_right = _input_axis_direction(x);
    _input_gamepad_axis_prev_up_down = _input_gamepad_axis_up_down;
    _input_gamepad_axis_up_down = _input_axis_direction(y);
}

// Every key code the layer knows; a scan of them reads no queue, so the
// screens still find their keys in GetKeyPressed.
static constexpr int _INPUT_KEY_FIRST = 32;
// Covers codes 32 to 348, so each call makes 317 IsKeyPressed checks.
static constexpr int _INPUT_KEY_LAST = 348;

static bool _input_any_key_pressed() {
    for (int key = _INPUT_KEY_FIRST; key <= _INPUT_KEY_LAST; key++)
        if (IsKeyPressed(key)) return true;
    return false;
}

// The stick counts once as it leaves the centre, like a button press; a pad
// resting slightly off centre must not take the prompts back from the keys.
static bool _input_stick_moved() {
    float x = GetGamepadAxisMovement(input_gamepad_main, GAMEPAD_AXIS_LEFT_X);
    float y = GetGamepadAxisMovement(input_gamepad_main, GAMEPAD_AXIS_LEFT_Y);
    bool centred = _input_axis_direction(x) == 0 && _input_axis_direction(y) == 0;
    // For a stick resting at 0.6, the first call returns true and later calls return false until
    // it comes back to the centre.
    bool moved = _input_stick_was_centred && !centred;
    _input_stick_was_centred = centred;
    return moved;
}

void input_update_device() {
    // Read before the chain below, so the centred flag is updated on every call, even when touch
    // or a key decides the device.
    bool stick = _input_stick_moved();
    // Priority order is touch, then keyboard, then gamepad; a frame with no input leaves
    // input_device unchanged.
    if (GetTouchPointCount() > 0) {
        input_device = INPUT_DEVICE_TOUCH;
        input_touch_seen = true;
    } else if (_input_any_key_pressed()) {
        input_device = INPUT_DEVICE_KEYBOARD;
    } else if (GetGamepadButtonPressed() != 0 || stick) {
        input_device = INPUT_DEVICE_GAMEPAD;
    }
}

// Also returns the device to keyboard and clears input_touch_seen, in addition to centring the
// stick.
void input_reset_gamepad_axis() {
    input_device = INPUT_DEVICE_KEYBOARD;
    input_touch_seen = false;
    _input_stick_was_centred = true;
    _input_gamepad_axis_left_right = 0;
    _input_gamepad_axis_prev_left_right = 0;
    _input_gamepad_axis_up_down = 0;
    _input_gamepad_axis_prev_up_down = 0;
}
