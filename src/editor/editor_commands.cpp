// What the editor's buttons and popups do: modes, renames, the level
// commands and saving. Most commands only set requests that the update
// carries out after the button pass.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "platform/util.h"
#include "raylib.h"
#include "ui/ux_popup.h"

namespace {

constexpr const char *LE_BACKUP_SUFFIX = ".bak";

void _LE_show_rename(const char *current, UX_popup_close_callback callback) {
    UX_popup_show("Set new levelpack name", 2, "Save", "Cancel", true, current ? current : "",
                  callback);
}

bool _LE_rename_confirmed(std::uint8_t button_id, const char *input) {
    return button_id != BUTTON_ID_POPUP_SECOND && input && input[0] != '\0';
}

void _LE_select_palette_entry(ButtonGroup *group, std::size_t button_index) {
    LE_selected_tile_id = group->buttons[button_index].id;
    for (std::size_t i = 0; i < group->buttons_count; i++)
        UX_set_button_status(&group->buttons[i], BUTTON_STATUS_NORMAL);
    UX_set_button_status(&group->buttons[button_index], BUTTON_STATUS_SELECTED);
}

void _LE_tools_command(std::uint8_t id) {
    switch (id) {
    case BUTTON_ID_LE_LEVELS:
        _LE_set_mode(LE_MODE_LEVELS);
        break;
    case BUTTON_ID_LE_TOGGLE:
        _LE_set_mode(LE_mode != LE_MODE_TILES ? LE_MODE_TILES : LE_MODE_OBJECTS);
        break;
    case BUTTON_ID_LE_PACK_NAME:
        if (lp) _LE_show_rename(lp->name, _LE_callback_set_levelpack_name);
        break;
    case BUTTON_ID_LE_PACK_AUTHOR:
        if (lp) _LE_show_rename(lp->author, _LE_callback_set_levelpack_author);
        break;
    case BUTTON_ID_LE_LEVEL_NAME:
        if (l) _LE_show_rename(l->name, _LE_callback_set_level_name);
        break;
    case BUTTON_ID_LE_SAVE:
        LE_save_current_level = true;
        LE_save_levelpack = true;
        break;
    case BUTTON_ID_LE_EXIT:
        _LE_show_exit_popup();
        break;
    case BUTTON_ID_LE_TEST:
        LE_test_level = true;
        break;
    default:
        break;
    }
}

void _LE_levels_command(std::uint8_t id) {
    const std::uint8_t level_count = lp ? lp->level_count : 0;
    switch (id) {
    case BUTTON_ID_LE_LIST_BACK:
        _LE_set_mode(LE_MODE_TILES);
        break;
    case BUTTON_ID_LE_LIST_DOWN:
        if (LE_level_offset + 1 < level_count) LE_level_offset++;
        LE_reload_offsets = true;
        break;
    case BUTTON_ID_LE_LIST_UP:
        if (LE_level_offset > 0) LE_level_offset--;
        LE_reload_offsets = true;
        break;
    case BUTTON_ID_LE_ADD_LEVEL:
        _LE_add_level();
        break;
    default:
        break;
    }
}

void _LE_level_row_command(std::uint8_t id, std::uint8_t row) {
    switch (id) {
    case BUTTON_ID_LE_LOAD_LEVEL:
        _LE_show_level(row);
        break;
    case BUTTON_ID_LE_DELETE_LEVEL:
        _LE_delete_level(row);
        break;
    case BUTTON_ID_LE_LEVEL_DOWN:
        _LE_move_level(row, 1);
        break;
    case BUTTON_ID_LE_LEVEL_UP:
        _LE_move_level(row, -1);
        break;
    default:
        break;
    }
}

} // namespace

void _LE_show_message(const char *text) {
    UX_popup_show(text, 1, "Ok", "", false, nullptr, nullptr);
}

void _LE_callback_check_buttons(ButtonGroup *group, std::size_t button_index) {
    if (!group || button_index >= group->buttons_count) return;
    const std::uint8_t id = group->buttons[button_index].id;
    switch (group->kind) {
    case GROUP_EDITOR_TOOLS:
        _LE_tools_command(id);
        break;
    case GROUP_EDITOR_TILES:
    case GROUP_EDITOR_OBJECTS:
        _LE_select_palette_entry(group, button_index);
        break;
    case GROUP_EDITOR_LEVELS:
        _LE_levels_command(id);
        break;
    case GROUP_EDITOR_LEVEL_ROW:
        _LE_level_row_command(id, std::uint8_t(group->value));
        break;
    default:
        break;
    }
}

void _LE_add_level() {
    if (!LP_add_level()) {
        _LE_show_message("Max number of levels achieved");
        return;
    }
    LE_reload_button_groups = true;
    LE_save_current_level = true; // the level being left, still at its index
    LE_reload_level = true;
    LE_reload_level_id = std::uint8_t(lp->level_count - 1);
    LE_reload_offsets = true;
    LE_reload_offsets_focus_loaded = true;
}

void _LE_show_level(std::uint8_t index) {
    LE_save_current_level = true;
    LE_reload_level = true;
    LE_reload_level_id = index;
}

// The loaded level is stored where it now stands, so deleting or moving
// another level never costs its edits; a level read back from the pack over
// it would otherwise be its last stored version.
void _LE_delete_level(std::uint8_t index) {
    if (!LP_delete_level(index)) {
        _LE_show_message("Cannot delete level");
        return;
    }
    LE_reload_button_groups = true;
    LE_reload_offsets = true;
    LE_reload_offsets_focus_loaded = true;
    if (LE_loaded_level_id == index) {
        // Its edits go with it; the level before it is shown.
        LE_reload_level = true;
        LE_reload_level_id = index > 0 ? index - 1 : 0;
        return;
    }
    if (LE_loaded_level_id > index) LE_loaded_level_id--;
    LE_reload_level_id = LE_loaded_level_id;
    // Should the store fail, the edits still live in the open level.
    _LE_store_level(LE_loaded_level_id);
}

void _LE_move_level(std::uint8_t index, std::int8_t dir) {
    if (!LP_move_level(index, dir)) return;
    LE_reload_button_groups = true;
    const std::uint8_t other = std::uint8_t(index + dir);
    if (LE_loaded_level_id != index && LE_loaded_level_id != other) {
        _LE_store_level(LE_loaded_level_id);
        return;
    }
    // The editor stays at the loaded place, which now holds the other level.
    const std::uint8_t stands_at = LE_loaded_level_id == index ? other : index;
    if (_LE_store_level(stands_at)) {
        LE_reload_level = true;
        LE_reload_level_id = LE_loaded_level_id;
    } else {
        // Nothing is read back over edits that could not be stored: the open
        // level stays on screen, at its new place.
        LE_loaded_level_id = stands_at;
        LE_reload_level_id = stands_at;
    }
}

void _LE_show_exit_popup() {
    UX_popup_show("Are you sure you want to quit?\nUnsaved changes will be lost", 2, "Exit", "No",
                  false, nullptr, _LE_callback_exit);
}

void _LE_callback_exit(std::uint8_t button_id, bool, const char *) {
    if (button_id != BUTTON_ID_POPUP_SECOND) game_status_new = GAME_STATUS_MENU;
}

void _LE_callback_set_levelpack_name(std::uint8_t button_id, bool, const char *input) {
    if (!_LE_rename_confirmed(button_id, input)) return;
    LP_set_name(input);
    LE_set_display_names();
}

void _LE_callback_set_levelpack_author(std::uint8_t button_id, bool, const char *input) {
    if (!_LE_rename_confirmed(button_id, input)) return;
    LP_set_author(input);
    LE_set_display_names();
}

void _LE_callback_set_level_name(std::uint8_t button_id, bool, const char *input) {
    if (!_LE_rename_confirmed(button_id, input) || !l) return;
    L_set_name(input);
    LE_reload_button_groups = true;
    LE_save_current_level = true;
    LE_set_display_names();
}

// The game plays only the pack it was built with, so a save made by mistake
// is undone by putting the ".bak" back by hand. The old file is copied before
// the new one replaces it; without a copy nothing is replaced.
bool _LE_write_levelpack() {
    if (!lp || !lp->file_name) return false;
    std::string path(get_file_path_len(lp->file_name, nullptr), '\0');
    get_file_path(path.data(), lp->file_name, nullptr);
    const std::string backup = path + LE_BACKUP_SUFFIX;
    std::error_code error;
    const auto old_size = std::filesystem::file_size(path, error);
    if (!error && old_size > 0) {
        int size = 0;
        unsigned char *old = LoadFileData(path.c_str(), &size);
        const bool kept = old && SaveFileData(backup.c_str(), old, size);
        UnloadFileData(old);
        if (!kept) return false;
    }
    return LP_save_levelpack();
}
