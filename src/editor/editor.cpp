// The editor screen: entering and leaving, mouse painting and the per-frame
// update with its deferred requests.
#include "editor/editor.h"

#include <cstdlib>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor_clipboard.h"
#include "editor/editor_draw.h"
#include "editor/editor_grid.h"
#include "editor/editor_measures.h"
#include "editor/editor_verdict.h"
#include "platform/input.h"
#include "play/cells.h"
#include "raylib.h"
#include "ui/ux_popup.h"

namespace {

void _LE_clear_requests() {
    LE_save_current_level = false;
    LE_save_levelpack = false;
    LE_reload_button_groups = false;
    LE_reload_level = false;
    LE_reload_level_id = 0;
    LE_reload_offsets = false;
    LE_reload_offsets_focus_loaded = false;
    LE_test_level = false;
}

void _LE_build_tree() {
    UX_button_groups_start(&LE_button_groups, LE_button_groups_len, 0,
                           _LE_callback_button_groups_start);
}

void _LE_free_tree() {
    if (LE_button_groups) UX_button_groups_free(LE_button_groups);
    LE_button_groups = nullptr;
}

void _LE_paint(std::int32_t row, std::int32_t col) {
    LE_verdict_stale = true;
    if (LE_mode == LE_MODE_TILES) {
        _LE_add_cell_back_content(row, col);
    } else if (LE_mode == LE_MODE_OBJECTS) {
        _LE_remove_cell_front_content(row, col);
        _LE_add_cell_front_content(row, col);
    }
}

// The order is the behaviour: the level being left is stored before another is
// loaded, a stored name is in the pack before the list is rebuilt, and the
// list is rebuilt before it is re-paged.
void _LE_carry_out_requests() {
    bool stored = true;
    if (LE_save_current_level) {
        LE_save_current_level = false;
        stored = _LE_save_current_level();
    }
    if (LE_save_levelpack) {
        LE_save_levelpack = false;
        // A pack written without the open level would hold its old version
        // under a message that says it was saved.
        _LE_show_message(stored && _LE_write_levelpack() ? "Levelpack saved successfully"
                                                         : "Error while saving levelpack");
    }
    if (LE_reload_button_groups) {
        LE_reload_button_groups = false;
        _LE_free_tree();
        _LE_build_tree();
        _LE_button_groups_update_visibility(LE_button_groups);
    }
    // The level left could not be stored: loading another over it would lose
    // its edits, so it stays open.
    if (LE_reload_level && !stored) {
        LE_reload_level = false;
        LE_reload_level_id = LE_loaded_level_id;
    }
    if (LE_reload_level) {
        LE_reload_level = false;
        _LE_unload_level();
        LE_loaded_level_id = LE_reload_level_id;
        if (!_LE_load_level(LE_loaded_level_id)) {
            _LE_show_message("Unexpected error");
            game_status_new = GAME_STATUS_MENU;
            return;
        }
        LE_set_display_names();
        L_beams_update();
    }
    if (LE_reload_offsets) {
        LE_reload_offsets = false;
        if (LE_reload_offsets_focus_loaded &&
            (LE_loaded_level_id < LE_level_offset ||
             LE_loaded_level_id >= LE_level_offset + LE_levels_per_page))
            LE_level_offset = LE_loaded_level_id;
        LE_reload_offsets_focus_loaded = false;
        UX_set_level_single_offsets(LE_button_groups, LE_level_offset);
    }
    if (LE_test_level) {
        LE_test_level = false;
        _LE_start_test_play();
    }
}

// A drag asks once, when the button is let go, rather than at every cell.
// The verdict, and the designer panel's figures while it is shown, are asked
// for the level as it stands once the mouse button is up.
// One search at a time beside the frame loop: the figures are asked once the
// verdict is in, so the frame loop always keeps a core.
bool _LE_measures_due() {
    return LE_designer_shown && LE_measures_stale && !LE_verdict_stale &&
           LE_verdict_poll().kind != LE_VERDICT_THINKING;
}

void _LE_ask_verdict() {
    if ((!LE_verdict_stale && !_LE_measures_due()) || LE_mouse_left_down || !l) return;
    std::uint8_t *data = nullptr;
    std::uint32_t length = 0;
    char *name = nullptr;
    std::int32_t extra_value = 0;
    L_set_to_raw(&data, &length, &name, &extra_value);
    if (data) {
        if (LE_verdict_stale) {
            LE_verdict_ask(data, length);
            LE_verdict_stale = false;
            LE_measures_stale = true;
        }
        if (_LE_measures_due()) {
            LE_measures_ask(data, length);
            LE_measures_stale = false;
        }
    }
    L_free_raw_data(data, name);
}

} // namespace

bool _LE_load_level(std::uint8_t index) {
    if (!lp || !lp->entries || index >= lp->level_count) return false;
    const LevelpackEntry &entry = lp->entries[index];
    LE_verdict_stale = true;
    return L_load_from_raw_data(index, entry.raw_data, entry.raw_len);
}

void _LE_unload_level() {
    if (!l) return;
    L_unload_level(l);
    std::free(l);
    l = nullptr;
}

bool _LE_store_level(std::uint8_t index) {
    std::uint8_t *data = nullptr;
    std::uint32_t length = 0;
    char *name = nullptr;
    std::int32_t extra_value = 0;
    L_set_to_raw(&data, &length, &name, &extra_value);
    const bool stored =
        data && name && LP_replace_raw_level(index, data, length, name, extra_value);
    L_free_raw_data(data, name);
    return stored;
}

bool _LE_save_current_level() { return _LE_store_level(LE_loaded_level_id); }

bool LE_enter() {
    if (!lp || lp->level_count == 0) return false;
    if (l) {
        _LE_unload_level();
        return false;
    }
    // Back from a test play the editor takes up where it was left.
    const bool returning = _LE_test_return_ready();
    LE_loaded_level_id = 0;
    LE_level_offset = 0;
    if (returning) _LE_test_return_ids();
    _LE_build_tree();
    if (!(returning ? _LE_test_return_load() : _LE_load_level(0))) {
        // The frame loop never leaves a screen that failed to start.
        _LE_free_tree();
        _LE_test_return_drop();
        return false;
    }
    _LE_clear_requests();
    LE_mouse_on_grid = false;
    LE_mouse_row = LEVEL_UNPLACED_ROW;
    LE_mouse_col = LEVEL_UNPLACED_COL;
    LE_mouse_row_prev = LEVEL_UNPLACED_ROW;
    LE_mouse_col_prev = LEVEL_UNPLACED_COL;
    LE_mouse_left_down = false;
    LE_mouse_left_down_prev = false;
    LE_selected_tile_id = 0;
    LE_verdict_start();
    LE_panel_note(nullptr);
    LE_measures_stale = true;
    if (returning)
        _LE_test_return_mode();
    else
        _LE_set_mode(LE_MODE_TILES);
    L_beams_update();
    return true;
}

void LE_leave() {
    // The only waits on the searches: they have been told to stop first.
    LE_verdict_stop();
    LE_measures_stop();
    _LE_free_tree();
    _LE_unload_level();
}

void _LE_update_mouse() {
    LE_mouse_left_down_prev = LE_mouse_left_down;
    LE_mouse_left_down = input_is_mouse_down(MOUSE_BUTTON_LEFT);
    const Vector2 cursor = UX_cursor_pos;
    if (!(cursor.x > LE_GRID_LEFT && cursor.x < LE_GRID_RIGHT && cursor.y > LE_GRID_TOP &&
          cursor.y < LE_GRID_BOTTOM)) {
        LE_mouse_on_grid = false;
        return;
    }
    LE_mouse_row_prev = std::uint8_t(LE_mouse_row);
    LE_mouse_col_prev = std::uint8_t(LE_mouse_col);
    LE_mouse_col = std::int32_t((cursor.x - LEVEL_ORIGIN) / LEVEL_CELL_SIZE);
    LE_mouse_row = std::int32_t((cursor.y - LEVEL_ORIGIN) / LEVEL_CELL_SIZE);
    LE_mouse_on_grid = true;
    // A click paints its cell once; a drag paints each cell once as it enters it.
    const bool moved = LE_mouse_row != LE_mouse_row_prev || LE_mouse_col != LE_mouse_col_prev;
    if (LE_mouse_left_down && (!LE_mouse_left_down_prev || moved))
        _LE_paint(LE_mouse_row, LE_mouse_col);
}

void LE_update_level() {
    LE_set_verdict_display(LE_verdict_poll());
    LE_measures_poll();
    UX_check_mouse_position();
    if (UX_popup_update()) return;
    if (input_is_pressed_nav(INPUT_NAV_BACK)) {
        _LE_show_exit_popup();
        return;
    }
    if (input_is_key_pressed(KEY_T)) LE_test_level = true;
    _LE_clipboard_keys();
    _LE_designer_keys();
    _LE_update_mouse();
    UX_check_buttons(LE_button_groups, _LE_callback_check_buttons);
    _LE_carry_out_requests();
    _LE_ask_verdict();
}
