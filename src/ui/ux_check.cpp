// The per-frame pass over a button tree and the mouse's hold on the focus point.
#include "platform/input.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"

static constexpr int _UX_MOUSE_LEFT = 0;

static bool _UX_is_held() {
    return input_is_mouse_down(_UX_MOUSE_LEFT) || input_is_down_nav(INPUT_NAV_ACCEPT);
}

static bool _UX_is_released() {
    return input_is_mouse_released(_UX_MOUSE_LEFT) || input_is_released_nav(INPUT_NAV_ACCEPT);
}

static bool _UX_cursor_inside(const Button &button, Vector2 group_origin) {
    int left = static_cast<int>(group_origin.x + button.position.x);
    int top = static_cast<int>(group_origin.y + button.position.y);
    return static_cast<float>(left) <= UX_cursor_pos.x &&
           UX_cursor_pos.x < static_cast<float>(left + button.width) &&
           static_cast<float>(top) <= UX_cursor_pos.y &&
           UX_cursor_pos.y < static_cast<float>(top + button.height);
}

// Only the first button under the cursor in walk order reacts; every later
// one is released, so overlapping buttons never both light up.
void _UX_check_buttons_rec(ButtonGroup *group, bool *found, Vector2 origin,
                           UX_activate_callback callback) {
    if (!group->visible) return;
    Vector2 group_origin = {origin.x + group->position.x, origin.y + group->position.y};
    for (std::size_t i = 0; i < group->buttons_count; i++) {
        Button &button = group->buttons[i];
        if (button.status == BUTTON_STATUS_HIDDEN) continue;
        if (*found || !_UX_cursor_inside(button, group_origin)) {
            if (button.status != BUTTON_STATUS_SELECTED) button.status = BUTTON_STATUS_NORMAL;
            continue;
        }
        *found = true;
        if (_UX_is_held()) {
            button.status = BUTTON_STATUS_PRESSED;
        } else if (button.status == BUTTON_STATUS_PRESSED && _UX_is_released()) {
            // The status stays PRESSED: the callback may select it again or
            // change the tree, and the next pass turns it into HOVER.
            if (callback != nullptr) callback(group, i);
        } else if (button.status != BUTTON_STATUS_SELECTED) {
            button.status = BUTTON_STATUS_HOVER;
        }
    }
    for (std::size_t i = 0; i < group->children_count; i++)
        _UX_check_buttons_rec(&group->children[i], found, group_origin, callback);
}

void UX_check_buttons(ButtonGroup *root, UX_activate_callback callback) {
    if (root == nullptr) return;
    bool found = false;
    _UX_check_buttons_rec(root, &found, Vector2{0, 0}, callback);
}

void UX_check_mouse_position(void) {
    Vector2 mouse = GetMousePosition();
    // A press is where the player points, moved or not: a tap on a touch
    // screen, or a click after the keys moved the focus elsewhere.
    if (input_is_mouse_pressed(_UX_MOUSE_LEFT)) {
        UX_cursor_pos = mouse;
        _UX_mouse_pos_prev = mouse;
        return;
    }
    // (0, 0) is what the mouse reads before it was ever seen: not a movement.
    if (_UX_mouse_pos_prev.x == 0 && _UX_mouse_pos_prev.y == 0) _UX_mouse_pos_prev = mouse;
    if (mouse.x == _UX_mouse_pos_prev.x && mouse.y == _UX_mouse_pos_prev.y) return;
    if (mouse.x != 0 && mouse.y != 0) UX_cursor_pos = mouse;
    _UX_mouse_pos_prev = mouse;
}
