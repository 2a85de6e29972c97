// Trees of button groups with one shared focus point. A screen builds its tree
// once, checks it once a frame against UX_cursor_pos and hears of activations
// through its callback; the mouse, the keyboard and the gamepad all move the
// same point, so every control behaves alike whatever the player holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raylib.h"

enum : std::uint8_t {
    BUTTON_LARGE = 0,
    BUTTON_SMALL = 1,
    BUTTON_ICON = 2,
    BUTTON_MICRO = 3,
};

// The status is also the frame drawn for 0..3.
enum : std::uint8_t {
    BUTTON_STATUS_NORMAL = 0,
    BUTTON_STATUS_HOVER = 1,
    BUTTON_STATUS_PRESSED = 2,
    BUTTON_STATUS_SELECTED = 3,
    BUTTON_STATUS_HIDDEN = 4,
};

// Group kinds: the toolkit gives only GROUP_ROOT, the rest tag the screens' groups.
enum : std::uint8_t {
    GROUP_ROOT = 0,
    GROUP_EDITOR_TOOLS = 1,
    GROUP_EDITOR_TILES = 2,
    GROUP_EDITOR_OBJECTS = 3,
    GROUP_EDITOR_LEVELS = 4,
    GROUP_EDITOR_LEVEL_ROW = 5,
    GROUP_MENU_MAIN = 6,
    GROUP_MENU_HELP = 7,
    GROUP_MENU_ABOUT = 8,
    GROUP_MENU_LIST_NAV = 9,
    GROUP_MENU_LIST = 10,
    GROUP_MENU_LEVELPACK_ROW = 11,
    GROUP_MENU_LEVEL_ROW = 12,
    GROUP_LEVEL_HUD = 13,
};

// Button ids outside the editor; list rows carry their row index instead.
enum : std::uint8_t {
    BUTTON_ID_PLAY = 15,
    BUTTON_ID_EDITOR = 16,
    BUTTON_ID_HELP = 17,
    BUTTON_ID_ABOUT = 18,
    BUTTON_ID_EXIT = 19,
    BUTTON_ID_BACK = 20,
    BUTTON_ID_UP = 21,
    BUTTON_ID_DOWN = 22,
    BUTTON_ID_POPUP_NONE = 23,
    BUTTON_ID_POPUP_FIRST = 24,
    BUTTON_ID_POPUP_SECOND = 25,
    BUTTON_ID_RESET = 26,
    BUTTON_ID_QUIT = 27,
};

// Out of range of both icon strips: the button shows its label.
inline constexpr std::uint8_t BUTTON_ICON_NONE = 25;

struct ButtonGroupPaging {
    std::int32_t first_y;
    std::int32_t step_y;
    std::size_t page_size;
};

struct Button {
    Vector2 position; // from the group's origin
    std::uint8_t type;
    std::uint8_t status;
    char *text; // owned; "" when none was given
    std::uint8_t id;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t frames_count;
    Rectangle **frames; // the type's frame table, owned by the interface assets
    Texture2D *texture; // the type's texture, owned by the interface assets
    Vector2 text_offset;
    Vector2 pressed_shift;
    float font_size;
    std::uint8_t icon;
};

struct ButtonGroup {
    std::uint8_t visible;
    std::uint8_t kind;
    char *title;
    char *title_display; // shortened to 250 px in font2
    char *subtitle;
    char *subtitle_display; // shortened to 150 px in font2
    Vector2 position;       // from the parent's origin
    Button *buttons;
    std::size_t buttons_count;
    ButtonGroup *children; // records, not pointers
    std::size_t children_count;
    std::size_t value; // the screen's number for the group (a row's level index)
    bool record_mark;  // a level row whose best count is at the vault record
    ButtonGroupPaging *paging;
};

using UX_build_callback = void (*)(ButtonGroup **root_slot, std::size_t children_count,
                                   std::size_t buttons_count);
using UX_activate_callback = void (*)(ButtonGroup *group, std::size_t button_index);

// The focus point: the mouse puts it under the pointer, key navigation on the
// top-left corner of the button to focus.
extern Vector2 UX_cursor_pos;

inline constexpr float UX_TITLE_MAX_WIDTH = 250.0f;
inline constexpr float UX_SUBTITLE_MAX_WIDTH = 150.0f;

void UX_button_groups_start(ButtonGroup **root_slot, std::size_t children_count,
                            std::size_t buttons_count, UX_build_callback build);
void UX_set_button_group(ButtonGroup *group, std::size_t buttons_count, std::size_t children_count,
                         std::uint8_t kind, std::size_t value, Vector2 position, const char *title,
                         const char *subtitle);
void UX_set_button_group_offset(ButtonGroup *group, std::int32_t first_y, std::int32_t step_y,
                                std::size_t page_size);
void UX_set_button(Button *button, std::uint8_t id, const char *text, std::uint8_t type,
                   Vector2 position);
void UX_set_button_icon(Button *button, std::uint8_t icon);
void UX_set_button_status(Button *button, std::uint8_t status);
Vector2 _UX_get_button_type_size(std::uint8_t type);

void UX_check_mouse_position(void);
void UX_check_buttons(ButtonGroup *root, UX_activate_callback callback);
void _UX_check_buttons_rec(ButtonGroup *group, bool *found, Vector2 origin,
                           UX_activate_callback callback);
void UX_set_level_single_offsets(ButtonGroup *root, std::uint8_t first);
void _UX_set_level_single_offsets_rec(ButtonGroup *group, std::uint8_t first);
void UX_button_groups_free(ButtonGroup *root);
void _UX_button_groups_free_rec(ButtonGroup *group);

// A copy of text shortened from its end to at most max_width in font2 at 25,
// ending in "..." when cut (null for null). Owned by the caller, who releases
// it with delete[], as the tree releases its own texts.
char *UX_shorten_text(const char *text, float max_width);
// The same at another size of font2 (the HUD's and the editor's names).
char *UX_shorten_text_sized(const char *text, float font_size, float max_width);
