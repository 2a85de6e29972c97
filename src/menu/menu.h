// The main menu: the title, three help pages, the about page, the levelpack
// lists (play and edit) and the level list with the player's progress.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/catalogue.h"
#include "ui/ux_buttons.h"

enum : std::uint8_t {
    MENU_MODE_TITLE = 0,
    MENU_MODE_HELP = 2,
    MENU_MODE_ABOUT = 3,
    MENU_MODE_SELECT_LEVELPACK = 4,
    MENU_MODE_EDIT_LEVELPACK = 5,
    MENU_MODE_SELECT_LEVEL = 6,
};

// Children of the menu tree: the title buttons, the help page's and the about page's Back.
enum : std::size_t {
    MENU_GROUP_MAIN = 0,
    MENU_GROUP_HELP = 1,
    MENU_GROUP_ABOUT = 2,
};
inline constexpr std::size_t menu_button_groups_len = 3;
inline constexpr std::uint8_t menu_help_text_count = 3;

// Children of both list trees: the navigation buttons and the paged rows.
enum : std::size_t {
    MENU_LIST_GROUP_NAV = 0,
    MENU_LIST_GROUP_ROWS = 1,
};
inline constexpr std::size_t MENU_LIST_TREE_CHILDREN = 2;

// Where the list's rows sit and how they page: a row is 135 pixels high, five a page.
inline constexpr Vector2 MENU_LIST_POSITION = {1012, 76};
inline constexpr std::int32_t MENU_LIST_FIRST_Y = 0;
inline constexpr std::int32_t MENU_LIST_STEP_Y = 135;
inline constexpr std::size_t MENU_LIST_PAGE_SIZE = 5;
// A row's Play button, inside the row.
inline constexpr Vector2 MENU_ROW_PLAY_POSITION = {233, 60};

// The about page's two links. The addresses live here and nowhere else.
inline constexpr const char *M_URL_MAKERS = "https://quincelantern.example/";
inline constexpr const char *M_URL_GAME = "https://quincelantern.example/plumvault/";
// Link areas in window pixels, both edges included.
struct MenuLinkArea {
    float left, top, right, bottom;
    const char *url;
};
inline constexpr MenuLinkArea M_LINK_MAKERS = {660, 425, 1182, 455, M_URL_MAKERS};
inline constexpr MenuLinkArea M_LINK_GAME = {627, 653, 1290, 705, M_URL_GAME};

// The menu's messages.
inline constexpr const char *M_TEXT_QUIT = "Are you sure you want to quit?";
inline constexpr const char *M_TEXT_LEVELS_ERROR = "Error while loading levels data";
inline constexpr const char *M_TEXT_SAVE_ERROR =
    "Error while loading existing save\ndata file. A new file will be\ncreated.";

extern std::uint8_t menu_current_mode;
extern ButtonGroup *menu_button_groups;
extern ButtonGroup *levelpacks_preview_button_groups;
extern LevelpackPreview *levelpacks_preview_list;
extern int levelpacks_preview_len;
extern ButtonGroup *levels_button_groups;
extern std::size_t levels_button_groups_len;
extern std::uint8_t menu_levelpack_offset;
extern bool menu_reload_levelpack_offsets;
extern std::uint8_t menu_level_offset;
extern bool menu_reload_level_offsets;
extern std::uint8_t menu_selected_levelpack_id;
extern std::uint8_t menu_loaded_total_levels_count;
extern std::uint8_t menu_loaded_finished_levels_count;
extern std::int32_t _menu_cursor_index;
extern std::uint8_t menu_help_text_index;
// Reads the catalogue the levelpack lists show. The shipped game finds one
// pack at most; tests put several here.
extern void (*M_catalogue_read)(LevelpackPreview **list, int *count);

// Screen entry points.
bool M_enter(void);
void M_leave(void);
void M_update(void);
bool M_draw_init(void);
void M_draw(void);
void M_draw_end(void);

// Modes; keep (for the level list) means lp is loaded already and the list
// starts at its current level.
void _M_set_mode(std::uint8_t mode, std::uint8_t keep);
void _M_show_exit(void);
void _M_exit_popup_callback(std::uint8_t button_id, bool has_input, const char *input);
void _M_load_editor(void);

// Activation callbacks of the three trees.
void _M_callback_check_buttons(ButtonGroup *group, std::size_t button_index);
void _M_levelpacks_preview_callback_check_buttons(ButtonGroup *group, std::size_t button_index);
void _M_levels_callback_check_buttons(ButtonGroup *group, std::size_t button_index);

// Build callbacks of the three trees (menu_trees.cpp).
void _M_callback_button_groups_start(ButtonGroup **root_slot, std::size_t children_count,
                                     std::size_t buttons_count);
void _M_callback_levelpacks_preview_button_groups_start(ButtonGroup **root_slot,
                                                        std::size_t children_count,
                                                        std::size_t buttons_count);
void _M_callback_levels_button_groups_start(ButtonGroup **root_slot, std::size_t children_count,
                                            std::size_t buttons_count);
// A level of lp opens once the one before it has been won.
bool _M_level_unlocked(std::size_t index);
// Absolute top-left corner of a title button, for keyboard focus.
Vector2 _M_title_button_position(std::int32_t index);
// Number of title buttons.
std::int32_t _M_title_button_count(void);
// Absolute top-left corner of the top row's Play button.
Vector2 _M_list_top_play_position(void);
