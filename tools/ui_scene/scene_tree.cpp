/*
 * Builds the scene's button tree: a root whose buttons come one for one from kButtons, plus three
 * child groups for a paged list of ten level rows, the levelpack rows and the editor level rows.
 * scene_main hands scene_children_count, scene_buttons_count and scene_build to
 * UX_button_groups_start, so the two counts must agree with what scene_build writes into
 * root->buttons and root->children. The tables are constexpr, so the whole tree is fixed at
 * compile time, and the only runtime work is copying it into the groups.
 */
#include "scene_tree.h"

#include <cstdio>
#include <iterator>

#include "ui/ux_assets.h"

namespace {

// One root button per entry; icon holds BUTTON_ICON_NONE, an icon number or a UX_MICRO_ICON_
// value, depending on type.
struct SceneButton {
    const char *label;
    std::uint8_t type;
    std::uint8_t status;
    std::uint8_t icon;
    Vector2 position;
};

// Left strip and right strip, around the popup's panel: each type in the four
// drawn statuses, labelled with the status where a label shows, and one of
// each type hidden under the "hidden" caption (nothing is drawn for them).
// Icon and micro buttons carry icons, as every one of them in the game does.
constexpr SceneButton kButtons[] = {
    {"Normal", BUTTON_LARGE, BUTTON_STATUS_NORMAL, BUTTON_ICON_NONE, {25, 40}},
    {"Hover", BUTTON_LARGE, BUTTON_STATUS_HOVER, BUTTON_ICON_NONE, {25, 122}},
    {"Pressed", BUTTON_LARGE, BUTTON_STATUS_PRESSED, BUTTON_ICON_NONE, {25, 204}},
    {"Selected", BUTTON_LARGE, BUTTON_STATUS_SELECTED, BUTTON_ICON_NONE, {25, 286}},
    {"box", BUTTON_ICON, BUTTON_STATUS_NORMAL, 20, {25, 380}},
    {"player", BUTTON_ICON, BUTTON_STATUS_HOVER, 10, {97, 380}},
    {"exit", BUTTON_ICON, BUTTON_STATUS_PRESSED, 11, {169, 380}},
    {"goal", BUTTON_ICON, BUTTON_STATUS_SELECTED, 22, {25, 460}},
    {"k reader", BUTTON_ICON, BUTTON_STATUS_NORMAL, 13, {97, 460}},
    {"beam D", BUTTON_ICON, BUTTON_STATUS_HOVER, 16, {169, 460}},
    {"Play", BUTTON_MICRO, BUTTON_STATUS_NORMAL, UX_MICRO_ICON_PLAY, {25, 550}},
    {"Save", BUTTON_MICRO, BUTTON_STATUS_HOVER, UX_MICRO_ICON_SAVE, {83, 550}},
    {"del", BUTTON_MICRO, BUTTON_STATUS_PRESSED, UX_MICRO_ICON_DELETE, {141, 550}},
    {"Toggle", BUTTON_MICRO, BUTTON_STATUS_SELECTED, UX_MICRO_ICON_TOGGLE, {199, 550}},
    {"lvl", BUTTON_MICRO, BUTTON_STATUS_NORMAL, UX_MICRO_ICON_LEVEL, {25, 608}},
    {"add", BUTTON_MICRO, BUTTON_STATUS_HOVER, UX_MICRO_ICON_ADD, {83, 608}},
    {"up", BUTTON_MICRO, BUTTON_STATUS_PRESSED, UX_MICRO_ICON_UP, {141, 608}},
    {"back", BUTTON_MICRO, BUTTON_STATUS_NORMAL, UX_MICRO_ICON_BACK, {199, 608}},
    {"Hidden", BUTTON_LARGE, BUTTON_STATUS_HIDDEN, BUTTON_ICON_NONE, {25, 700}},
    {"Hidden", BUTTON_SMALL, BUTTON_STATUS_HIDDEN, BUTTON_ICON_NONE, {1290, 700}},
    {"", BUTTON_ICON, BUTTON_STATUS_HIDDEN, 3, {1420, 700}},
    {"", BUTTON_MICRO, BUTTON_STATUS_HIDDEN, 3, {1480, 700}},
    {"Normal", BUTTON_SMALL, BUTTON_STATUS_NORMAL, BUTTON_ICON_NONE, {1290, 110}},
    {"Hover", BUTTON_SMALL, BUTTON_STATUS_HOVER, BUTTON_ICON_NONE, {1410, 110}},
    {"Pressed", BUTTON_SMALL, BUTTON_STATUS_PRESSED, BUTTON_ICON_NONE, {1290, 175}},
    {"Selected", BUTTON_SMALL, BUTTON_STATUS_SELECTED, BUTTON_ICON_NONE, {1410, 175}},
    {"Reset", BUTTON_LARGE, BUTTON_STATUS_NORMAL, BUTTON_ICON_NONE, {1295, 260}},
    {"Quit", BUTTON_LARGE, BUTTON_STATUS_HOVER, BUTTON_ICON_NONE, {1295, 345}},
    {"Up", BUTTON_SMALL, BUTTON_STATUS_NORMAL, BUTTON_ICON_NONE, {1290, 540}},
    {"Down", BUTTON_SMALL, BUTTON_STATUS_NORMAL, BUTTON_ICON_NONE, {1290, 605}},
};

struct SceneRow {
    const char *title;
    const char *subtitle;
};

// Sizes both kLevelRows and the list group's child count. With SCENE_LIST_FIRST 3 and kRowsShown
// 2, zero-based rows 3 and 4 show, which the caption calls "rows 4-5 of 10".
constexpr std::size_t kListRows = 10;
constexpr SceneRow kLevelRows[kListRows] = {
    {"First steps", "par 12"}, {"Boxes and barrels", "par 31"},
    {"Upside down", "par 27"}, {"The long way round the vault, twice over", "par 44"},
    {"Keycard", "par 0"},      {"Beams", "par 18"},
    {"Plates", "par 22"},      {"Gravity well", "par 35"},
    {"Stacks", "par 40"},      {"Last one", "par 51"},
};

constexpr SceneRow kPackRows[] = {
    {"Plumvault", "by the Plumvault makers"},
    {"A levelpack with a name far too long to show", "by nobody"},
};

constexpr const char *kEditorRows[] = {"Level 1: First steps", "Level 2: Boxes and barrels"};

// The three columns under the popup's panel.
constexpr Vector2 kListAt = {290, 525};
constexpr Vector2 kPacksAt = {620, 525};
constexpr Vector2 kEditorAt = {950, 525};
// The levelpack and editor rows sit at y = r * 135 from their column (row 1 at {0, 135}). The
// paged list takes this step through UX_set_button_group_offset instead.
constexpr std::int32_t kRowStep = 135;
constexpr std::size_t kRowsShown = 2;

// Indices into root->children. CHILD_COUNT is the count reported by scene_children_count, so a new
// child needs an enumerator before CHILD_COUNT and a build call in scene_build.
enum : std::size_t { CHILD_LIST, CHILD_PACKS, CHILD_EDITOR, CHILD_COUNT };

// Every level row is placed at {0, 0}. Their spacing and paging come only from the offset call
// with kRowStep and kRowsShown.
void build_list(ButtonGroup *list) {
    UX_set_button_group(list, 0, kListRows, GROUP_MENU_LIST, 0, kListAt, nullptr, nullptr);
    UX_set_button_group_offset(list, 0, kRowStep, kRowsShown);
    for (std::size_t r = 0; r < kListRows; r++) {
        UX_set_button_group(&list->children[r], 0, 0, GROUP_MENU_LEVEL_ROW, r, Vector2{0, 0},
                            kLevelRows[r].title, kLevelRows[r].subtitle);
    }
}

void build_packs(ButtonGroup *packs) {
    // Taken from the table, so the group's child count and the loop below always match kPackRows.
    std::size_t count = std::size(kPackRows);
    UX_set_button_group(packs, 0, count, GROUP_MENU_LIST_NAV, 0, kPacksAt, nullptr, nullptr);
    for (std::size_t r = 0; r < count; r++) {
        Vector2 at = {0, static_cast<float>(kRowStep) * static_cast<float>(r)};
        UX_set_button_group(&packs->children[r], 0, 0, GROUP_MENU_LEVELPACK_ROW, r, at,
                            kPackRows[r].title, kPackRows[r].subtitle);
    }
}

void build_editor_rows(ButtonGroup *rows) {
    std::size_t count = std::size(kEditorRows);
    UX_set_button_group(rows, 0, count, GROUP_EDITOR_LEVELS, 0, kEditorAt, nullptr, nullptr);
    for (std::size_t r = 0; r < count; r++) {
        Vector2 at = {0, static_cast<float>(kRowStep) * static_cast<float>(r)};
        // Editor rows have a title only, so the subtitle is nullptr.
        UX_set_button_group(&rows->children[r], 0, 0, GROUP_EDITOR_LEVEL_ROW, r, at, kEditorRows[r],
                            nullptr);
    }
}

} // namespace

// These counts reach UX_button_groups_start before scene_build runs, so they must match the enum
// and kButtons.
std::size_t scene_children_count() { return CHILD_COUNT; }
std::size_t scene_buttons_count() { return std::size(kButtons); }

// Ignores the two counts it is given and relies on them equalling the two functions above. The
// root must already exist in *root_slot.
void scene_build(ButtonGroup **root_slot, std::size_t, std::size_t) {
    ButtonGroup *root = *root_slot;
    for (std::size_t i = 0; i < std::size(kButtons); i++) {
        const SceneButton &row = kButtons[i];
        Button *button = &root->buttons[i];
        // The id is the table index narrowed to uint8_t, so ids stay distinct only while kButtons
        // has at most 256 entries. _scene_activated prints this id.
        UX_set_button(button, static_cast<std::uint8_t>(i), row.label, row.type, row.position);
        UX_set_button_icon(button, row.icon);
        UX_set_button_status(button, row.status);
    }
    build_list(&root->children[CHILD_LIST]);
    build_packs(&root->children[CHILD_PACKS]);
    build_editor_rows(&root->children[CHILD_EDITOR]);
    // Runs after all three children are built; SCENE_LIST_FIRST sets the row the paged list starts
    // from.
    UX_set_level_single_offsets(root, SCENE_LIST_FIRST);
}
