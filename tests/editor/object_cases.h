// Painting one cell with each object tool: the rules of placement and
// removal as a table, run both on the cell operations and through the screen.
#pragma once

#include <cstdint>

#include "editor/editor_grid.h"

namespace pvedit {

struct ObjectCase {
    const char *what;
    int grid_row; // a grid row replaced by `grid_text` (-1: none)
    const char *grid_text;
    const char *before; // object lines
    std::uint8_t tool;
    int row, col;
    const char *after; // object lines without the unplaced keycard, reader and exit
};

// clang-format off
inline const ObjectCase kObjectCases[] = {
    {"switch D on a floor", 6, "#..#...............#", "", LE_OBJECT_SWITCH_DOWN, 5, 3, "switch 5 3 floor\n"},
    {"switch D over open back clears the cell only", -1, "", "box 5 3\n", LE_OBJECT_SWITCH_DOWN, 5, 3, ""},
    {"switch D on a one-way floor", 6, "#..^...............#", "", LE_OBJECT_SWITCH_DOWN, 5, 3, "switch 5 3 floor\n"},
    {"switch D not on a one-way ceiling", 6, "#..v...............#", "", LE_OBJECT_SWITCH_DOWN, 5, 3, ""},
    {"switch U under a wall", 4, "#..#...............#", "", LE_OBJECT_SWITCH_UP, 5, 3, "switch 5 3 ceiling\n"},
    {"switch U under a one-way ceiling", 4, "#..v...............#", "", LE_OBJECT_SWITCH_UP, 5, 3, "switch 5 3 ceiling\n"},
    {"switch U not under a one-way floor", 4, "#..^...............#", "", LE_OBJECT_SWITCH_UP, 5, 3, ""},
    {"switch U under a closed keycard gate", 4, "#..K...............#", "", LE_OBJECT_SWITCH_UP, 5, 3, "switch 5 3 ceiling\n"},
    {"switch U not under an open gate", 4, "#..q...............#", "", LE_OBJECT_SWITCH_UP, 5, 3, ""},
    {"beam D needs a floor off the edge", -1, "", "", LE_OBJECT_BEAM_DOWN, 5, 3, ""},
    {"plate U needs a ceiling off the edge", -1, "", "", LE_OBJECT_PLATE_UP, 5, 3, ""},
    {"plate D on a floor", 6, "#..%...............#", "", LE_OBJECT_PLATE_DOWN, 5, 3, "plate 5 3 floor\n"},
    {"switch D refused on row 14", -1, "", "", LE_OBJECT_SWITCH_DOWN, 14, 3, ""},
    {"beam D placed on row 14", -1, "", "", LE_OBJECT_BEAM_DOWN, 14, 3, "beam 14 3 floor\n"},
    {"plate D placed on row 14", -1, "", "", LE_OBJECT_PLATE_DOWN, 14, 3, "plate 14 3 floor\n"},
    {"switch U refused on row 0", -1, "", "", LE_OBJECT_SWITCH_UP, 0, 3, ""},
    {"beam U placed on row 0", -1, "", "", LE_OBJECT_BEAM_UP, 0, 3, "beam 0 3 ceiling\n"},
    {"plate U placed on row 0", -1, "", "", LE_OBJECT_PLATE_UP, 0, 3, "plate 0 3 ceiling\n"},
    {"switch D on row 0 needs the floor below", -1, "", "", LE_OBJECT_SWITCH_DOWN, 0, 3, ""},
    {"one player only: it moves", -1, "", "player 13 2\nbox 13 9\n", LE_OBJECT_PLAYER, 5, 5, "player 5 5\nbox 13 9\n"},
    {"the first player moves, a second stays", -1, "", "barrel 2 2\nplayer 13 2\nplayer 13 3\n", LE_OBJECT_PLAYER, 5, 5, "barrel 2 2\nplayer 5 5\nplayer 13 3\n"},
    {"player appended when there is none", -1, "", "box 13 9\n", LE_OBJECT_PLAYER, 5, 5, "box 13 9\nplayer 5 5\n"},
    {"player over a box takes its cell", -1, "", "box 13 5\nplayer 13 2\n", LE_OBJECT_PLAYER, 13, 5, "player 13 5\n"},
    {"exit over a goal", -1, "", "goal 5 5\nexit 13 4\n", LE_OBJECT_EXIT, 5, 5, "exit 5 5\n"},
    {"keycard moves", -1, "", "keycard 6 5\n", LE_OBJECT_KEYCARD, 2, 2, "keycard 2 2\n"},
    {"reader moves", -1, "", "reader 13 1\n", LE_OBJECT_KEYCARD_READER, 3, 3, "reader 3 3\n"},
    {"delete on the keycard", -1, "", "keycard 6 5\nreader 13 1\n", LE_OBJECT_DELETE, 6, 5, "reader 13 1\n"},
    {"delete takes one object a paint", -1, "", "box 5 5\ngoal 5 5\n", LE_OBJECT_DELETE, 5, 5, "goal 5 5\n"},
    {"box over a goal replaces it", -1, "", "goal 13 9\n", LE_OBJECT_BOX, 13, 9, "box 13 9\n"},
    {"barrel appended last", -1, "", "player 13 2\n", LE_OBJECT_BARREL, 13, 9, "player 13 2\nbarrel 13 9\n"},
    {"goal over a barrel", -1, "", "barrel 13 9\n", LE_OBJECT_GOAL, 13, 9, "goal 13 9\n"},
    {"solids go before goals", -1, "", "goal 5 5\nbarrel 5 5\n", LE_OBJECT_DELETE, 5, 5, "goal 5 5\n"},
    {"goals go before beams", 6, "#....#.............#", "goal 5 5\nbeam 5 5 floor\n", LE_OBJECT_DELETE, 5, 5, "beam 5 5 floor\n"},
    {"beams go before switches", 6, "#....#.............#", "switch 5 5 floor\nbeam 5 5 floor\n", LE_OBJECT_DELETE, 5, 5, "switch 5 5 floor\n"},
    {"switches go before plates", 6, "#....#.............#", "plate 5 5 floor\nswitch 5 5 floor\n", LE_OBJECT_DELETE, 5, 5, "plate 5 5 floor\n"},
    {"plates go before the exit", 6, "#....#.............#", "plate 5 5 floor\nexit 5 5\n", LE_OBJECT_DELETE, 5, 5, "exit 5 5\n"},
    {"the exit goes before the keycard", -1, "", "keycard 5 5\nexit 5 5\n", LE_OBJECT_DELETE, 5, 5, "keycard 5 5\n"},
    {"the keycard goes before the reader", -1, "", "keycard 5 5\nreader 5 5\n", LE_OBJECT_DELETE, 5, 5, "reader 5 5\n"},
    {"the first of two boxes on a cell goes", -1, "", "box 5 5\nbarrel 5 5\nbox 5 5\n", LE_OBJECT_DELETE, 5, 5, "barrel 5 5\nbox 5 5\n"},
    {"delete on an empty cell", -1, "", "box 13 9\n", LE_OBJECT_DELETE, 5, 5, "box 13 9\n"},
};
// clang-format on

} // namespace pvedit
