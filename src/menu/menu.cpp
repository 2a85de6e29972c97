// The menu's modes, its update and the activation callbacks of its trees.
#include "menu/menu.h"

#include <cstdio>

#include "app/game.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "menu/menu_preview.h"
#include "platform/input.h"
#include "raylib.h"
#include "ui/ux_popup.h"

// The menu's mode; in this file only _M_set_mode changes it.
std::uint8_t menu_current_mode = MENU_MODE_TITLE;
// Each of the three trees is built by UX_button_groups_start and released through _M_free_tree,
// which also sets the pointer to null.
ButtonGroup *menu_button_groups = nullptr;
ButtonGroup *levelpacks_preview_button_groups = nullptr;
// The pack catalogue; its length bounds menu_selected_levelpack_id.
LevelpackPreview *levelpacks_preview_list = nullptr;
int levelpacks_preview_len = 0;
ButtonGroup *levels_button_groups = nullptr;
std::size_t levels_button_groups_len = 0;
// List scroll offsets; a reload flag asks the next update to apply its offset to the tree.
std::uint8_t menu_levelpack_offset = 0;
bool menu_reload_levelpack_offsets = false;
std::uint8_t menu_level_offset = 0;
bool menu_reload_level_offsets = false;
std::uint8_t menu_selected_levelpack_id = 0;
std::uint8_t menu_loaded_total_levels_count = 0;
std::uint8_t menu_loaded_finished_levels_count = 0;
std::int32_t _menu_cursor_index = 0;
std::uint8_t menu_help_text_index = 0;
// The catalogue reader is a function pointer, defaulting to LP_init_preview_list.
void (*M_catalogue_read)(LevelpackPreview **list, int *count) = LP_init_preview_list;
// Accept was already held when the menu opened (the key that left the
// game-over screen, say): until it is let go it must not press the focused
// button, whose release would then start it.
static bool _menu_accept_held_on_enter = false;

static void _M_set_visible(ButtonGroup *group, bool visible) {
    if (group != nullptr) group->visible = visible ? 1 : 0;
}

// Shows the menu tree with only one of its children, or hides it whole.
static void _M_show_menu_child(int child) {
    // Both list trees are always hidden. A negative child also hides the menu tree; example: child
    // 1 shows only children[1].
    _M_set_visible(levelpacks_preview_button_groups, false);
    _M_set_visible(levels_button_groups, false);
    _M_set_visible(menu_button_groups, child >= 0);
    if (menu_button_groups == nullptr) return;
    for (std::size_t i = 0; i < menu_button_groups_len; i++)
        _M_set_visible(&menu_button_groups->children[i], static_cast<int>(i) == child);
}

static void _M_message(const char *text) {
    // A one-button popup with no callback: closing it only dismisses it.
    UX_popup_show(text, 1, "Yes", "", false, nullptr, nullptr);
}

static void _M_free_tree(ButtonGroup *&root) {
    if (root == nullptr) return;
    UX_button_groups_free(root);
    root = nullptr;
}

// Loads catalogue entry menu_selected_levelpack_id into lp. A pack without
// levels has nothing to play or edit, so it counts as one that did not load.
static bool _M_load_selected_levelpack(void) {
    // Any pack already loaded is ended before the new one is tried.
    if (lp != nullptr) LP_end_levelpack();
    // An id past the catalogue fails before any file is opened.
    if (menu_selected_levelpack_id >= levelpacks_preview_len) return false;
    if (!LP_init_levelpack(levelpacks_preview_list[menu_selected_levelpack_id].file_name))
        return false;
    if (lp->level_count == 0) {
        LP_end_levelpack();
        return false;
    }
    return true;
}

// Levels won in a row from the first one; the level after them is the first
// one still locked or unfinished.
static std::uint8_t _M_finished_levels(void) {
    std::uint8_t count = 0;
    // Example: pars 12, 30, 0, 25 give 2; a par of 0 stops the count.
    while (count < lp->level_count && lp->entries[count].par != 0)
        count++;
    return count;
}

bool _M_level_unlocked(std::size_t index) {
    // Level 0 is always open. Any other level needs a loaded pack, an index in range, and a
    // nonzero par on the level before it.
    return index == 0 ||
           (lp != nullptr && index < lp->level_count && lp->entries[index - 1].par != 0);
}

static void _M_open_levelpack_list(void) {
    _M_show_menu_child(-1);
    if (levelpacks_preview_list != nullptr)
        LP_free_preview_list(&levelpacks_preview_list, &levelpacks_preview_len);
    levelpacks_preview_list = nullptr;
    M_catalogue_read(&levelpacks_preview_list, &levelpacks_preview_len);
    // This runs inside _M_set_mode and calls it again, so the mode ends as title and the error
    // popup opens over the title.
    if (levelpacks_preview_len == 0) {
        _M_set_mode(MENU_MODE_TITLE, 0);
        _M_message(M_TEXT_LEVELS_ERROR);
        return;
    }
    _M_free_tree(levelpacks_preview_button_groups);
    UX_button_groups_start(&levelpacks_preview_button_groups, MENU_LIST_TREE_CHILDREN, 0,
                           _M_callback_levelpacks_preview_button_groups_start);
    // A new list starts at its first row, applied on the next update.
    menu_levelpack_offset = 0;
    menu_reload_levelpack_offsets = true;
}

static void _M_open_level_list(std::uint8_t keep) {
    bool save_refused = false;
    _M_set_visible(levelpacks_preview_button_groups, false);
    _M_set_visible(menu_button_groups, false);
    // keep 0 loads the chosen pack and its save from scratch; any other value keeps lp and returns
    // to its current level.
    if (keep == 0) {
        if (!_M_load_selected_levelpack()) {
            _M_set_mode(MENU_MODE_TITLE, 0);
            _M_message(M_TEXT_LEVELS_ERROR);
            return;
        }
        bool loaded = false;
        // A refused save still opens the list; its message is shown only after the list is built.
        save_refused = !SV_load(lp, &loaded);
        // The page starts at the first unfinished level, or the last when all are won.
        std::uint8_t finished = _M_finished_levels();
        // Example: 10 levels with 3 won opens at level 3; with all 10 won, it opens at 9.
        menu_level_offset = finished < lp->level_count ? finished : lp->level_count - 1;
    } else {
        menu_level_offset = lp->current_level;
    }
    menu_reload_level_offsets = true;
    menu_loaded_total_levels_count = lp->level_count;
    menu_loaded_finished_levels_count = _M_finished_levels();
    _M_free_tree(levels_button_groups);
    levels_button_groups_len = lp->level_count;
    UX_button_groups_start(&levels_button_groups, MENU_LIST_TREE_CHILDREN, 0,
                           _M_callback_levels_button_groups_start);
    // The focus goes to the top row's Play button.
    UX_cursor_pos = _M_list_top_play_position();
    if (save_refused) _M_message(M_TEXT_SAVE_ERROR);
}

void _M_set_mode(std::uint8_t mode, std::uint8_t keep) {
    // Every list that opens, and every pack loaded, starts its panel afresh.
    M_preview_forget();
    // Unknown modes fall back to the title.
    switch (mode) {
    case MENU_MODE_HELP:
    case MENU_MODE_ABOUT:
    case MENU_MODE_SELECT_LEVELPACK:
    case MENU_MODE_EDIT_LEVELPACK:
    case MENU_MODE_SELECT_LEVEL:
        menu_current_mode = mode;
        break;
    default:
        menu_current_mode = MENU_MODE_TITLE;
        break;
    }
    // This second switch reads the stored mode, so the fallback title gets the title's set-up.
    switch (menu_current_mode) {
    case MENU_MODE_HELP:
        _M_show_menu_child(MENU_GROUP_HELP);
        menu_help_text_index = 0;
        break;
    case MENU_MODE_ABOUT:
        _M_show_menu_child(MENU_GROUP_ABOUT);
        break;
    case MENU_MODE_SELECT_LEVELPACK:
    case MENU_MODE_EDIT_LEVELPACK:
        _M_open_levelpack_list();
        break;
    case MENU_MODE_SELECT_LEVEL:
        _M_open_level_list(keep);
        break;
    default:
        _M_show_menu_child(MENU_GROUP_MAIN);
        // The title focus returns to the button at the kept cursor index.
        UX_cursor_pos = _M_title_button_position(_menu_cursor_index);
        break;
    }
}

void _M_exit_popup_callback(std::uint8_t button_id, bool, const char *) {
    // Only the first button, Yes, closes the game; No only closes the popup.
    if (button_id == BUTTON_ID_POPUP_FIRST) close_game = true;
}

void _M_show_exit(void) {
    UX_popup_show(M_TEXT_QUIT, 2, "Yes", "No", false, nullptr, _M_exit_popup_callback);
}

void _M_load_editor(void) {
    if (!_M_load_selected_levelpack()) {
        _M_set_mode(MENU_MODE_TITLE, 0);
        _M_message(M_TEXT_LEVELS_ERROR);
        return;
    }
    game_status_new = GAME_STATUS_EDITOR;
}

// A title button's action by its id; the editor key takes the same road as
// the button id it stands for.
static void _M_activate_title(std::uint8_t id) {
    switch (id) {
    case BUTTON_ID_PLAY:
        _M_set_mode(MENU_MODE_SELECT_LEVELPACK, 0);
        // With one pack in the catalogue, the pack list is skipped and its levels open directly.
        // The mode check passes over an empty catalogue, which has already fallen back to the
        // title.
        if (menu_current_mode == MENU_MODE_SELECT_LEVELPACK && levelpacks_preview_len == 1) {
            menu_selected_levelpack_id = 0;
            _M_set_mode(MENU_MODE_SELECT_LEVEL, 0);
        }
        break;
    case BUTTON_ID_EDITOR:
        _M_set_mode(MENU_MODE_EDIT_LEVELPACK, 0);
        break;
    case BUTTON_ID_HELP:
        _M_set_mode(MENU_MODE_HELP, 0);
        break;
    case BUTTON_ID_ABOUT:
        _M_set_mode(MENU_MODE_ABOUT, 0);
        break;
    case BUTTON_ID_EXIT:
        _M_show_exit();
        break;
    default:
        break;
    }
}

void _M_callback_check_buttons(ButtonGroup *group, std::size_t button_index) {
    std::uint8_t id = group->buttons[button_index].id;
    // Main buttons act by id; help and about respond only to Back.
    if (group->kind == GROUP_MENU_MAIN) {
        _M_activate_title(id);
    } else if ((group->kind == GROUP_MENU_HELP || group->kind == GROUP_MENU_ABOUT) &&
               id == BUTTON_ID_BACK) {
        _M_set_mode(MENU_MODE_TITLE, 0);
    }
}

// Back from the level list: the title when there is only one pack to choose.
static void _M_leave_level_list(void) {
    _M_set_mode(levelpacks_preview_len == 1 ? MENU_MODE_TITLE : MENU_MODE_SELECT_LEVELPACK, 0);
}

void _M_levelpacks_preview_callback_check_buttons(ButtonGroup *group, std::size_t button_index) {
    std::uint8_t id = group->buttons[button_index].id;
    if (group->kind == GROUP_MENU_LIST_NAV) {
        if (id == BUTTON_ID_BACK) {
            _M_set_mode(MENU_MODE_TITLE, 0);
        } else if (id == BUTTON_ID_UP) {
            // The buttons stop at the list's ends and do not wrap; the new offset is applied on
            // the next update.
            if (menu_levelpack_offset > 0) menu_levelpack_offset--;
            menu_reload_levelpack_offsets = true;
        } else if (id == BUTTON_ID_DOWN) {
            if (menu_levelpack_offset + 1 < levelpacks_preview_len) menu_levelpack_offset++;
            menu_reload_levelpack_offsets = true;
        }
    } else if (group->kind == GROUP_MENU_LEVELPACK_ROW) {
        // A row button's id is its catalogue index; the mode decides between the level list and
        // the editor.
        menu_selected_levelpack_id = id;
        if (menu_current_mode == MENU_MODE_SELECT_LEVELPACK)
            _M_set_mode(MENU_MODE_SELECT_LEVEL, 0);
        else
            _M_load_editor();
    }
}

void _M_levels_callback_check_buttons(ButtonGroup *group, std::size_t button_index) {
    std::uint8_t id = group->buttons[button_index].id;
    if (group->kind == GROUP_MENU_LIST_NAV) {
        if (id == BUTTON_ID_BACK) {
            _M_leave_level_list();
        } else if (id == BUTTON_ID_UP) {
            if (menu_level_offset > 0) menu_level_offset--;
            menu_reload_level_offsets = true;
        } else if (id == BUTTON_ID_DOWN) {
            if (menu_level_offset + 1u < levels_button_groups_len) menu_level_offset++;
            menu_reload_level_offsets = true;
        }
    } else if (group->kind == GROUP_MENU_LEVEL_ROW && lp != nullptr && id < lp->level_count) {
        // A null name prints as empty.
        std::printf("level %d - %s\n", id, lp->entries[id].name ? lp->entries[id].name : "");
        lp->current_level = id;
        game_status_new = GAME_STATUS_LEVEL;
    }
}

bool M_enter(void) {
    // A screen that failed to start left its message open: the focus stays on
    // the message's button, so that Enter answers it.
    const bool message_open = _UX_popup_enabled;
    const Vector2 message_focus = UX_cursor_pos;
    UX_button_groups_start(&menu_button_groups, menu_button_groups_len, 0,
                           _M_callback_button_groups_start);
    _menu_cursor_index = 0;
    menu_levelpack_offset = 0;
    menu_reload_levelpack_offsets = false;
    menu_selected_levelpack_id = 0;
    menu_level_offset = 0;
    menu_reload_level_offsets = false;
    menu_loaded_total_levels_count = 0;
    menu_loaded_finished_levels_count = 0;
    menu_help_text_index = 0;
    // Read once here; M_update then ignores menu input until accept is let go.
    _menu_accept_held_on_enter = input_is_down_nav(INPUT_NAV_ACCEPT);
    // Back from a level, the pack's list reopens at the level just played (keep 1); back from the
    // editor, the pack list for editing opens.
    if (lp != nullptr && game_status_prev == GAME_STATUS_LEVEL)
        _M_set_mode(MENU_MODE_SELECT_LEVEL, 1);
    else if (lp != nullptr && game_status_prev == GAME_STATUS_EDITOR)
        _M_set_mode(MENU_MODE_EDIT_LEVELPACK, 0);
    else
        // The focus goes to Play with the index it was just reset to.
        _M_set_mode(MENU_MODE_TITLE, 0);
    if (message_open) UX_cursor_pos = message_focus;
    return true;
}

void M_leave(void) {
    // Each tree pointer is set to null, so the next M_enter builds the trees again.
    M_preview_forget();
    _M_free_tree(menu_button_groups);
    _M_free_tree(levelpacks_preview_button_groups);
    _M_free_tree(levels_button_groups);
}

static bool _M_cursor_in(const MenuLinkArea &area) {
    // The area's edges count as inside.
    return UX_cursor_pos.x >= area.left && UX_cursor_pos.x <= area.right &&
           UX_cursor_pos.y >= area.top && UX_cursor_pos.y <= area.bottom;
}

// Help pages turn with left and right, or with a click anywhere.
static void _M_update_help(void) {
    if (input_is_pressed_nav(INPUT_NAV_RIGHT)) {
        // Keys stop at the first and last page, but a click wraps. Example: with 3 pages, a click
        // on page 2 goes to page 0.
        if (menu_help_text_index + 1 < menu_help_text_count) menu_help_text_index++;
    } else if (input_is_pressed_nav(INPUT_NAV_LEFT)) {
        if (menu_help_text_index > 0) menu_help_text_index--;
    } else if (input_is_mouse_pressed(MOUSE_BUTTON_LEFT)) {
        menu_help_text_index = (menu_help_text_index + 1) % menu_help_text_count;
    }
}

// The help and about pages. The links are live on the about page only: on a
// help page a click turns the page and must not start a browser too.
static void _M_update_page(void) {
    // After Cancel the mode is the title, so the link check is skipped and the title tree is
    // checked in this same update.
    if (input_is_pressed_nav(INPUT_NAV_CANCEL)) _M_set_mode(MENU_MODE_TITLE, 0);
    if (menu_current_mode == MENU_MODE_ABOUT && input_is_mouse_pressed(MOUSE_BUTTON_LEFT)) {
        if (_M_cursor_in(M_LINK_MAKERS))
            OpenURL(M_LINK_MAKERS.url);
        else if (_M_cursor_in(M_LINK_GAME))
            OpenURL(M_LINK_GAME.url);
    }
    UX_check_buttons(menu_button_groups, _M_callback_check_buttons);
}

static void _M_update_levelpack_list(void) {
    // Nothing happens until the tree exists; an empty catalogue never builds it.
    if (levelpacks_preview_button_groups == nullptr) return;
    if (input_is_pressed_nav(INPUT_NAV_CANCEL)) _M_set_mode(MENU_MODE_TITLE, 0);
    UX_check_buttons(levelpacks_preview_button_groups,
                     _M_levelpacks_preview_callback_check_buttons);
    // An offset changed by a callback above is applied in this same update.
    if (menu_reload_levelpack_offsets && levelpacks_preview_button_groups != nullptr) {
        menu_reload_levelpack_offsets = false;
        UX_set_level_single_offsets(levelpacks_preview_button_groups, menu_levelpack_offset);
    }
}

// The keyboard scrolls the level list a row at a time, wrapping both ways,
// and keeps the focus on the top row's Play button.
static void _M_update_level_list(bool up, bool down) {
    if (levels_button_groups == nullptr) return;
    if (input_is_pressed_nav(INPUT_NAV_CANCEL)) _M_leave_level_list();
    if (up || down) {
        // Wraps both ways. Example with 5 levels: down from offset 4 gives 0, and up from 0 gives
        // 4.
        std::size_t last = levels_button_groups_len - 1;
        if (up)
            menu_level_offset =
                menu_level_offset == 0 ? static_cast<std::uint8_t>(last) : menu_level_offset - 1;
        else
            menu_level_offset = menu_level_offset >= last ? 0 : menu_level_offset + 1;
        UX_set_level_single_offsets(levels_button_groups, menu_level_offset);
        UX_cursor_pos = _M_list_top_play_position();
    }
    UX_check_buttons(levels_button_groups, _M_levels_callback_check_buttons);
    if (menu_reload_level_offsets && levels_button_groups != nullptr) {
        menu_reload_level_offsets = false;
        UX_set_level_single_offsets(levels_button_groups, menu_level_offset);
    }
}

static void _M_update_title(bool up, bool down) {
    // Back on the title asks whether to quit, and nothing else happens this update.
    if (input_is_pressed_nav(INPUT_NAV_BACK)) {
        _M_show_exit();
        return;
    }
    // SPARE_2 opens the editor list just like the editor button.
    if (input_is_pressed_nav(INPUT_NAV_SPARE_2)) {
        _M_activate_title(BUTTON_ID_EDITOR);
        return;
    }
    if (up || down) {
        // The title cursor wraps like the level list, and the focus follows the new index.
        std::int32_t last = _M_title_button_count() - 1;
        if (up)
            _menu_cursor_index = _menu_cursor_index == 0 ? last : _menu_cursor_index - 1;
        else
            _menu_cursor_index = _menu_cursor_index >= last ? 0 : _menu_cursor_index + 1;
        UX_cursor_pos = _M_title_button_position(_menu_cursor_index);
    }
    UX_check_buttons(menu_button_groups, _M_callback_check_buttons);
}

void M_update(void) {
    UX_check_mouse_position();
    // An open popup uses the whole update.
    if (UX_popup_update()) return;
    if (_menu_accept_held_on_enter) {
        // While accept is still held from entry, no menu input is read.
        if (input_is_down_nav(INPUT_NAV_ACCEPT)) return;
        _menu_accept_held_on_enter = false;
    }
    // Up and down are read once, then handed to the level list or title for keyboard movement.
    bool up = input_is_pressed_nav(INPUT_NAV_UP);
    bool down = input_is_pressed_nav(INPUT_NAV_DOWN);
    switch (menu_current_mode) {
    case MENU_MODE_HELP:
        _M_update_help();
        _M_update_page();
        break;
    case MENU_MODE_ABOUT:
        _M_update_page();
        break;
    case MENU_MODE_SELECT_LEVELPACK:
    case MENU_MODE_EDIT_LEVELPACK:
        _M_update_levelpack_list();
        break;
    case MENU_MODE_SELECT_LEVEL:
        _M_update_level_list(up, down);
        break;
    default:
        _M_update_title(up, down);
        break;
    }
    // The preview follows after the mode's update, so it sees any mode change made in this frame.
    M_preview_follow();
}
