// The editor's button tree: its tables, the builder and which groups each
// mode shows.
#include <algorithm>
#include <cstdio>
#include <span>

#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_grid.h"
#include "editor/editor_measures.h"
#include "ui/ux_assets.h"

namespace {

// One table row per button: its id, label, icon and position within its group.
struct LE_ButtonRow {
    std::uint8_t id;
    const char *label;
    std::uint8_t icon;
    Vector2 position;
};

constexpr Vector2 LE_TOOLS_POSITION{0, 0};
constexpr Vector2 LE_PALETTE_POSITION{1139, 323};
// Where the level list opens, the same place as the Toggle tool button.
constexpr Vector2 LE_LEVELS_POSITION{1128, 224};
// Level rows start this far down the list and sit this far apart, one page of rows at a time.
constexpr std::int32_t LE_LEVELS_FIRST_Y = 70;
constexpr std::int32_t LE_LEVELS_STEP_Y = 132;

constexpr LE_ButtonRow LE_tools_buttons[] = {
    {BUTTON_ID_LE_PACK_NAME, "Name LP", UX_MICRO_ICON_RENAME, {1139, 33}},
    {BUTTON_ID_LE_PACK_AUTHOR, "Author LP", UX_MICRO_ICON_RENAME, {1139, 90}},
    {BUTTON_ID_LE_LEVEL_NAME, "Name L", UX_MICRO_ICON_RENAME, {1139, 147}},
    {BUTTON_ID_LE_TOGGLE, "Toggle", UX_MICRO_ICON_TOGGLE, {1128, 224}},
    {BUTTON_ID_LE_LEVELS, "lvl", UX_MICRO_ICON_LEVEL, {1194, 224}},
    {BUTTON_ID_LE_TEST, "Test", UX_MICRO_ICON_TEST, {1336, 743}},
    {BUTTON_ID_LE_SAVE, "Save", UX_MICRO_ICON_SAVE, {1402, 743}},
    {BUTTON_ID_LE_EXIT, "Exit", UX_MICRO_ICON_EXIT, {1468, 743}},
};

// Ids are the cell codes painted; icons index the palette strip.
constexpr LE_ButtonRow LE_tiles_buttons[] = {
    {CELL_BACK_1, "back 1", 0, {0, 0}},
    {CELL_BACK_2, "back 2", 1, {96, 0}},
    {CELL_BACK_PLATE_EMPTY_OP, "plate empty", 2, {192, 0}},
    {CELL_BACK_KEYCARD_EMPTY_OP, "kc empty", 3, {288, 0}},
    {CELL_FLOOR_1, "floor 1", 4, {0, 96}},
    {CELL_FLOOR_2, "floor 1", 5, {96, 96}},
    {CELL_FLOOR_PLATE_FULL, "plate full", 6, {192, 96}},
    {CELL_FLOOR_KEYCARD_FULL, "kc full", 7, {288, 96}},
    {CELL_FLOOR_UP, "floor up", 8, {0, 192}},
    {CELL_FLOOR_DOWN, "floor down", 9, {90, 192}},
};

// Object tool ids come from the LE_OBJECT_ ids; the delete tool is last in the grid but has id 0.
constexpr LE_ButtonRow LE_objects_buttons[] = {
    {LE_OBJECT_PLAYER, "player", 10, {0, 0}},
    {LE_OBJECT_EXIT, "exit", 11, {96, 0}},
    {LE_OBJECT_KEYCARD, "keycard", 12, {192, 0}},
    {LE_OBJECT_KEYCARD_READER, "k reader", 13, {288, 0}},
    {LE_OBJECT_SWITCH_DOWN, "sw D", 14, {0, 96}},
    {LE_OBJECT_SWITCH_UP, "sw U", 15, {96, 96}},
    {LE_OBJECT_BEAM_DOWN, "beam D", 16, {192, 96}},
    {LE_OBJECT_BEAM_UP, "beam U", 17, {288, 96}},
    {LE_OBJECT_PLATE_DOWN, "sw plate D", 18, {0, 192}},
    {LE_OBJECT_PLATE_UP, "sw plate U", 19, {96, 192}},
    {LE_OBJECT_BOX, "box", 20, {192, 192}},
    {LE_OBJECT_BARREL, "barrel", 21, {288, 192}},
    {LE_OBJECT_GOAL, "goal", 22, {0, 288}},
    {LE_OBJECT_DELETE, "[DEL]", 23, {288, 288}},
};

// The list's own buttons; the level rows are the group's children, not these.
constexpr LE_ButtonRow LE_levels_buttons[] = {
    {BUTTON_ID_LE_LIST_BACK, "back", UX_MICRO_ICON_BACK, {0, 0}},
    {BUTTON_ID_LE_ADD_LEVEL, "add", UX_MICRO_ICON_ADD, {66, 0}},
    {BUTTON_ID_LE_LIST_UP, "up", UX_MICRO_ICON_UP, {342, 16}},
    {BUTTON_ID_LE_LIST_DOWN, "down", UX_MICRO_ICON_DOWN, {342, 544}},
};

constexpr LE_ButtonRow LE_level_row_buttons[] = {
    {BUTTON_ID_LE_LOAD_LEVEL, "load", UX_MICRO_ICON_LOAD, {18, 57}},
    {BUTTON_ID_LE_DELETE_LEVEL, "del", UX_MICRO_ICON_DELETE, {78, 57}},
    {BUTTON_ID_LE_LEVEL_DOWN, "down", UX_MICRO_ICON_DOWN, {138, 57}},
    {BUTTON_ID_LE_LEVEL_UP, "up", UX_MICRO_ICON_UP, {198, 57}},
};
// Each level row is built from this table, so its length has to be the per-level button count the
// rest of the editor expects.
static_assert(std::size(LE_level_row_buttons) == LE_levels_buttons_per_single_level);

// Fills the group's first rows.size() buttons in table order; the group must already hold that
// many, which _LE_set_group and the levels setup arrange by sizing the group from the same table.
void _LE_set_buttons(ButtonGroup *group, std::span<const LE_ButtonRow> rows, std::uint8_t type) {
    for (std::size_t i = 0; i < rows.size(); i++) {
        UX_set_button(&group->buttons[i], rows[i].id, rows[i].label, type, rows[i].position);
        UX_set_button_icon(&group->buttons[i], rows[i].icon);
    }
}

// The group is sized from the table first, and only then are its buttons written.
void _LE_set_group(ButtonGroup *group, std::uint8_t kind, std::size_t value, Vector2 position,
                   std::span<const LE_ButtonRow> rows, std::uint8_t type) {
    UX_set_button_group(group, rows.size(), 0, kind, value, position, nullptr, nullptr);
    _LE_set_buttons(group, rows, type);
}

// The palette of the mode that shows it starts on its first entry.
void _LE_select_first(ButtonGroup *palette) {
    // An empty palette has nothing to select.
    if (palette->buttons_count > 0) _LE_callback_check_buttons(palette, 0);
}

} // namespace

// The callback's two size arguments are not used; it rebuilds every group under the root from the
// tables and the open pack.
void _LE_callback_button_groups_start(ButtonGroup **root_slot, std::size_t, std::size_t) {
    ButtonGroup *root = *root_slot;
    _LE_set_group(&root->children[LE_GROUP_TOOLS], GROUP_EDITOR_TOOLS, LE_GROUP_TOOLS,
                  LE_TOOLS_POSITION, LE_tools_buttons, BUTTON_MICRO);
    _LE_set_group(&root->children[LE_GROUP_TILES], GROUP_EDITOR_TILES, LE_GROUP_TILES,
                  LE_PALETTE_POSITION, LE_tiles_buttons, BUTTON_ICON);
    _LE_set_group(&root->children[LE_GROUP_OBJECTS], GROUP_EDITOR_OBJECTS, LE_GROUP_OBJECTS,
                  LE_PALETTE_POSITION, LE_objects_buttons, BUTTON_ICON);

    // With no pack open the list has no rows, and a page holds at most LE_LEVELS_PER_PAGE_MAX
    // rows.
    const std::uint8_t level_count = lp ? lp->level_count : 0;
    LE_levels_per_page = std::min(level_count, LE_LEVELS_PER_PAGE_MAX);
    ButtonGroup *levels = &root->children[LE_GROUP_LEVELS];
    // The levels group has the four list buttons and one child per level.
    UX_set_button_group(levels, std::size(LE_levels_buttons), level_count, GROUP_EDITOR_LEVELS,
                        LE_GROUP_LEVELS, LE_LEVELS_POSITION, nullptr, nullptr);
    UX_set_button_group_offset(levels, LE_LEVELS_FIRST_Y, LE_LEVELS_STEP_Y, LE_levels_per_page);
    _LE_set_buttons(levels, LE_levels_buttons, BUTTON_MICRO);
    // Child i stands for pack level i, its value being the index; a level with no name is printed
    // as empty.
    for (std::size_t i = 0; i < level_count; i++) {
        const char *name = lp->entries[i].name;
        std::printf("- LEVEL NAME: %s\n", name ? name : "");
        UX_set_button_group(&levels->children[i], std::size(LE_level_row_buttons), 0,
                            GROUP_EDITOR_LEVEL_ROW, i, Vector2{0, 0}, name, nullptr);
        _LE_set_buttons(&levels->children[i], LE_level_row_buttons, BUTTON_MICRO);
    }
    UX_set_level_single_offsets(root, LE_level_offset);
    // A loaded level off the current page moves the page to start at it: with offset 0, four rows
    // a page and level 6 loaded, the offset becomes 6. With no rows a page the range is empty, so
    // the offset always becomes the loaded id.
    if (LE_loaded_level_id < LE_level_offset ||
        LE_loaded_level_id >= LE_level_offset + LE_levels_per_page)
        LE_level_offset = LE_loaded_level_id;
}

// Walks the tree from the given group and sets each group's visibility from the mode and the
// designer panel. In the levels mode every call also asks for the list offsets to be reloaded
// around the loaded level.
void _LE_button_groups_update_visibility(ButtonGroup *group) {
    if (!group) return;
    if (LE_mode == LE_MODE_LEVELS) {
        LE_reload_offsets = true;
        LE_reload_offsets_focus_loaded = true;
    }
    switch (group->kind) {
    case GROUP_EDITOR_TOOLS:
        group->visible = LE_mode != LE_MODE_LEVELS;
        break;
    // The designer panel stands where the palettes are: they give way to it.
    case GROUP_EDITOR_TILES:
        group->visible = LE_mode == LE_MODE_TILES && !LE_designer_shown;
        break;
    case GROUP_EDITOR_OBJECTS:
        group->visible = LE_mode == LE_MODE_OBJECTS && !LE_designer_shown;
        break;
    case GROUP_EDITOR_LEVELS:
        group->visible = LE_mode == LE_MODE_LEVELS;
        break;
    case GROUP_EDITOR_LEVEL_ROW:
        // Level rows are left as they are and their children are not visited.
        return; // the paging decides which rows show
    default:
        group->visible = 1;
        break;
    }
    // A hidden group's children are not visited, so they keep whatever visibility they had.
    if (!group->visible) return;
    // Each time a palette is shown its first entry becomes selected, so a caller that wants
    // another entry must select it after this.
    if (group->kind == GROUP_EDITOR_TILES || group->kind == GROUP_EDITOR_OBJECTS)
        _LE_select_first(group);
    for (std::size_t i = 0; i < group->children_count; i++)
        _LE_button_groups_update_visibility(&group->children[i]);
}

// The mode is stored before the walk, since the walk reads it.
void _LE_set_mode(std::uint8_t mode) {
    LE_mode = mode;
    _LE_button_groups_update_visibility(LE_button_groups);
}
