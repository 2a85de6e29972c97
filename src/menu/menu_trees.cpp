// The menu's three button trees as tables: the title with the help and about
// pages, and the two lists (levelpacks, levels). Adding a button is one row.
#include <cstdio>
#include <iterator>
#include <span>

#include "data/levelpack.h"
#include "data/vault_records.h"
#include "menu/menu.h"
#include "ui/ux_assets.h"

namespace {

// One button as a table row; _M_build_group hands each field to UX_set_button and
// UX_set_button_icon. The position is relative to the group's origin.
struct MenuButtonRow {
    const char *label;
    std::uint8_t id;
    std::uint8_t type;
    Vector2 position;
    std::uint8_t icon;
};

// The span points into a button table; in _M_build_row that table is a local array that lives only
// for the call.
struct MenuGroupRow {
    std::uint8_t kind;
    Vector2 position;
    std::span<const MenuButtonRow> buttons;
};

// One large button's height (72) and 20 pixels between title buttons.
constexpr float TITLE_STEP_Y = 92;
// Shared by the page and list Back buttons, so Back sits in the same place on the help, about and
// list screens.
constexpr Vector2 BACK_POSITION = {131, 659};

// Offsets from the main group's origin {163, 389}: y values 0, 92, 184 and 276.
// _M_title_button_position indexes this order.
constexpr MenuButtonRow TITLE_BUTTONS[] = {
    {"Play", BUTTON_ID_PLAY, BUTTON_LARGE, {0, 0 * TITLE_STEP_Y}, BUTTON_ICON_NONE},
    {"Help", BUTTON_ID_HELP, BUTTON_LARGE, {0, 1 * TITLE_STEP_Y}, BUTTON_ICON_NONE},
    {"About", BUTTON_ID_ABOUT, BUTTON_LARGE, {0, 2 * TITLE_STEP_Y}, BUTTON_ICON_NONE},
    {"Exit", BUTTON_ID_EXIT, BUTTON_LARGE, {0, 3 * TITLE_STEP_Y}, BUTTON_ICON_NONE},
};
// Used by both the help group and the about group.
constexpr MenuButtonRow PAGE_BUTTONS[] = {
    {"Back", BUTTON_ID_BACK, BUTTON_LARGE, BACK_POSITION, BUTTON_ICON_NONE},
};
// Shared by both list trees; Up and Down sit at the right edge, near the top and near the bottom.
constexpr MenuButtonRow LIST_NAV_BUTTONS[] = {
    {"Back", BUTTON_ID_BACK, BUTTON_LARGE, BACK_POSITION, BUTTON_ICON_NONE},
    {"Up", BUTTON_ID_UP, BUTTON_MICRO, {1362, 75}, UX_MICRO_ICON_UP},
    {"Down", BUTTON_ID_DOWN, BUTTON_MICRO, {1362, 690}, UX_MICRO_ICON_DOWN},
};

// Children of the menu tree, in the order of MENU_GROUP_*.
constexpr MenuGroupRow MENU_GROUPS[] = {
    {GROUP_MENU_MAIN, {163, 389}, TITLE_BUTTONS},
    {GROUP_MENU_HELP, {0, 0}, PAGE_BUTTONS},
    {GROUP_MENU_ABOUT, {0, 0}, PAGE_BUTTONS},
};
// Adding a group row without changing menu_button_groups_len fails to build, instead of the start
// callback skipping it or reading past it.
static_assert(std::size(MENU_GROUPS) == menu_button_groups_len);

constexpr MenuGroupRow LIST_NAV_GROUP = {GROUP_MENU_LIST_NAV, {0, 0}, LIST_NAV_BUTTONS};

// Sets up a fresh group from its row, with room for `children` children.
void _M_build_group(ButtonGroup *group, const MenuGroupRow &row, std::size_t children,
                    std::size_t value, const char *title, const char *subtitle) {
    // The group gets exactly as many buttons as the row has, filled in table order, so button i
    // matches row entry i.
    UX_set_button_group(group, row.buttons.size(), children, row.kind, value, row.position, title,
                        subtitle);
    for (std::size_t i = 0; i < row.buttons.size(); i++) {
        const MenuButtonRow &b = row.buttons[i];
        UX_set_button(&group->buttons[i], b.id, b.label, b.type, b.position);
        UX_set_button_icon(&group->buttons[i], b.icon);
    }
}

// A list row: one Play button whose id is the row's index.
void _M_build_row(ButtonGroup *row, std::uint8_t kind, std::size_t index, const char *title,
                  const char *subtitle, bool playable) {
    // The row index is used twice: as the button's id here, and as the group's value below.
    const MenuButtonRow play[] = {{"Play", static_cast<std::uint8_t>(index), BUTTON_MICRO,
                                   MENU_ROW_PLAY_POSITION, UX_MICRO_ICON_PLAY}};
    // Zero children: a list row is a leaf.
    _M_build_group(row, MenuGroupRow{kind, {0, 0}, play}, 0, index, title, subtitle);
    // A locked row keeps its button, only hidden.
    if (!playable) UX_set_button_status(&row->buttons[0], BUTTON_STATUS_HIDDEN);
}

// The navigation buttons of a list tree and its paged list group, with room for `rows` rows.
ButtonGroup *_M_build_list(ButtonGroup *root, std::size_t rows) {
    // Rows go into slot MENU_LIST_GROUP_ROWS, the slot the preview panel looks in for the focused
    // row.
    _M_build_group(&root->children[MENU_LIST_GROUP_NAV], LIST_NAV_GROUP, 0, 0, nullptr, nullptr);
    ButtonGroup *list = &root->children[MENU_LIST_GROUP_ROWS];
    // The list group has no buttons of its own. The offset call sets where its first row sits, the
    // step between rows and the page size.
    UX_set_button_group(list, 0, rows, GROUP_MENU_LIST, 0, MENU_LIST_POSITION, nullptr, nullptr);
    UX_set_button_group_offset(list, MENU_LIST_FIRST_Y, MENU_LIST_STEP_Y, MENU_LIST_PAGE_SIZE);
    return list;
}

} // namespace

// Builds every child of the menu tree from MENU_GROUPS in order, then enters title mode only once
// the groups exist.
void _M_callback_button_groups_start(ButtonGroup **root_slot, std::size_t, std::size_t) {
    ButtonGroup *root = *root_slot;
    for (std::size_t i = 0; i < menu_button_groups_len; i++)
        _M_build_group(&root->children[i], MENU_GROUPS[i], 0, 0, nullptr, nullptr);
    _M_set_mode(MENU_MODE_TITLE, 0);
}

// One always-playable row per catalogued pack, with the pack name as title and the author as
// subtitle. At the end the page is restored from menu_levelpack_offset.
void _M_callback_levelpacks_preview_button_groups_start(ButtonGroup **root_slot, std::size_t,
                                                        std::size_t) {
    ButtonGroup *root = *root_slot;
    std::size_t rows = static_cast<std::size_t>(levelpacks_preview_len);
    ButtonGroup *list = _M_build_list(root, rows);
    for (std::size_t i = 0; i < rows; i++) {
        const LevelpackPreview &pack = levelpacks_preview_list[i];
        _M_build_row(&list->children[i], GROUP_MENU_LEVELPACK_ROW, i, pack.name, pack.author, true);
    }
    UX_set_level_single_offsets(root, menu_levelpack_offset);
}

// Expects lp to hold at least levels_button_groups_len entries, since it reads lp->entries by row
// index.
void _M_callback_levels_button_groups_start(ButtonGroup **root_slot, std::size_t, std::size_t) {
    ButtonGroup *root = *root_slot;
    ButtonGroup *list = _M_build_list(root, levels_button_groups_len);
    for (std::size_t i = 0; i < levels_button_groups_len; i++) {
        const LevelpackEntry &entry = lp->entries[i];
        bool unlocked = _M_level_unlocked(i);
        char subtitle[32];
        // For example, a par of 7 becomes "M: 007".
        std::snprintf(subtitle, sizeof subtitle, "M: %03u", static_cast<unsigned>(entry.par));
        _M_build_row(&list->children[i], GROUP_MENU_LEVEL_ROW, i, unlocked ? entry.name : "??????",
                     subtitle, unlocked);
        list->children[i].record_mark =
            VR_at_record(entry.par, VR_record(entry.raw_data, entry.raw_len));
    }
    UX_set_level_single_offsets(root, menu_level_offset);
}

// The window position of a title button: the group's origin plus the button's offset. For example,
// index 2 gives {163, 573}. The index must lie in [0, _M_title_button_count()).
Vector2 _M_title_button_position(std::int32_t index) {
    const MenuGroupRow &main = MENU_GROUPS[MENU_GROUP_MAIN];
    Vector2 button = main.buttons[static_cast<std::size_t>(index)].position;
    return Vector2{main.position.x + button.x, main.position.y + button.y};
}

std::int32_t _M_title_button_count(void) {
    return static_cast<std::int32_t>(std::size(TITLE_BUTTONS));
}

Vector2 _M_list_top_play_position(void) {
    // The top row of a page always sits at the list's origin.
    return Vector2{MENU_LIST_POSITION.x + MENU_ROW_PLAY_POSITION.x,
                   MENU_LIST_POSITION.y + MENU_ROW_PLAY_POSITION.y};
}
