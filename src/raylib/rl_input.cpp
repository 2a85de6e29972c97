// Keyboard, mouse and gamepad 0 state as the game queries it. The poll feeds
// it edges in raylib's codes; "pressed" and "released" last for exactly the
// frame after the poll that saw them. A tap shorter than a frame (a touchpad
// tap, a fast click) is seen down for one frame and released in the next, so
// that controls which act on press-then-release still see it.
#include "rl_internal.h"

#include <cstring>

static const int RL_MAX_KEYS = 512;
static const int RL_MAX_MOUSE = 8;
static const int RL_MAX_PAD_BUTTONS = 32;
static const int RL_MAX_PAD_AXES = 8;
static const int RL_QUEUE = 16;
static const int RL_MAX_TOUCH = 10;

struct RlEdges {
    bool down;
    bool pressed;
    bool released;
    bool repeated;
    bool release_pending; // let go in the poll that pressed it
};

// A finger lifted in the poll that put it down stays one frame, so that a
// tap shorter than a frame is still seen.
struct RlTouch {
    int id;
    Vector2 pos;
    bool fresh;  // down in this poll
    bool lifted; // let go in that same poll
};

struct RlQueue {
    int items[RL_QUEUE];
    int count;
    int next;
};

static RlEdges _rl_keys[RL_MAX_KEYS];
static RlEdges _rl_mouse[RL_MAX_MOUSE];
static RlEdges _rl_pad_buttons[RL_MAX_PAD_BUTTONS];
static float _rl_pad_axes[RL_MAX_PAD_AXES];
static bool _rl_pad_connected;
static int _rl_pad_last_pressed;
static Vector2 _rl_mouse_pos;
static RlQueue _rl_key_queue;
static RlQueue _rl_char_queue;
static RlTouch _rl_touches[RL_MAX_TOUCH];
static int _rl_touch_count;
static int _rl_touch_mouse_id = -1; // the finger acting as the mouse
// When the player last pressed a key (not Escape) or a mouse button, or
// touched: what a browser counts as the player's own input, which alone may
// take a page full screen.
static double _rl_gesture_time = -1;
static bool _rl_gesture_seen = false;

static void _rl_queue_push(RlQueue &q, int value) {
    if (q.count < RL_QUEUE) q.items[q.count++] = value;
}

static int _rl_queue_pop(RlQueue &q) { return q.next < q.count ? q.items[q.next++] : 0; }

static void _rl_edge(RlEdges &e, bool down) {
    if (down) {
        if (e.release_pending)
            e.release_pending = false; // pressed again before the release was seen
        else if (e.down)
            e.repeated = true;
        else
            e.pressed = true;
        e.down = true;
    } else if (e.down) {
        if (e.pressed) {
            e.release_pending = true;
            return;
        }
        e.released = true;
        e.down = false;
    }
}

static void _rl_clear_edges(RlEdges *edges, int count) {
    for (int i = 0; i < count; i++) {
        RlEdges &e = edges[i];
        e.pressed = e.released = e.repeated = false;
        if (e.release_pending) {
            e.release_pending = false;
            e.released = true;
            e.down = false;
        }
    }
}

void rl_input_begin_frame(void) {
    _rl_clear_edges(_rl_keys, RL_MAX_KEYS);
    _rl_clear_edges(_rl_mouse, RL_MAX_MOUSE);
    _rl_clear_edges(_rl_pad_buttons, RL_MAX_PAD_BUTTONS);
    _rl_key_queue = RlQueue{};
    _rl_char_queue = RlQueue{};
    _rl_pad_last_pressed = 0;
    int kept = 0;
    for (int i = 0; i < _rl_touch_count; i++) {
        if (_rl_touches[i].lifted) continue;
        _rl_touches[kept] = _rl_touches[i];
        _rl_touches[kept].fresh = false;
        kept++;
    }
    _rl_touch_count = kept;
}

static void _rl_note_gesture(void) {
    _rl_gesture_time = GetTime();
    _rl_gesture_seen = true;
}

double rl_input_since_gesture(void) { return _rl_gesture_seen ? GetTime() - _rl_gesture_time : -1; }

void rl_input_key(int key, bool down) {
    if (key <= 0 || key >= RL_MAX_KEYS) return;
    bool was_down = _rl_keys[key].down;
    _rl_edge(_rl_keys[key], down);
    if (down && !was_down) _rl_queue_push(_rl_key_queue, key);
    if (down && !was_down && key != KEY_ESCAPE) _rl_note_gesture();
}

void rl_input_char(int codepoint) {
    if (codepoint > 0) _rl_queue_push(_rl_char_queue, codepoint);
}

void rl_input_mouse_move(float x, float y) { _rl_mouse_pos = Vector2{x, y}; }

void rl_input_mouse_button(int button, bool down) {
    if (button < 0 || button >= RL_MAX_MOUSE) return;
    _rl_edge(_rl_mouse[button], down);
    if (down) _rl_note_gesture();
}

static int _rl_touch_find(int id) {
    for (int i = 0; i < _rl_touch_count; i++)
        if (_rl_touches[i].id == id) return i;
    return -1;
}

void rl_input_touch(int id, RlTouchPhase phase, float x, float y) {
    int i = _rl_touch_find(id);
    if (phase == RL_TOUCH_DOWN && i < 0 && _rl_touch_count < RL_MAX_TOUCH) {
        i = _rl_touch_count++;
        _rl_touches[i] = RlTouch{id, Vector2{x, y}, true, false};
    } else if (i >= 0 && phase != RL_TOUCH_UP) {
        _rl_touches[i].pos = Vector2{x, y};
    } else if (i >= 0) {
        _rl_touches[i].pos = Vector2{x, y};
        if (_rl_touches[i].fresh) {
            _rl_touches[i].lifted = true;
        } else {
            _rl_touches[i] = _rl_touches[--_rl_touch_count];
        }
    }
    if (phase == RL_TOUCH_DOWN && _rl_touch_mouse_id < 0) _rl_touch_mouse_id = id;
    if (id != _rl_touch_mouse_id) return;
    rl_input_mouse_move(x, y);
    if (phase != RL_TOUCH_MOVE) rl_input_mouse_button(MOUSE_BUTTON_LEFT, phase == RL_TOUCH_DOWN);
    if (phase == RL_TOUCH_UP) _rl_touch_mouse_id = -1;
}

void rl_input_release_all(void) {
    for (int k = 0; k < RL_MAX_KEYS; k++)
        if (_rl_keys[k].down) _rl_edge(_rl_keys[k], false);
    for (int b = 0; b < RL_MAX_MOUSE; b++)
        if (_rl_mouse[b].down) _rl_edge(_rl_mouse[b], false);
    for (int i = 0; i < _rl_touch_count; i++)
        _rl_touches[i].lifted = true;
    _rl_touch_mouse_id = -1;
}

// Unplugging releases whatever was held, so nothing stays stuck down.
void rl_input_pad_connected(bool connected) {
    if (!connected) {
        for (int b = 0; b < RL_MAX_PAD_BUTTONS; b++) {
            if (_rl_pad_buttons[b].down) _rl_edge(_rl_pad_buttons[b], false);
        }
        for (float &a : _rl_pad_axes)
            a = 0;
    }
    _rl_pad_connected = connected;
}

// Nothing registers while no gamepad is there.
void rl_input_pad_button(int button, bool down) {
    if (!_rl_pad_connected || button <= 0 || button >= RL_MAX_PAD_BUTTONS) return;
    bool was_down = _rl_pad_buttons[button].down;
    _rl_edge(_rl_pad_buttons[button], down);
    if (down && !was_down) _rl_pad_last_pressed = button;
}

// The second triggers are axes on most pads; they also act as buttons once
// pulled a little.
void rl_input_pad_axis(int axis, float value) {
    if (!_rl_pad_connected || axis < 0 || axis >= RL_MAX_PAD_AXES) return;
    _rl_pad_axes[axis] = value;
    if (axis == GAMEPAD_AXIS_LEFT_TRIGGER || axis == GAMEPAD_AXIS_RIGHT_TRIGGER) {
        int button = axis == GAMEPAD_AXIS_LEFT_TRIGGER ? GAMEPAD_BUTTON_LEFT_TRIGGER_2
                                                       : GAMEPAD_BUTTON_RIGHT_TRIGGER_2;
        bool down = value > 0.1f;
        if (down != _rl_pad_buttons[button].down) rl_input_pad_button(button, down);
    }
}

static bool _rl_key_ok(int key) { return key > 0 && key < RL_MAX_KEYS; }

bool IsKeyPressed(int key) { return _rl_key_ok(key) && _rl_keys[key].pressed; }
bool IsKeyPressedRepeat(int key) { return _rl_key_ok(key) && _rl_keys[key].repeated; }
bool IsKeyDown(int key) { return _rl_key_ok(key) && _rl_keys[key].down; }
bool IsKeyReleased(int key) { return _rl_key_ok(key) && _rl_keys[key].released; }
bool IsKeyUp(int key) { return !IsKeyDown(key); }
int GetKeyPressed(void) { return _rl_queue_pop(_rl_key_queue); }
int GetCharPressed(void) { return _rl_queue_pop(_rl_char_queue); }

bool IsGamepadAvailable(int gamepad) { return gamepad == 0 && _rl_pad_connected; }

static const RlEdges *_rl_pad_button(int gamepad, int button) {
    if (!IsGamepadAvailable(gamepad) || button <= 0 || button >= RL_MAX_PAD_BUTTONS) {
        return nullptr;
    }
    return &_rl_pad_buttons[button];
}

bool IsGamepadButtonPressed(int gamepad, int button) {
    const RlEdges *e = _rl_pad_button(gamepad, button);
    return e && e->pressed;
}

bool IsGamepadButtonDown(int gamepad, int button) {
    const RlEdges *e = _rl_pad_button(gamepad, button);
    return e && e->down;
}

bool IsGamepadButtonReleased(int gamepad, int button) {
    const RlEdges *e = _rl_pad_button(gamepad, button);
    return e && e->released;
}

// The last button that went down in this frame; 0 when none did.
int GetGamepadButtonPressed(void) { return _rl_pad_connected ? _rl_pad_last_pressed : 0; }

float GetGamepadAxisMovement(int gamepad, int axis) {
    if (!IsGamepadAvailable(gamepad) || axis < 0 || axis >= RL_MAX_PAD_AXES) return 0;
    return _rl_pad_axes[axis];
}

Vector2 GetMousePosition(void) { return _rl_mouse_pos; }

int GetTouchPointCount(void) { return _rl_touch_count; }

int GetTouchPointId(int index) {
    return index >= 0 && index < _rl_touch_count ? _rl_touches[index].id : -1;
}

Vector2 GetTouchPosition(int index) {
    return index >= 0 && index < _rl_touch_count ? _rl_touches[index].pos : Vector2{-1, -1};
}

int GetTouchX(void) { return static_cast<int>(GetTouchPosition(0).x); }
int GetTouchY(void) { return static_cast<int>(GetTouchPosition(0).y); }

static bool _rl_mouse_ok(int button) { return button >= 0 && button < RL_MAX_MOUSE; }

bool IsMouseButtonPressed(int button) { return _rl_mouse_ok(button) && _rl_mouse[button].pressed; }
bool IsMouseButtonDown(int button) { return _rl_mouse_ok(button) && _rl_mouse[button].down; }
bool IsMouseButtonReleased(int button) {
    return _rl_mouse_ok(button) && _rl_mouse[button].released;
}

// A fresh window starts with nothing held.
void rl_input_reset(void) {
    std::memset(_rl_keys, 0, sizeof _rl_keys);
    std::memset(_rl_mouse, 0, sizeof _rl_mouse);
    std::memset(_rl_pad_buttons, 0, sizeof _rl_pad_buttons);
    for (float &a : _rl_pad_axes)
        a = 0;
    _rl_pad_connected = false;
    _rl_pad_last_pressed = 0;
    _rl_mouse_pos = Vector2{0, 0};
    _rl_touch_count = 0;
    _rl_touch_mouse_id = -1;
    _rl_key_queue = RlQueue{};
    _rl_char_queue = RlQueue{};
    _rl_gesture_seen = false;
}
