// The input poll: SDL's events and scripted ones, translated to raylib's key,
// mouse and gamepad codes. Gamepad 0 is the first game controller plugged in;
// controllers can come and go while the game runs.
#include "rl_sdl.h"

#include <deque>
#include <vector>

struct RlInjected {
    RlInjectedKind kind;
    int code;
    float x;
    float y;
};

static std::vector<RlInjected> _rl_injected;
static SDL_GameController *_rl_pad;
static SDL_JoystickID _rl_pad_id = -1;
static bool _rl_virtual_pad;

struct RlKeyMap {
    SDL_Scancode sdl;
    int key;
};

// Keys are identified by position (scancode), like raylib does, so the game's
// keys sit in the same place on every layout.
static constexpr RlKeyMap RL_KEYMAP[] = {
    {SDL_SCANCODE_RETURN, KEY_ENTER},
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUAL},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LEFT_BRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHT_BRACKET},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, KEY_GRAVE},
    {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_PERIOD},
    {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPS_LOCK},
    {SDL_SCANCODE_PRINTSCREEN, KEY_PRINT_SCREEN},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLL_LOCK},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_INSERT, KEY_INSERT},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_PAGEUP, KEY_PAGE_UP},
    {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_PAGEDOWN, KEY_PAGE_DOWN},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUM_LOCK},
    {SDL_SCANCODE_KP_DIVIDE, KEY_KP_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_KP_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, KEY_KP_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, KEY_KP_ADD},
    {SDL_SCANCODE_KP_ENTER, KEY_KP_ENTER},
    {SDL_SCANCODE_KP_0, KEY_KP_0},
    {SDL_SCANCODE_KP_PERIOD, KEY_KP_DECIMAL},
    {SDL_SCANCODE_KP_EQUALS, KEY_KP_EQUAL},
    {SDL_SCANCODE_APPLICATION, KEY_KB_MENU},
    {SDL_SCANCODE_LCTRL, KEY_LEFT_CONTROL},
    {SDL_SCANCODE_LSHIFT, KEY_LEFT_SHIFT},
    {SDL_SCANCODE_LALT, KEY_LEFT_ALT},
    {SDL_SCANCODE_LGUI, KEY_LEFT_SUPER},
    {SDL_SCANCODE_RCTRL, KEY_RIGHT_CONTROL},
    {SDL_SCANCODE_RSHIFT, KEY_RIGHT_SHIFT},
    {SDL_SCANCODE_RALT, KEY_RIGHT_ALT},
    {SDL_SCANCODE_RGUI, KEY_RIGHT_SUPER},
};

int rl_key_from_scancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return KEY_A + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return KEY_ONE + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return KEY_ZERO;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return KEY_F1 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return KEY_KP_1 + (sc - SDL_SCANCODE_KP_1);
    for (const RlKeyMap &m : RL_KEYMAP) {
        if (m.sdl == sc) return m.key;
    }
    return KEY_NULL;
}

// SDL names buttons by position on an Xbox-style pad; raylib by side and face.
int rl_pad_button_from_sdl(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GAMEPAD_BUTTON_RIGHT_FACE_DOWN;
    case SDL_CONTROLLER_BUTTON_B:
        return GAMEPAD_BUTTON_RIGHT_FACE_RIGHT;
    case SDL_CONTROLLER_BUTTON_X:
        return GAMEPAD_BUTTON_RIGHT_FACE_LEFT;
    case SDL_CONTROLLER_BUTTON_Y:
        return GAMEPAD_BUTTON_RIGHT_FACE_UP;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GAMEPAD_BUTTON_MIDDLE_LEFT;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GAMEPAD_BUTTON_MIDDLE;
    case SDL_CONTROLLER_BUTTON_START:
        return GAMEPAD_BUTTON_MIDDLE_RIGHT;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GAMEPAD_BUTTON_LEFT_THUMB;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GAMEPAD_BUTTON_RIGHT_THUMB;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GAMEPAD_BUTTON_LEFT_TRIGGER_1;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GAMEPAD_BUTTON_RIGHT_TRIGGER_1;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GAMEPAD_BUTTON_LEFT_FACE_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GAMEPAD_BUTTON_LEFT_FACE_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GAMEPAD_BUTTON_LEFT_FACE_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GAMEPAD_BUTTON_LEFT_FACE_RIGHT;
    default:
        return GAMEPAD_BUTTON_UNKNOWN;
    }
}

// Sticks go from -1 to 1; triggers from -1 (released) to 1 (pulled fully).
float rl_pad_axis_from_sdl(int axis, int value) {
    float v = static_cast<float>(value) / 32767.0f;
    if (v < -1) v = -1;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        return v * 2 - 1;
    }
    return v;
}

static void _rl_pad_open(int device_index) {
    if (_rl_pad != nullptr || !SDL_IsGameController(device_index)) return;
    _rl_pad = SDL_GameControllerOpen(device_index);
    if (_rl_pad == nullptr) return;
    _rl_pad_id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_rl_pad));
    rl_input_pad_connected(true);
    rl_input_pad_axis(GAMEPAD_AXIS_LEFT_TRIGGER, -1);
    rl_input_pad_axis(GAMEPAD_AXIS_RIGHT_TRIGGER, -1);
}

static void _rl_pad_close(void) {
    if (_rl_pad) SDL_GameControllerClose(_rl_pad);
    _rl_pad = nullptr;
    _rl_pad_id = -1;
    if (!_rl_virtual_pad) rl_input_pad_connected(false);
}

void rl_input_init(void) {
    // Scripted events pushed before the window opened wait for its first poll.
    rl_input_reset();
    _rl_virtual_pad = false;
    // A mapping database beside the assets is used when present; SDL's own
    // list covers the common pads without it.
    SDL_RWops *db = SDL_RWFromFile("assets/gamecontrollerdb.txt", "rb");
    if (db != nullptr) SDL_GameControllerAddMappingsFromRW(db, 1);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        _rl_pad_open(i);
    SDL_StartTextInput();
}

void rl_input_shutdown(void) {
    _rl_virtual_pad = false;
    _rl_pad_close();
}

void rl_input_inject(RlInjectedKind kind, int code, float x, float y) {
    _rl_injected.push_back(RlInjected{kind, code, x, y});
}

static void _rl_text_input(const char *text) {
    for (const char *p = text; *p;) {
        int bytes;
        rl_input_char(rl_utf8_next(p, &bytes));
        p += bytes;
    }
}

static int _rl_mouse_button_from_sdl(int b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return MOUSE_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT:
        return MOUSE_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE:
        return MOUSE_BUTTON_MIDDLE;
    case SDL_BUTTON_X1:
        return MOUSE_BUTTON_SIDE;
    case SDL_BUTTON_X2:
        return MOUSE_BUTTON_EXTRA;
    default:
        return -1;
    }
}

// SDL gives a finger's place as a fraction of the window, but its renderer
// rewrites it, as the event is queued, into a fraction of whatever viewport
// is current then. A watch added before the renderer's sees each finger
// event first and keeps its place as the window gave it, in queue order.
struct RlFingerPlace {
    float x, y;
};
static std::deque<RlFingerPlace> _rl_finger_places;

static int SDLCALL _rl_finger_watch(void *, SDL_Event *e) {
    if (e->type == SDL_FINGERDOWN || e->type == SDL_FINGERUP || e->type == SDL_FINGERMOTION)
        _rl_finger_places.push_back(RlFingerPlace{e->tfinger.x, e->tfinger.y});
    return 0;
}

void rl_input_watch_fingers(bool on) {
    _rl_finger_places.clear();
    if (on)
        SDL_AddEventWatch(_rl_finger_watch, nullptr);
    else
        SDL_DelEventWatch(_rl_finger_watch, nullptr);
}

static void _rl_finger(const SDL_TouchFingerEvent &f) {
    RlFingerPlace place{f.x, f.y};
    if (!_rl_finger_places.empty()) {
        place = _rl_finger_places.front();
        _rl_finger_places.pop_front();
    }
    const float w = static_cast<float>(rl_core.win_w), h = static_cast<float>(rl_core.win_h);
    Vector2 p = rl_window_to_logical(place.x * w, place.y * h);
    RlTouchPhase phase = f.type == SDL_FINGERDOWN ? RL_TOUCH_DOWN
                         : f.type == SDL_FINGERUP ? RL_TOUCH_UP
                                                  : RL_TOUCH_MOVE;
    rl_input_touch(static_cast<int>(f.fingerId), phase, p.x, p.y);
}

static void _rl_handle(const SDL_Event &e) {
    switch (e.type) {
    case SDL_QUIT:
        rl_core.close_requested = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) rl_core.close_requested = true;
        // The mouse events after it already speak of the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) rl_window_place_frame();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        rl_input_key(rl_key_from_scancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        _rl_text_input(e.text.text);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        _rl_finger(e.tfinger);
        break;
    case SDL_MOUSEMOTION: {
        // The layer makes its own mouse of the first finger.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vector2 p =
            rl_window_to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        rl_input_mouse_move(p.x, p.y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        rl_input_mouse_button(_rl_mouse_button_from_sdl(e.button.button),
                              e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        _rl_pad_open(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (e.cdevice.which == _rl_pad_id) {
            _rl_pad_close();
            for (int i = 0; i < SDL_NumJoysticks() && _rl_pad == nullptr; i++)
                _rl_pad_open(i);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == _rl_pad_id) {
            rl_input_pad_button(rl_pad_button_from_sdl(e.cbutton.button),
                                e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which == _rl_pad_id) {
            rl_input_pad_axis(e.caxis.axis, rl_pad_axis_from_sdl(e.caxis.axis, e.caxis.value));
        }
        break;
    default:
        break;
    }
}

static void _rl_apply(const RlInjected &in) {
    switch (in.kind) {
    case RL_INJ_KEY:
        rl_input_key(in.code, in.x != 0);
        break;
    case RL_INJ_CHAR:
        rl_input_char(in.code);
        break;
    case RL_INJ_MOUSE_MOVE:
        rl_input_mouse_move(in.x, in.y);
        break;
    case RL_INJ_MOUSE_BUTTON:
        rl_input_mouse_button(in.code, in.x != 0);
        break;
    case RL_INJ_PAD_CONNECT:
        _rl_virtual_pad = in.code != 0;
        rl_input_pad_connected(_rl_virtual_pad || _rl_pad != nullptr);
        break;
    case RL_INJ_PAD_BUTTON:
        rl_input_pad_button(in.code, in.x != 0);
        break;
    case RL_INJ_PAD_AXIS:
        rl_input_pad_axis(in.code, in.x);
        break;
    case RL_INJ_CLOSE:
        rl_core.close_requested = true;
        break;
    case RL_INJ_WINDOW_MOUSE_MOVE: {
        Vector2 p = rl_window_to_logical(in.x, in.y);
        rl_input_mouse_move(p.x, p.y);
        break;
    }
    case RL_INJ_TOUCH_DOWN:
        rl_input_touch(in.code, RL_TOUCH_DOWN, in.x, in.y);
        break;
    case RL_INJ_TOUCH_MOVE:
        rl_input_touch(in.code, RL_TOUCH_MOVE, in.x, in.y);
        break;
    case RL_INJ_TOUCH_UP:
        rl_input_touch(in.code, RL_TOUCH_UP, in.x, in.y);
        break;
    }
}

void rl_input_poll(void) {
    rl_input_begin_frame();
    // As on raylib's desktop platform, a close request is seen for the one
    // frame after it arrived: a loop that ignores it (the game's own) must
    // not leave it standing for a later loop that heeds it (the fatal screen).
    rl_core.close_requested = false;
    if (rl_core.window != nullptr) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            _rl_handle(e);
    }
    std::vector<RlInjected> pending;
    pending.swap(_rl_injected);
    for (const RlInjected &in : pending)
        _rl_apply(in);
}
