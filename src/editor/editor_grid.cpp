/*
 * Edits the open level l at one grid cell. The back layer is the grid's cell codes; the front
 * layer is objects in malloc'd arrays with byte counts, plus single exit, keycard and reader
 * positions. Appends grow an array by one record, up to LE_OBJECTS_MAX. Removals take the first
 * record in the cell and free the array once it is empty. Switches, beams and plates need a
 * supporting neighbour cell, and the cell editors act only while LE_mouse_on_grid is set.
 */
#include "editor/editor_grid.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "data/level.h"
#include "play/cells.h"

static bool _LE_cell_inside(std::int32_t row, std::int32_t col) {
    return row >= 0 && row < LEVEL_ROWS && col >= 0 && col < LEVEL_COLS;
}

static bool _LE_in_cell(Vector2 p, std::int32_t row, std::int32_t col) {
    return L_position_row(p) == row && L_position_col(p) == col;
}

// A failed growth leaves the array and its count as they were, so the level
// stays whole and the placement is simply refused.
template <typename T> static bool _LE_append(T *&array, std::uint8_t &count, const T &record) {
    // The cap and a failed realloc both refuse without touching the array; a null array at count 0
    // makes realloc allocate afresh.
    if (count >= LE_OBJECTS_MAX) return false;
    T *grown = static_cast<T *>(std::realloc(array, (count + 1) * sizeof(T)));
    if (!grown) return false;
    array = grown;
    array[count] = record;
    count++;
    return true;
}

// Removal cannot fail: the records close up in place first, and a shrink that
// finds no memory keeps the larger block, which still holds them all.
template <typename T> static void _LE_remove_at(T *&array, std::uint8_t &count, int index) {
    // Needs index < count: with count 3 and index 1, one record moves from slot 2 to slot 1 and
    // count becomes 2.
    std::memmove(array + index, array + index + 1, (count - index - 1) * sizeof(T));
    count--;
    // An empty array is freed and nulled rather than reallocated to zero bytes, so it returns to
    // the null, zero state the append starts from.
    if (count == 0) {
        std::free(array);
        array = nullptr;
        return;
    }
    T *shrunk = static_cast<T *>(std::realloc(array, count * sizeof(T)));
    if (shrunk) array = shrunk;
}

// Only the first record in the cell goes, so records stacked in one cell come off one per call.
template <typename T>
static bool _LE_remove_first_in(T *&array, std::uint8_t &count, std::int32_t row,
                                std::int32_t col) {
    for (int i = 0; i < count; i++) {
        if (!_LE_in_cell(array[i].position, row, col)) continue;
        _LE_remove_at(array, count, i);
        return true;
    }
    return false;
}

// Goals are bare positions with no position field, so they need their own loop.
static bool _LE_remove_first_goal(std::int32_t row, std::int32_t col) {
    for (int i = 0; i < l->goals_count; i++) {
        if (!_LE_in_cell(l->goals[i], row, col)) continue;
        _LE_remove_at(l->goals, l->goals_count, i);
        return true;
    }
    return false;
}

// Codes from CELL_FLOOR_1 to CELL_FLOOR_KEYCARD_FULL_OP support either way; CELL_FLOOR_UP holds
// only a thing above it, CELL_FLOOR_DOWN only a thing below it.
static bool _LE_supports_from_below(std::uint8_t code) {
    return (code >= CELL_FLOOR_1 && code <= CELL_FLOOR_KEYCARD_FULL_OP) || code == CELL_FLOOR_UP;
}

static bool _LE_supports_from_above(std::uint8_t code) {
    return (code >= CELL_FLOOR_1 && code <= CELL_FLOOR_KEYCARD_FULL_OP) || code == CELL_FLOOR_DOWN;
}

// A floor thing (dir +1) needs its support below, a ceiling thing (dir -1)
// above. Beams and plates on the edge row they face need none; switches
// there are refused.
static bool _LE_supported(std::int32_t row, std::int32_t col, std::int8_t dir, bool edge_refused) {
    if (dir == 1) {
        if (row == LEVEL_ROWS - 1) return !edge_refused;
        return _LE_supports_from_below(l->grid[row + 1][col]);
    }
    if (dir == -1) {
        if (row == 0) return !edge_refused;
        return _LE_supports_from_above(l->grid[row - 1][col]);
    }
    // Any dir other than 1 or -1 is unsupported.
    return false;
}

// No cell or duplicate check: several solids may share a cell, and a refused append is dropped
// without notice.
void _LE_add_solid(std::int32_t x, std::int32_t y, std::uint8_t type) {
    if (!l) return;
    Solid s{};
    s.position = Vector2{float(x), float(y)};
    s.gravity = 1;
    s.type = type;
    _LE_append(l->solids, l->solids_count, s);
}

void _LE_add_goal(std::int32_t x, std::int32_t y) {
    if (!l) return;
    _LE_append(l->goals, l->goals_count, Vector2{float(x), float(y)});
}

void _LE_add_switch(std::int32_t row, std::int32_t col, std::int8_t dir) {
    // Bounds and the cap are checked before the support test, which reads the neighbouring row.
    if (!l || !_LE_cell_inside(row, col) || l->gravity_switches_count >= LE_OBJECTS_MAX) return;
    if (!_LE_supported(row, col, dir, true)) return;
    _LE_append(l->gravity_switches, l->gravity_switches_count,
               GravitySwitch{dir, L_cell_to_position(row, col)});
}

void _LE_add_beam(std::int32_t row, std::int32_t col, std::int8_t dir) {
    if (!l || !_LE_cell_inside(row, col) || l->gravity_beams_count >= LE_OBJECTS_MAX) return;
    if (!_LE_supported(row, col, dir, false)) return;
    _LE_append(l->gravity_beams, l->gravity_beams_count,
               GravityBeam{dir, L_cell_to_position(row, col), {}});
}

void _LE_add_switch_plate(std::int32_t row, std::int32_t col, std::int8_t dir) {
    if (!l || !_LE_cell_inside(row, col) || l->switch_plates_count >= LE_OBJECTS_MAX) return;
    if (!_LE_supported(row, col, dir, false)) return;
    _LE_append(l->switch_plates, l->switch_plates_count,
               SwitchPlate{dir, L_cell_to_position(row, col)});
}

static bool _LE_editable(std::int32_t row, std::int32_t col) {
    return l && LE_mouse_on_grid && _LE_cell_inside(row, col);
}

void _LE_add_cell_back_content(std::int32_t row, std::int32_t col) {
    if (!_LE_editable(row, col)) return;
    // The selected id is written as the cell code with no range check; the draw code shows codes
    // without a frame as open background.
    l->grid[row][col] = LE_selected_tile_id;
    L_beams_update();
}

void _LE_remove_cell_front_content(std::int32_t row, std::int32_t col) {
    if (!_LE_editable(row, col)) return;
    // One thing goes per call, tried in this order: solid, goal, beam, switch, plate, then exit,
    // keycard or reader.
    if (_LE_remove_first_in(l->solids, l->solids_count, row, col)) return;
    if (_LE_remove_first_goal(row, col)) return;
    if (_LE_remove_first_in(l->gravity_beams, l->gravity_beams_count, row, col)) return;
    if (_LE_remove_first_in(l->gravity_switches, l->gravity_switches_count, row, col)) return;
    if (_LE_remove_first_in(l->switch_plates, l->switch_plates_count, row, col)) return;
    const Vector2 cell = L_cell_to_position(row, col);
    const Vector2 unplaced = L_cell_to_position(LEVEL_UNPLACED_ROW, LEVEL_UNPLACED_COL);
    // Exact comparison works because placement stores the cell's own L_cell_to_position; a match
    // is moved to the unplaced cell rather than deleted.
    for (Vector2 *single : {&l->exit, &l->keycard, &l->keycard_reader}) {
        if (single->x == cell.x && single->y == cell.y) {
            *single = unplaced;
            return;
        }
    }
    L_beams_update();
}

// Moves the first player solid when there is one, so this path never makes a second player.
static void _LE_place_player(Vector2 at) {
    for (int i = 0; i < l->solids_count; i++) {
        if (l->solids[i].type != SOLID_PLAYER) continue;
        l->solids[i].position = at;
        return;
    }
    _LE_add_solid(std::int32_t(at.x), std::int32_t(at.y), SOLID_PLAYER);
}

void _LE_add_cell_front_content(std::int32_t row, std::int32_t col) {
    if (!_LE_editable(row, col)) return;
    const Vector2 at = L_cell_to_position(row, col);
    // Whole pixel coordinates for the solid and goal helpers, which turn them back into floats.
    const std::int32_t x = std::int32_t(at.x), y = std::int32_t(at.y);
    switch (LE_selected_tile_id) {
    case LE_OBJECT_PLAYER:
        _LE_place_player(at);
        break;
    case LE_OBJECT_EXIT:
        // Exit, keycard and reader are single positions, so placing one again moves it.
        l->exit = at;
        break;
    case LE_OBJECT_KEYCARD:
        l->keycard = at;
        break;
    case LE_OBJECT_KEYCARD_READER:
        l->keycard_reader = at;
        break;
    case LE_OBJECT_SWITCH_DOWN:
        _LE_add_switch(row, col, 1);
        break;
    case LE_OBJECT_SWITCH_UP:
        _LE_add_switch(row, col, -1);
        break;
    case LE_OBJECT_BEAM_DOWN:
        _LE_add_beam(row, col, 1);
        break;
    case LE_OBJECT_BEAM_UP:
        _LE_add_beam(row, col, -1);
        break;
    case LE_OBJECT_PLATE_DOWN:
        _LE_add_switch_plate(row, col, 1);
        break;
    case LE_OBJECT_PLATE_UP:
        _LE_add_switch_plate(row, col, -1);
        break;
    case LE_OBJECT_BOX:
        _LE_add_solid(x, y, SOLID_BOX);
        break;
    case LE_OBJECT_BARREL:
        _LE_add_solid(x, y, SOLID_BARREL);
        break;
    case LE_OBJECT_GOAL:
        _LE_add_goal(x, y);
        break;
    default:
        break;
    }
    L_beams_update();
}
