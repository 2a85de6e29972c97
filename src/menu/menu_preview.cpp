// The archive panel: which row has the focus, the map made for it, and the
// panel's lines.
#include "menu/menu_preview.h"

#include <cstdio>

#include "data/levelpack.h"
#include "menu/menu.h"
#include "menu/menu_map.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"

std::uint8_t M_preview_state = M_PREVIEW_EMPTY;
std::size_t M_preview_row = M_PREVIEW_NO_ROW;
Texture2D M_preview_texture = {};
std::uint32_t M_preview_made = 0;
bool M_preview_enabled = true;

namespace {

// One glyph pixel three window pixels: the size of the panel's own lettering.
constexpr float PANEL_TEXT_SIZE = 38.4f;
// Under the legend, where a won level's best count goes.
constexpr Vector2 BEST_AT = {558, 507};
constexpr const char *LOCKED_TEXT = "LOCKED";

char _M_preview_best_text[32] = "";
Vector2 _M_preview_locked_at = {};

void _M_preview_drop_map(void) {
    if (M_preview_texture.id != 0) UnloadTexture(M_preview_texture);
    M_preview_texture = Texture2D{};
    M_preview_state = M_PREVIEW_EMPTY;
    _M_preview_best_text[0] = '\0';
}

void _M_preview_make(const std::uint8_t *data, std::size_t length) {
    Image map = {};
    if (!M_map_paint_raw(data, length, &map)) return;
    M_preview_texture = LoadTextureFromImage(map);
    UnloadImage(map);
    M_preview_made++;
    if (M_preview_texture.id != 0) M_preview_state = M_PREVIEW_MAP;
}

void _M_preview_show_level(std::size_t index) {
    if (lp == nullptr || index >= lp->level_count) return;
    if (!_M_level_unlocked(index)) {
        M_preview_state = M_PREVIEW_LOCKED;
        Vector2 size = MeasureTextEx(font2, LOCKED_TEXT, PANEL_TEXT_SIZE, 0);
        _M_preview_locked_at = {M_PREVIEW_MAP_AREA.x + (M_PREVIEW_MAP_AREA.width - size.x) / 2,
                                M_PREVIEW_MAP_AREA.y + (M_PREVIEW_MAP_AREA.height - size.y) / 2};
        return;
    }
    const LevelpackEntry &entry = lp->entries[index];
    _M_preview_make(entry.raw_data, entry.raw_len);
    if (entry.par != 0)
        std::snprintf(_M_preview_best_text, sizeof _M_preview_best_text, "BEST: %03u",
                      static_cast<unsigned>(entry.par));
}

// A pack row shows the pack's first level, read from its file: the catalogue
// keeps no levels.
void _M_preview_show_pack(std::size_t index) {
    if (index >= static_cast<std::size_t>(levelpacks_preview_len)) return;
    Levelpack *pack = nullptr;
    // Looking at a pack is not loading it: no trace lines for every row hovered.
    const bool trace = LP_trace;
    LP_trace = false;
    const bool read = LP_load_levelpack_from_file(levelpacks_preview_list[index].file_name, &pack);
    LP_trace = trace;
    if (read && pack->level_count > 0)
        _M_preview_make(pack->entries[0].raw_data, pack->entries[0].raw_len);
    LP_free_levelpack(&pack);
}

const ButtonGroup *_M_preview_list(void) {
    const ButtonGroup *root = nullptr;
    if (menu_current_mode == MENU_MODE_SELECT_LEVEL)
        root = levels_button_groups;
    else if (menu_current_mode == MENU_MODE_SELECT_LEVELPACK ||
             menu_current_mode == MENU_MODE_EDIT_LEVELPACK)
        root = levelpacks_preview_button_groups;
    if (root == nullptr || !root->visible || root->children_count <= MENU_LIST_GROUP_ROWS)
        return nullptr;
    return &root->children[MENU_LIST_GROUP_ROWS];
}

bool _M_cursor_on_row(const ButtonGroup &list, const ButtonGroup &row) {
    const float left = list.position.x + row.position.x;
    const float top = list.position.y + row.position.y;
    return UX_cursor_pos.x >= left && UX_cursor_pos.x < left + UX_ROW_WIDTH &&
           UX_cursor_pos.y >= top && UX_cursor_pos.y < top + UX_ROW_HEIGHT;
}

// The shown row under the focus point; with the point over no row, the row
// that had the focus while it is still shown (the pointer on its way to the
// panel keeps the map), else the top row of the page.
std::size_t _M_preview_focused_row(const ButtonGroup &list) {
    std::size_t top = M_PREVIEW_NO_ROW;
    for (std::size_t i = 0; i < list.children_count; i++) {
        if (!list.children[i].visible) continue;
        if (top == M_PREVIEW_NO_ROW) top = i;
        if (_M_cursor_on_row(list, list.children[i])) return i;
    }
    if (M_preview_row < list.children_count && list.children[M_preview_row].visible)
        return M_preview_row;
    return top;
}

void _M_preview_draw_text(const char *text, Vector2 at) {
    DrawTextEx(font2, text, at, PANEL_TEXT_SIZE, 0, INTERFACE_GREEN);
}

// Everything a won level shows beside its map.
void _M_preview_draw_won(std::size_t) { _M_preview_draw_text(_M_preview_best_text, BEST_AT); }

} // namespace

void M_preview_follow(void) {
    if (!M_preview_enabled) return;
    const ButtonGroup *list = _M_preview_list();
    if (list == nullptr) return;
    const std::size_t row = _M_preview_focused_row(*list);
    if (row == M_preview_row) return;
    _M_preview_drop_map();
    M_preview_row = row;
    if (row == M_PREVIEW_NO_ROW) return;
    if (menu_current_mode == MENU_MODE_SELECT_LEVEL)
        _M_preview_show_level(row);
    else
        _M_preview_show_pack(row);
}

void M_preview_forget(void) {
    _M_preview_drop_map();
    M_preview_row = M_PREVIEW_NO_ROW;
}

void M_preview_draw(void) {
    if (!M_preview_enabled || _M_preview_list() == nullptr) return;
    if (M_preview_state == M_PREVIEW_LOCKED) {
        _M_preview_draw_text(LOCKED_TEXT, _M_preview_locked_at);
        return;
    }
    if (M_preview_state != M_PREVIEW_MAP) return;
    DrawTexturePro(
        M_preview_texture,
        Rectangle{0, 0, static_cast<float>(M_MAP_WIDTH), static_cast<float>(M_MAP_HEIGHT)},
        M_PREVIEW_MAP_AREA, Vector2{0, 0}, 0, WHITE);
    if (_M_preview_best_text[0] != '\0') _M_preview_draw_won(M_preview_row);
}
