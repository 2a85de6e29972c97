// The level editor screen: edits the levels of the loaded pack lp one at a
// time in l, in three modes (back tiles, objects, the level list), and saves
// the whole pack to its file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ux_buttons.h"

enum : std::uint8_t {
    LE_MODE_TILES = 0,
    LE_MODE_OBJECTS = 1,
    LE_MODE_LEVELS = 2,
};

// The editor's button ids (the palettes use cell codes and object tools).
enum : std::uint8_t {
    BUTTON_ID_LE_LEVELS = 0,
    BUTTON_ID_LE_TOGGLE = 1,
    BUTTON_ID_LE_PACK_NAME = 2,
    BUTTON_ID_LE_PACK_AUTHOR = 3,
    BUTTON_ID_LE_LEVEL_NAME = 4,
    BUTTON_ID_LE_SAVE = 5,
    BUTTON_ID_LE_EXIT = 6,
    BUTTON_ID_LE_LIST_BACK = 7,
    BUTTON_ID_LE_LIST_DOWN = 8,
    BUTTON_ID_LE_LIST_UP = 9,
    BUTTON_ID_LE_ADD_LEVEL = 10,
    BUTTON_ID_LE_LOAD_LEVEL = 11,
    BUTTON_ID_LE_DELETE_LEVEL = 12,
    BUTTON_ID_LE_LEVEL_DOWN = 13,
    BUTTON_ID_LE_LEVEL_UP = 14,
    BUTTON_ID_LE_TEST = 15,
};

// Children of the root, in build order.
enum : std::size_t {
    LE_GROUP_TOOLS = 0,
    LE_GROUP_TILES = 1,
    LE_GROUP_OBJECTS = 2,
    LE_GROUP_LEVELS = 3,
};

inline constexpr std::size_t LE_button_groups_len = 4;
inline constexpr std::size_t LE_levels_buttons_per_single_level = 4;
inline constexpr std::uint8_t LE_LEVELS_PER_PAGE_MAX = 4;

// The grid area the mouse paints in, window pixels (strict bounds).
inline constexpr float LE_GRID_LEFT = 48.0f;
inline constexpr float LE_GRID_TOP = 48.0f;
inline constexpr float LE_GRID_RIGHT = 1008.0f;
inline constexpr float LE_GRID_BOTTOM = 768.0f;

extern std::uint8_t LE_mode;
extern std::uint8_t LE_loaded_level_id;
extern std::uint8_t LE_selected_tile_id;
extern ButtonGroup *LE_button_groups;
extern bool LE_mouse_left_down;
extern bool LE_mouse_left_down_prev;
extern bool LE_mouse_on_grid;
extern std::int32_t LE_mouse_row;
extern std::int32_t LE_mouse_col;
extern std::uint8_t LE_mouse_row_prev;
extern std::uint8_t LE_mouse_col_prev;
extern std::uint8_t LE_level_offset;
extern std::uint8_t LE_levels_per_page;

// Requests set by commands and carried out at the end of the update, in the
// order listed here.
extern bool LE_save_current_level;
extern bool LE_save_levelpack;
extern bool LE_reload_button_groups;
extern bool LE_reload_level;
extern std::uint8_t LE_reload_level_id;
extern bool LE_reload_offsets;
extern bool LE_reload_offsets_focus_loaded;
// Request: play the open level in the level screen (last: the level is
// stored and shown as the other requests leave it).
extern bool LE_test_level;

// The open level changed since the verdict was last asked for; it is asked
// for again once the mouse button is up.
extern bool LE_verdict_stale;

// The frame loop's six entry points.
bool LE_enter();
void LE_leave();
void LE_update_level();
bool LE_draw_init();
void LE_draw_end();
void LE_draw();

// Rebuilds the three shortened names from lp and l.
void LE_set_display_names();

// The screen's own steps, open to its files and its tests.
void _LE_set_mode(std::uint8_t mode);
void _LE_button_groups_update_visibility(ButtonGroup *group);
void _LE_callback_button_groups_start(ButtonGroup **root, std::size_t children_count,
                                      std::size_t buttons_count);
void _LE_callback_check_buttons(ButtonGroup *group, std::size_t button_index);
void _LE_update_mouse();
bool _LE_load_level(std::uint8_t index);
void _LE_unload_level();
// Stores l into the pack entry at index. False, with the entry unchanged, when
// l cannot be turned into raw data or the pack cannot take the copy.
bool _LE_store_level(std::uint8_t index);
bool _LE_save_current_level();
void _LE_add_level();
void _LE_show_level(std::uint8_t index);
void _LE_delete_level(std::uint8_t index);
void _LE_move_level(std::uint8_t index, std::int8_t dir);
void _LE_show_exit_popup();
// A message with the single button "Ok".
void _LE_show_message(const char *text);
void _LE_callback_exit(std::uint8_t button_id, bool has_input, const char *input);
void _LE_callback_set_levelpack_name(std::uint8_t button_id, bool has_input, const char *input);
void _LE_callback_set_levelpack_author(std::uint8_t button_id, bool has_input, const char *input);
void _LE_callback_set_level_name(std::uint8_t button_id, bool has_input, const char *input);
// Writes lp to its file, keeping the file it replaces beside it as ".bak".
bool _LE_write_levelpack();

// Test play: starts it from the open level (a message when the level cannot
// be played), and takes the editor up again where it was left.
void _LE_start_test_play();
// Whether the editor comes back from a test play; forgets a stale one if not.
bool _LE_test_return_ready();
// The loaded level's index and the list's page as they were left.
void _LE_test_return_ids();
// The open level with its edits back into l.
bool _LE_test_return_load();
// The mode, palette entry and verdict as they were left (the verdict's worker
// is running); the return is then used up.
void _LE_test_return_mode();
void _LE_test_return_drop();
