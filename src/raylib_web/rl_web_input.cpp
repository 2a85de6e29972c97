// The browser's keyboard, mouse and gamepads in raylib's codes. Events are
// queued as the browser delivers them and applied at the poll that ends each
// frame, like the desktop's; gamepads are sampled at that poll.
#include "rl_web.h"

#include <emscripten/html5.h>

#include <cstring>
#include <vector>

namespace {

// Kinds of queued browser event, replayed in arrival order by rl_input_poll.
enum EventKind : unsigned char {
    EV_KEY,
    EV_CHAR,
    EV_MOUSE_MOVE,
    EV_MOUSE_BUTTON,
    EV_TOUCH,
    EV_RELEASE_ALL,
};

// In code, a key event carries the raylib key, a char the code point, a mouse button event the
// button, and a touch the browser's touch identifier.
struct Event {
    EventKind kind;
    int code;
    bool down;
    float x, y;
    // Only touches set the phase; every other kind leaves it at RL_TOUCH_UP.
    RlTouchPhase phase = RL_TOUCH_UP;
};

struct CodeKey {
    const char *code; // KeyboardEvent.code: the key's place, whatever the layout
    int key;
};

// Keys by place, as the desktop takes them by scancode.
constexpr CodeKey KEYS[] = {
    {"Enter", KEY_ENTER},
    {"NumpadEnter", KEY_KP_ENTER},
    {"Escape", KEY_ESCAPE},
    {"Backspace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},
    {"Space", KEY_SPACE},
    {"Minus", KEY_MINUS},
    {"Equal", KEY_EQUAL},
    {"BracketLeft", KEY_LEFT_BRACKET},
    {"BracketRight", KEY_RIGHT_BRACKET},
    {"Backslash", KEY_BACKSLASH},
    {"Semicolon", KEY_SEMICOLON},
    {"Quote", KEY_APOSTROPHE},
    {"Backquote", KEY_GRAVE},
    {"Comma", KEY_COMMA},
    {"Period", KEY_PERIOD},
    {"Slash", KEY_SLASH},
    {"CapsLock", KEY_CAPS_LOCK},
    {"PrintScreen", KEY_PRINT_SCREEN},
    {"ScrollLock", KEY_SCROLL_LOCK},
    {"Pause", KEY_PAUSE},
    {"Insert", KEY_INSERT},
    {"Home", KEY_HOME},
    {"PageUp", KEY_PAGE_UP},
    {"Delete", KEY_DELETE},
    {"End", KEY_END},
    {"PageDown", KEY_PAGE_DOWN},
    {"ArrowRight", KEY_RIGHT},
    {"ArrowLeft", KEY_LEFT},
    {"ArrowDown", KEY_DOWN},
    {"ArrowUp", KEY_UP},
    {"NumLock", KEY_NUM_LOCK},
    {"NumpadDivide", KEY_KP_DIVIDE},
    {"NumpadMultiply", KEY_KP_MULTIPLY},
    {"NumpadSubtract", KEY_KP_SUBTRACT},
    {"NumpadAdd", KEY_KP_ADD},
    {"NumpadDecimal", KEY_KP_DECIMAL},
    {"NumpadEqual", KEY_KP_EQUAL},
    {"ContextMenu", KEY_KB_MENU},
    {"ControlLeft", KEY_LEFT_CONTROL},
    {"ShiftLeft", KEY_LEFT_SHIFT},
    {"AltLeft", KEY_LEFT_ALT},
    {"MetaLeft", KEY_LEFT_SUPER},
    {"ControlRight", KEY_RIGHT_CONTROL},
    {"ShiftRight", KEY_RIGHT_SHIFT},
    {"AltRight", KEY_RIGHT_ALT},
    {"MetaRight", KEY_RIGHT_SUPER},
};

// The standard gamepad mapping's buttons in raylib's names, as the desktop
// names SDL's; the triggers (6, 7) are axes there, so they are here.
constexpr int PAD_BUTTONS[] = {
    GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, GAMEPAD_BUTTON_RIGHT_FACE_LEFT,
    GAMEPAD_BUTTON_RIGHT_FACE_UP,   GAMEPAD_BUTTON_LEFT_TRIGGER_1,   GAMEPAD_BUTTON_RIGHT_TRIGGER_1,
    GAMEPAD_BUTTON_UNKNOWN,         GAMEPAD_BUTTON_UNKNOWN,          GAMEPAD_BUTTON_MIDDLE_LEFT,
    GAMEPAD_BUTTON_MIDDLE_RIGHT,    GAMEPAD_BUTTON_LEFT_THUMB,       GAMEPAD_BUTTON_RIGHT_THUMB,
    GAMEPAD_BUTTON_LEFT_FACE_UP,    GAMEPAD_BUTTON_LEFT_FACE_DOWN,   GAMEPAD_BUTTON_LEFT_FACE_LEFT,
    GAMEPAD_BUTTON_LEFT_FACE_RIGHT, GAMEPAD_BUTTON_MIDDLE,
};
// Indices of the triggers among the standard mapping's buttons; their analog values become
// raylib's trigger axes.
constexpr int PAD_TRIGGER_LEFT = 6, PAD_TRIGGER_RIGHT = 7;
// Axes 0 to 3, the two sticks, are passed on under the same numbers.
constexpr int PAD_STICK_AXES = 4;

std::vector<Event> _events;
// Key state as of each browser event, indexed by raylib key code; codes 512 and above are not
// kept.
bool _keys_down[512];
bool _pad_connected = false;
// Last state reported for each pad button slot, so only changes are passed on.
bool _pad_down[sizeof PAD_BUTTONS / sizeof PAD_BUTTONS[0]];

int _key_from_code(const char *code) {
    // Letters: "KeyQ" gives KEY_A + 16; the check for the end of the string keeps longer names
    // out.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
        return KEY_A + (code[3] - 'A');
    // Digit 0 has its own code; the others count from KEY_ONE, so "Digit3" gives KEY_ONE + 2.
    // Numpad digits follow the same rule from KEY_KP_1.
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
        return code[5] == '0' ? KEY_ZERO : KEY_ONE + (code[5] - '1');
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && !code[7])
        return code[6] == '0' ? KEY_KP_0 : KEY_KP_1 + (code[6] - '1');
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        // One or two digits: "F5" gives 5 and "F11" gives 11, while "F13" gives 0 and falls
        // through to the table, which lacks it, so it ends as KEY_NULL.
        const int n = code[2] == '\0'                                  ? code[1] - '0'
                      : (code[2] >= '0' && code[2] <= '2' && !code[3]) ? 10 + (code[2] - '0')
                                                                       : 0;
        if (n >= 1 && n <= 12) return KEY_F1 + (n - 1);
    }
    // Everything else by exact name from KEYS.
    for (const CodeKey &k : KEYS)
        if (std::strcmp(k.code, code) == 0) return k.key;
    return KEY_NULL;
}

// The browser keeps the keys it lives by: reload, its developer tools, and
// anything with Control or Meta held.
bool _browser_keeps(const EmscriptenKeyboardEvent *e, int key) {
    // A key the browser keeps is still queued for the game; only the browser's own action for it
    // is left alone. Codes with no raylib key are left to the browser too.
    return e->ctrlKey || e->metaKey || key == KEY_F5 || key == KEY_F12 || key == KEY_NULL;
}

EM_BOOL _on_key(int type, const EmscriptenKeyboardEvent *e, void *) {
    const int key = _key_from_code(e->code);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // The queued event is what the game sees at the poll; _keys_down changes at once.
    if (key != KEY_NULL && key < 512) {
        _events.push_back(Event{EV_KEY, key, down, 0, 0});
        _keys_down[key] = down;
    }
    // Typed text: a key whose meaning is one character (not "Enter", "Shift").
    if (down && !e->ctrlKey && !e->metaKey && !e->altKey) {
        int bytes = 0;
        // Only a key whose name is a single printable code point counts: "a" decodes to 0x61 with
        // the string ending after it, while "Enter" has more bytes after its first letter and is
        // dropped.
        const int cp = rl_utf8_next(e->key, &bytes);
        if (cp >= 0x20 && cp != 0x7f && e->key[bytes] == '\0')
            _events.push_back(Event{EV_CHAR, cp, true, 0, 0});
    }
    // EM_TRUE consumes the event, suppressing the browser's own action for every key it does not
    // keep.
    return _browser_keeps(e, key) ? EM_FALSE : EM_TRUE;
}

// CSS pixels over the canvas -> logical pixels.
Vector2 _to_logical(const EmscriptenMouseEvent *e) {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    // The page may stretch the canvas, so its CSS size gives the scale: shown 640 wide for a
    // logical 320, a targetX of 100 becomes 50. A canvas with no size gives (0, 0).
    if (css_w <= 0 || css_h <= 0) return Vector2{0, 0};
    return Vector2{static_cast<float>(e->targetX * rl_web.logical_w / css_w),
                   static_cast<float>(e->targetY * rl_web.logical_h / css_h)};
}

// DOM button numbers 0 to 4; any other gives -1 and is ignored.
int _mouse_button(unsigned short b) {
    switch (b) {
    case 0:
        return MOUSE_BUTTON_LEFT;
    case 1:
        return MOUSE_BUTTON_MIDDLE;
    case 2:
        return MOUSE_BUTTON_RIGHT;
    case 3:
        return MOUSE_BUTTON_SIDE;
    case 4:
        return MOUSE_BUTTON_EXTRA;
    default:
        return -1;
    }
}

EM_BOOL _on_mouse_move(int, const EmscriptenMouseEvent *e, void *) {
    const Vector2 p = _to_logical(e);
    _events.push_back(Event{EV_MOUSE_MOVE, 0, false, p.x, p.y});
    // Moves are never consumed, so the browser keeps its own handling of them.
    return EM_FALSE;
}

EM_BOOL _on_mouse_button(int type, const EmscriptenMouseEvent *e, void *) {
    const int button = _mouse_button(e->button);
    if (button < 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A press is preceded by a move to its own point, so the game sees the pointer where the press
    // happened even when no move came before it.
    if (down) {
        const Vector2 p = _to_logical(e);
        _events.push_back(Event{EV_MOUSE_MOVE, 0, false, p.x, p.y});
    }
    _events.push_back(Event{EV_MOUSE_BUTTON, button, down, 0, 0});
    // Only presses are consumed; releases are heard on the whole window, so a drag let go outside
    // the canvas still ends.
    return down ? EM_TRUE : EM_FALSE;
}

// Keys, mouse buttons and fingers held when the page loses focus would
// never see their release (an editor drag would stay held).
EM_BOOL _on_blur(int, const EmscriptenFocusEvent *, void *) {
    std::memset(_keys_down, 0, sizeof _keys_down);
    // The release goes through the queue, so it comes after any events already waiting for this
    // frame.
    _events.push_back(Event{EV_RELEASE_ALL, 0, false, 0, 0, RL_TOUCH_UP});
    return EM_FALSE;
}

// Fingers by their changed points; default handling is refused, so the
// browser neither scrolls nor zooms the page nor adds its own late clicks.
EM_BOOL _on_touch(int type, const EmscriptenTouchEvent *e, void *) {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    // Without a canvas size the points cannot be mapped and are dropped, but default handling is
    // still refused.
    if (css_w <= 0 || css_h <= 0) return EM_TRUE;
    // touchend and touchcancel both end the finger.
    const RlTouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? RL_TOUCH_DOWN
                               : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? RL_TOUCH_MOVE
                                                                    : RL_TOUCH_UP;
    for (int i = 0; i < e->numTouches; i++) {
        const EmscriptenTouchPoint &t = e->touches[i];
        // Only points this event changed are queued, each under its browser identifier.
        if (!t.isChanged) continue;
        const float x = static_cast<float>(t.targetX * rl_web.logical_w / css_w);
        const float y = static_cast<float>(t.targetY * rl_web.logical_h / css_h);
        _events.push_back(Event{EV_TOUCH, static_cast<int>(t.identifier), false, x, y, phase});
    }
    return EM_TRUE;
}

void _pad_sample(void) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent pad;
    // Only the first gamepad counts, and only with the standard mapping, whose button order
    // PAD_BUTTONS follows.
    const bool connected = emscripten_get_num_gamepads() > 0 &&
                           emscripten_get_gamepad_status(0, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
                           pad.connected && std::strcmp(pad.mapping, "standard") == 0;
    // On a connection change the remembered buttons are cleared and both triggers set to -1, their
    // released value.
    if (connected != _pad_connected) {
        _pad_connected = connected;
        rl_input_pad_connected(connected);
        std::memset(_pad_down, 0, sizeof _pad_down);
        rl_input_pad_axis(GAMEPAD_AXIS_LEFT_TRIGGER, -1);
        rl_input_pad_axis(GAMEPAD_AXIS_RIGHT_TRIGGER, -1);
    }
    if (!connected) return;
    constexpr int count = sizeof PAD_BUTTONS / sizeof PAD_BUTTONS[0];
    // Buttons are sent only on change; the two trigger slots map to GAMEPAD_BUTTON_UNKNOWN and are
    // skipped, so their entries stay false.
    for (int i = 0; i < count && i < pad.numButtons; i++) {
        const bool down = pad.digitalButton[i] != 0;
        if (down == _pad_down[i] || PAD_BUTTONS[i] == GAMEPAD_BUTTON_UNKNOWN) continue;
        _pad_down[i] = down;
        rl_input_pad_button(PAD_BUTTONS[i], down);
    }
    for (int a = 0; a < PAD_STICK_AXES && a < pad.numAxes; a++)
        rl_input_pad_axis(a, static_cast<float>(pad.axis[a]));
    // Needs at least 8 buttons; an analog value from 0 to 1 becomes -1 to 1, so a half press of
    // 0.5 gives 0.
    if (pad.numButtons > PAD_TRIGGER_RIGHT) {
        rl_input_pad_axis(GAMEPAD_AXIS_LEFT_TRIGGER,
                          static_cast<float>(pad.analogButton[PAD_TRIGGER_LEFT] * 2 - 1));
        rl_input_pad_axis(GAMEPAD_AXIS_RIGHT_TRIGGER,
                          static_cast<float>(pad.analogButton[PAD_TRIGGER_RIGHT] * 2 - 1));
    }
}

// Listens to the browser's events (on) or stops (off).
void _listen(bool on) {
    const char *window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // The same calls register with on and remove with off, as a null handler unregisters; keys and
    // blur are heard on the window, mouse presses and touches on the canvas only.
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on ? _on_key : nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on ? _on_key : nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, on ? _on_blur : nullptr);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, on ? _on_mouse_move : nullptr);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, on ? _on_mouse_button : nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, on ? _on_mouse_button : nullptr);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, on ? _on_touch : nullptr);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, on ? _on_touch : nullptr);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, on ? _on_touch : nullptr);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, on ? _on_touch : nullptr);
}

} // namespace

void rl_web_input_open(void) {
    // Shared input state and the queue are emptied before listening starts, so nothing from before
    // carries over.
    rl_input_reset();
    _events.clear();
    std::memset(_keys_down, 0, sizeof _keys_down);
    _listen(true);
}

void rl_web_input_close(void) {
    _listen(false);
    _events.clear();
    // Cleared so that after reopening, a pad still present is reported as connected again at the
    // first sample.
    _pad_connected = false;
}

void rl_input_poll(void) {
    // The frame's input is begun before the queued events are applied in arrival order; the
    // gamepad is sampled last, once the queue is empty.
    rl_input_begin_frame();
    for (const Event &e : _events) {
        switch (e.kind) {
        case EV_KEY:
            rl_input_key(e.code, e.down);
            break;
        case EV_CHAR:
            rl_input_char(e.code);
            break;
        case EV_MOUSE_MOVE:
            rl_input_mouse_move(e.x, e.y);
            break;
        case EV_MOUSE_BUTTON:
            rl_input_mouse_button(e.code, e.down);
            break;
        case EV_TOUCH:
            rl_input_touch(e.code, e.phase, e.x, e.y);
            break;
        case EV_RELEASE_ALL:
            rl_input_release_all();
            break;
        }
    }
    _events.clear();
    _pad_sample();
}
