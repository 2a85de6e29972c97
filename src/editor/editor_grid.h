// The editor's edits of single cells of the level in l: painting the back
// layer (the grid codes) and placing and removing the objects of the front
// layer, with the rules that refuse a placement.
#pragma once

#include <cstdint>

// Object tools: the ids of the object palette.
enum : std::uint8_t {
    LE_OBJECT_DELETE = 0,
    LE_OBJECT_PLAYER = 1,
    LE_OBJECT_EXIT = 2,
    LE_OBJECT_KEYCARD = 3,
    LE_OBJECT_KEYCARD_READER = 4,
    LE_OBJECT_SWITCH_DOWN = 5,
    LE_OBJECT_SWITCH_UP = 6,
    LE_OBJECT_BEAM_DOWN = 7,
    LE_OBJECT_BEAM_UP = 8,
    LE_OBJECT_PLATE_DOWN = 9,
    LE_OBJECT_PLATE_UP = 10,
    LE_OBJECT_BOX = 11,
    LE_OBJECT_BARREL = 12,
    LE_OBJECT_GOAL = 13,
};

// No kind of object grows past this many in one level.
inline constexpr int LE_OBJECTS_MAX = 250;

// Read by the cell operations, owned by the editor screen.
extern std::uint8_t LE_selected_tile_id;
extern bool LE_mouse_on_grid;

// Each does nothing while LE_mouse_on_grid is clear or l is null.
void _LE_add_cell_back_content(std::int32_t row, std::int32_t col);
// Removes at most one object: solids, goals, beams, switches, plates, then the
// exit, keycard and reader.
void _LE_remove_cell_front_content(std::int32_t row, std::int32_t col);
// Places the selected tool's object; a refused placement changes nothing.
void _LE_add_cell_front_content(std::int32_t row, std::int32_t col);

// Appenders: refused at the limit, and switches, beams and plates without
// support. Solids and goals take pixels, the others a cell.
void _LE_add_solid(std::int32_t x, std::int32_t y, std::uint8_t type);
void _LE_add_goal(std::int32_t x, std::int32_t y);
void _LE_add_switch(std::int32_t row, std::int32_t col, std::int8_t dir);
void _LE_add_beam(std::int32_t row, std::int32_t col, std::int8_t dir);
void _LE_add_switch_plate(std::int32_t row, std::int32_t col, std::int8_t dir);
