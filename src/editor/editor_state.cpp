// The editor's globals, apart from its code so that the grid edits can be
// used (and tested) without the rest of the screen.
#include "editor/editor.h"
#include "editor/editor_grid.h"

std::uint8_t LE_mode = LE_MODE_TILES;
std::uint8_t LE_loaded_level_id = 0;
std::uint8_t LE_selected_tile_id = 0;
ButtonGroup *LE_button_groups = nullptr;
bool LE_mouse_left_down = false;
bool LE_mouse_left_down_prev = false;
bool LE_mouse_on_grid = false;
std::int32_t LE_mouse_row = 15;
std::int32_t LE_mouse_col = 20;
std::uint8_t LE_mouse_row_prev = 15;
std::uint8_t LE_mouse_col_prev = 20;
std::uint8_t LE_level_offset = 0;
std::uint8_t LE_levels_per_page = 0;

bool LE_save_current_level = false;
bool LE_save_levelpack = false;
bool LE_reload_button_groups = false;
bool LE_reload_level = false;
std::uint8_t LE_reload_level_id = 0;
bool LE_reload_offsets = false;
bool LE_reload_offsets_focus_loaded = false;
bool LE_test_level = false;
bool LE_verdict_stale = false;
