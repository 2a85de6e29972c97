// The one modal popup: message, one or two buttons, an optional text field.
#include "ui/ux_popup.h"

#include <cstring>

#include "app/game.h"
#include "platform/input.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"

// While this is true, UX_popup_update and UX_popup_draw act, and UX_popup_show refuses a second
// popup.
bool _UX_popup_enabled = false;
// Set by a popup button or by cancel, and consumed in the same UX_popup_update call.
bool _UX_popup_close = false;
char _UX_popup_buffer[UX_POPUP_TEXT_MAX + 1] = {};
bool _UX_popup_has_input = false;
// Kept from popup to popup: UX_popup_show overwrites it only when initial_input is given.
char _UX_popup_buffer_input[UX_POPUP_INPUT_MAX + 1] = {};
UX_popup_close_callback _UX_popup_close_callback = nullptr;
// Handed to the close callback. BUTTON_ID_POPUP_SECOND also stands for cancel.
std::uint8_t _UX_popup_last_button_pressed = BUTTON_ID_POPUP_NONE;
// The focused button among the shown ones. The max is the shown count, 0 to 2, and is used as an
// exclusive bound.
std::int32_t _UX_popup_cursor_index = 0;
std::int32_t _UX_popup_cursor_max_index = 0;
ButtonGroup *UX_popup_button_group = nullptr;

static constexpr float _UX_POPUP_BUTTON_Y = 394.0f;
static constexpr float _UX_POPUP_SINGLE_X = 660.0f; // centred: 768 - 216 / 2
static constexpr float _UX_POPUP_FIRST_X = 460.0f;
static constexpr float _UX_POPUP_SECOND_X = 860.0f;
static constexpr int _UX_KEY_BACKSPACE = 259;

static constexpr Color _UX_POPUP_SHADE = {0, 0, 0, 128};
static constexpr Rectangle _UX_POPUP_PANEL = {266, 106, 1005, 405};
static constexpr Vector2 _UX_POPUP_INPUT_AT = {366, 312};
static constexpr float _UX_POPUP_INPUT_SIZE = 31.0f;
static constexpr int _UX_POPUP_CARET_GAP = 10;
static constexpr int _UX_POPUP_CARET_Y = 318;
static constexpr int _UX_POPUP_CARET_WIDTH = 10;
static constexpr int _UX_POPUP_CARET_HEIGHT = 20;
static constexpr Vector2 _UX_POPUP_MESSAGE_AT = {336, 211};
static constexpr float _UX_POPUP_MESSAGE_SIZE = 25.0f;

struct _UXPopupButton {
    std::uint8_t id;
    const char *label;
};

// Labels are fitted once, to these placeholders; the callers' labels are
// drawn at the size these got.
static constexpr _UXPopupButton _ux_popup_buttons[UX_popup_button_group_len] = {
    {BUTTON_ID_POPUP_FIRST, "text 1"},
    {BUTTON_ID_POPUP_SECOND, "text 2"},
};

// The root has no children, so both buttons are made at the two-button places; UX_popup_show moves
// and hides them later.
static void _UX_callback_popup_button_groups_start(ButtonGroup **root_slot, std::size_t,
                                                   std::size_t) {
    ButtonGroup *root = *root_slot;
    const float xs[UX_popup_button_group_len] = {_UX_POPUP_FIRST_X, _UX_POPUP_SECOND_X};
    for (std::size_t i = 0; i < UX_popup_button_group_len; i++) {
        UX_set_button(&root->buttons[i], _ux_popup_buttons[i].id, _ux_popup_buttons[i].label,
                      BUTTON_LARGE, Vector2{xs[i], _UX_POPUP_BUTTON_Y});
    }
}

void UX_popup_init(void) {
    if (UX_popup_button_group != nullptr) return;
    UX_button_groups_start(&UX_popup_button_group, 0, UX_popup_button_group_len,
                           _UX_callback_popup_button_groups_start);
}

// After this, UX_popup_show returns at once because the group is null, until UX_popup_init runs
// again.
void UX_popup_quit(void) {
    UX_button_groups_free(UX_popup_button_group);
    UX_popup_button_group = nullptr;
    _UX_popup_enabled = false;
    _UX_popup_close = false;
    _UX_popup_close_callback = nullptr;
}

// Bounded copy that always ends the destination.
static void _UX_copy_cut(char *dest, const char *text, std::size_t max) {
    // strnlen stops at max, so dest needs max + 1 bytes, which both buffers have.
    std::size_t length = strnlen(text, max);
    std::memcpy(dest, text, length);
    dest[length] = '\0';
}

// The old text is freed and replaced by a fresh copy. A null label becomes an empty one.
static void _UX_popup_set_label(Button &button, const char *label) {
    const char *text = label != nullptr ? label : "";
    std::size_t length = std::strlen(text);
    char *copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    delete[] button.text;
    button.text = copy;
}

// The popup root sits at the origin, so a button's position is its screen corner, and the check
// pass then finds the cursor inside that button.
static void _UX_popup_focus(std::int32_t index) {
    const Button &button = UX_popup_button_group->buttons[index];
    UX_cursor_pos = button.position;
}

void UX_popup_show(const char *text, std::uint8_t buttons_count, const char *first_label,
                   const char *second_label, bool has_input, const char *initial_input,
                   UX_popup_close_callback callback) {
    // Ignored while a popup shows or before UX_popup_init.
    if (_UX_popup_enabled || UX_popup_button_group == nullptr) return;
    _UX_copy_cut(_UX_popup_buffer, text != nullptr ? text : "", UX_POPUP_TEXT_MAX);
    Button &first = UX_popup_button_group->buttons[0];
    Button &second = UX_popup_button_group->buttons[1];
    // One button is centred and the second is hidden. Any count other than 1 or 2 hides both,
    // which leaves only cancel to close the popup.
    if (buttons_count == 1) {
        first.status = BUTTON_STATUS_NORMAL;
        first.position.x = _UX_POPUP_SINGLE_X;
        second.status = BUTTON_STATUS_HIDDEN;
        _UX_popup_set_label(first, first_label);
    } else if (buttons_count == 2) {
        first.status = BUTTON_STATUS_NORMAL;
        first.position.x = _UX_POPUP_FIRST_X;
        second.status = BUTTON_STATUS_NORMAL;
        second.position.x = _UX_POPUP_SECOND_X;
        _UX_popup_set_label(first, first_label);
        _UX_popup_set_label(second, second_label);
    } else {
        first.status = BUTTON_STATUS_HIDDEN;
        second.status = BUTTON_STATUS_HIDDEN;
    }
    _UX_popup_has_input = has_input;
    if (has_input && initial_input != nullptr) {
        _UX_copy_cut(_UX_popup_buffer_input, initial_input, UX_POPUP_INPUT_MAX);
    }
    _UX_popup_enabled = true;
    _UX_popup_close = false;
    _UX_popup_close_callback = callback;
    _UX_popup_last_button_pressed = BUTTON_ID_POPUP_NONE;
    _UX_popup_cursor_index = 0;
    // With no buttons the count is 0 and focus moves are skipped. Focusing the hidden first button
    // then lights nothing.
    _UX_popup_cursor_max_index = buttons_count;
    _UX_popup_focus(0);
}

static bool _UX_popup_accepts(int c) {
    // The range '0' to 'Z' also lets in : ; < = > ? and @.
    if ((c >= '0' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    switch (c) {
    case ' ':
    case '!':
    case '#':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '_':
        return true;
    default:
        return false;
    }
}

static void _UX_popup_edit_input() {
    std::size_t length = std::strlen(_UX_popup_buffer_input);
    // Backspace wins the frame: no typed character is read while it is pressed or repeating.
    if (input_is_keyboard_key_pressed_or_repeated(_UX_KEY_BACKSPACE)) {
        if (length > 0) _UX_popup_buffer_input[length - 1] = '\0';
        return;
    }
    // Reads the queued characters until none is left or the buffer is full; refused characters are
    // dropped.
    while (length < UX_POPUP_INPUT_MAX) {
        int c = GetCharPressed();
        if (c == 0) break;
        if (!_UX_popup_accepts(c)) continue;
        _UX_popup_buffer_input[length++] = static_cast<char>(c);
        _UX_popup_buffer_input[length] = '\0';
    }
}

// Left and right walk the shown buttons with wrap-around.
static void _UX_popup_move_focus() {
    std::int32_t count = _UX_popup_cursor_max_index;
    if (count < 1 || count > static_cast<std::int32_t>(UX_popup_button_group_len)) return;
    std::int32_t index = _UX_popup_cursor_index;
    if (input_is_pressed_nav(INPUT_NAV_LEFT)) {
        // With two buttons, left from index 0 wraps to 1, and right from 1 wraps to 0.
        index = index > 0 ? index - 1 : count - 1;
    } else if (input_is_pressed_nav(INPUT_NAV_RIGHT)) {
        index = index + 1 < count ? index + 1 : 0;
    }
    if (index == _UX_popup_cursor_index) return;
    _UX_popup_cursor_index = index;
    _UX_popup_focus(index);
}

void _UX_callback_popup_check_buttons(ButtonGroup *group, std::size_t button_index) {
    _UX_popup_last_button_pressed = BUTTON_ID_POPUP_NONE;
    std::uint8_t id = group->buttons[button_index].id;
    if (id == BUTTON_ID_POPUP_FIRST || id == BUTTON_ID_POPUP_SECOND) {
        _UX_popup_last_button_pressed = id;
        _UX_popup_close = true;
    }
}

// Returns true whenever a popup was open at the start of the call, including the call that closes
// it, and false otherwise.
bool UX_popup_update(void) {
    if (!_UX_popup_enabled) return false;
    if (input_is_pressed_nav(INPUT_NAV_CANCEL)) {
        // Cancel counts as the second button even when only one button is shown.
        _UX_popup_last_button_pressed = BUTTON_ID_POPUP_SECOND;
        _UX_popup_close = true;
    }
    if (_UX_popup_has_input) _UX_popup_edit_input();
    _UX_popup_move_focus();
    // Runs after the focus move, so a button focused by keys is hovered in the same frame.
    UX_check_buttons(UX_popup_button_group, _UX_callback_popup_check_buttons);
    if (_UX_popup_close) {
        _UX_popup_close = false;
        // Closed before the callback, so that the callback may open the next popup.
        _UX_popup_enabled = false;
        // The callback gets the input buffer even when the popup had no field; the flag tells it
        // whether to use it.
        if (_UX_popup_close_callback != nullptr) {
            _UX_popup_close_callback(_UX_popup_last_button_pressed, _UX_popup_has_input,
                                     _UX_popup_buffer_input);
        }
    }
    return true;
}

// Drawn back to front: the shade over the whole window, the panel, the input and caret, the
// message, then the buttons.
void UX_popup_draw(void) {
    if (!_UX_popup_enabled) return;
    DrawRectangle(0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, _UX_POPUP_SHADE);
    const Texture2D &panel = _UX_popup_has_input ? UX_popup_2_texture : UX_popup_texture;
    const Rectangle *source = _UX_popup_has_input ? UX_popup_2 : UX_popup;
    if (source != nullptr) {
        DrawTexturePro(panel, *source, _UX_POPUP_PANEL, Vector2{0, 0}, 0.0f, WHITE);
    }
    if (_UX_popup_has_input) {
        DrawTextEx(font2, _UX_popup_buffer_input, _UX_POPUP_INPUT_AT, _UX_POPUP_INPUT_SIZE, 0,
                   INTERFACE_GREEN);
        // Caret x is 366 plus the text width plus 10, so text 100 pixels wide puts it at 476.
        float width = MeasureTextEx(font2, _UX_popup_buffer_input, _UX_POPUP_INPUT_SIZE, 0).x;
        int caret_x = static_cast<int>(_UX_POPUP_INPUT_AT.x + width +
                                       static_cast<float>(_UX_POPUP_CARET_GAP));
        DrawRectangle(caret_x, _UX_POPUP_CARET_Y, _UX_POPUP_CARET_WIDTH, _UX_POPUP_CARET_HEIGHT,
                      INTERFACE_GREEN);
    }
    DrawTextEx(font1, _UX_popup_buffer, _UX_POPUP_MESSAGE_AT, _UX_POPUP_MESSAGE_SIZE, 0, BLACK);
    UX_draw_button_group(UX_popup_button_group, 0);
}
