// The archive panel's map of a level. Every cell and object is a 6 x 6 glyph
// drawn with the panel's inks; the objects of the panel's legend (box, goal,
// keycard, switch, you) keep the legend's colours, and the rest differ in
// shape, so that each stays readable at three times that size.
#include "menu/menu_map.h"

#include <array>
#include <cstdlib>

namespace {

struct MapInk {
    char key;
    Color color;
};

// The inks are colours of the pictures' palette.
constexpr MapInk INKS[] = {
    {'T', {6, 255, 4, 255}},     // terminal green: boxes, barrels, the exit
    {'D', {10, 138, 28, 255}},   // dim green: walls, one-way floors, goals
    {'d', {12, 63, 26, 255}},    // dark green: open floor, seams
    {'A', {240, 160, 32, 255}},  // amber: the keycard and its gates
    {'a', {255, 212, 106, 255}}, // light amber: the reader
    {'r', {107, 52, 24, 255}},   // rust: between a keycard gate's bars
    {'C', {40, 200, 232, 255}},  // cyan: gravity switches
    {'c', {156, 240, 255, 255}}, // light cyan: beam emitters
    {'b', {20, 90, 120, 255}},   // deep cyan: a beam's light
    {'M', {224, 74, 216, 255}},  // magenta: switch plates and their gates
    {'p', {85, 49, 105, 255}},   // plum: between a plate gate's bars
    {'W', {255, 255, 255, 255}}, // white: the player
};

// Rows top first; '.' leaves the pixel as it is. A glyph of something that
// stands on a floor is drawn upside down when it hangs from a ceiling.
using Glyph = std::array<const char *, M_MAP_CELL>;

constexpr Glyph OPEN = {"......", "......", "......", "...d..", "......", "......"};
// Walls are dark; their edges towards everything else are lit, so that the
// rooms stand out of the rock.
constexpr Glyph WALL = {"dddddd", "dddddd", "dddddd", "dddddd", "dddddd", "dddddd"};
// The ledge is on the side that holds; the arrow shows which way solids pass.
constexpr Glyph FLOOR_UP = {"DDDDDD", "dddddd", "......", "..DD..", ".D..D.", "......"};
constexpr Glyph FLOOR_DOWN = {"......", ".D..D.", "..DD..", "......", "dddddd", "DDDDDD"};
// A shut gate is a row of bars; an open one leaves only its rails.
constexpr Glyph PLATE_GATE_SHUT = {"MpMpMp", "MpMpMp", "MpMpMp", "MpMpMp", "MpMpMp", "MpMpMp"};
constexpr Glyph PLATE_GATE_OPEN = {"M.M.M.", "......", "......", "......", "......", "M.M.M."};
constexpr Glyph KEYCARD_GATE_SHUT = {"ArArAr", "ArArAr", "ArArAr", "ArArAr", "ArArAr", "ArArAr"};
constexpr Glyph KEYCARD_GATE_OPEN = {"A.A.A.", "......", "......", "......", "......", "A.A.A."};

constexpr Glyph BEAM_LIGHT = {"..bb..", "..bb..", "..bb..", "..bb..", "..bb..", "..bb.."};
constexpr Glyph GOAL = {"DDDDDD", "D....D", "D....D", "D....D", "D....D", "DDDDDD"};
constexpr Glyph PLATE = {"......", "......", "......", "......", ".MMMM.", "MMMMMM"};
constexpr Glyph SWITCH = {"......", "....C.", "...C..", "..CC..", ".CCCC.", ".CCCC."};
constexpr Glyph EMITTER = {"......", "......", "......", ".cccc.", ".cccc.", "cccccc"};
constexpr Glyph READER = {"..aa..", "..aa..", "..dd..", "..aa..", "..aa..", "......"};
constexpr Glyph KEYCARD = {"......", ".AAAA.", ".AaaA.", ".AAAA.", "......", "......"};
constexpr Glyph EXIT = {".TTTT.", ".TddT.", ".TddT.", ".TdTT.", ".TddT.", ".TTTT."};
constexpr Glyph PLAYER = {"..WW..", "..WW..", ".WWWW.", ".WWWW.", ".W..W.", ".W..W."};
constexpr Glyph BOX = {"......", ".TTTT.", ".TTTT.", ".TTTT.", ".TTTT.", "......"};
constexpr Glyph BARREL = {"......", "..TT..", ".TTTT.", ".TTTT.", "..TT..", "......"};

struct CellLook {
    std::uint8_t code;
    const Glyph *glyph;
};

// Inverse gates look like the others in the same state: the map shows what
// is open when the level starts.
constexpr CellLook CELL_LOOKS[] = {
    {CELL_FLOOR_1, &WALL},
    {CELL_FLOOR_2, &WALL},
    {CELL_FLOOR_UP, &FLOOR_UP},
    {CELL_FLOOR_DOWN, &FLOOR_DOWN},
    {CELL_FLOOR_PLATE_FULL, &PLATE_GATE_SHUT},
    {CELL_FLOOR_PLATE_FULL_OP, &PLATE_GATE_SHUT},
    {CELL_BACK_PLATE_EMPTY, &PLATE_GATE_OPEN},
    {CELL_BACK_PLATE_EMPTY_OP, &PLATE_GATE_OPEN},
    {CELL_FLOOR_KEYCARD_FULL, &KEYCARD_GATE_SHUT},
    {CELL_FLOOR_KEYCARD_FULL_OP, &KEYCARD_GATE_SHUT},
    {CELL_BACK_KEYCARD_EMPTY, &KEYCARD_GATE_OPEN},
    {CELL_BACK_KEYCARD_EMPTY_OP, &KEYCARD_GATE_OPEN},
};

const Glyph &_M_cell_glyph(std::uint8_t code) {
    for (const CellLook &look : CELL_LOOKS)
        if (look.code == code) return *look.glyph;
    // Codes outside the table: solid from 10 up, open below.
    return code >= CELL_FLOOR_1 ? WALL : OPEN;
}

Color _M_ink(char key) {
    for (const MapInk &ink : INKS)
        if (ink.key == key) return ink.color;
    return BLANK;
}

void _M_paint(Image *image, const Glyph &glyph, int row, int col, bool hanging) {
    if (row < 0 || row >= LEVEL_ROWS || col < 0 || col >= LEVEL_COLS) return;
    for (int y = 0; y < M_MAP_CELL; y++) {
        const char *line = glyph[static_cast<std::size_t>(hanging ? M_MAP_CELL - 1 - y : y)];
        for (int x = 0; x < M_MAP_CELL; x++) {
            if (line[x] == '.') continue;
            ImageDrawPixel(image, col * M_MAP_CELL + x, row * M_MAP_CELL + y, _M_ink(line[x]));
        }
    }
}

void _M_paint_at(Image *image, const Glyph &glyph, Vector2 position, bool hanging = false) {
    _M_paint(image, glyph, L_position_row(position), L_position_col(position), hanging);
}

// A side of a cell: the neighbour across it and the pixels along it.
struct CellSide {
    int dr, dc;
    int x, y, w, h;
};
constexpr CellSide SIDES[] = {
    {-1, 0, 0, 0, M_MAP_CELL, 1},
    {1, 0, 0, M_MAP_CELL - 1, M_MAP_CELL, 1},
    {0, -1, 0, 0, 1, M_MAP_CELL},
    {0, 1, M_MAP_CELL - 1, 0, 1, M_MAP_CELL},
};
constexpr char WALL_EDGE_INK = 'D';

bool _M_is_wall(const Level &level, int row, int col) {
    return &_M_cell_glyph(level.grid[row][col]) == &WALL;
}

void _M_paint_wall_edges(Image *image, const Level &level, int row, int col) {
    for (const CellSide &side : SIDES) {
        const int r = row + side.dr, c = col + side.dc;
        if (r < 0 || r >= LEVEL_ROWS || c < 0 || c >= LEVEL_COLS || _M_is_wall(level, r, c))
            continue;
        for (int y = side.y; y < side.y + side.h; y++)
            for (int x = side.x; x < side.x + side.w; x++)
                ImageDrawPixel(image, col * M_MAP_CELL + x, row * M_MAP_CELL + y,
                               _M_ink(WALL_EDGE_INK));
    }
}

// Beams stop at the solid cells, as in play; on the map they light the
// cells they reach when the level starts.
bool _M_stops_beam(std::uint8_t code) { return code >= CELL_FLOOR_1 && code <= CELL_FLOOR_DOWN; }

void _M_paint_beam(Image *image, const Level &level, const GravityBeam &beam) {
    const int col = L_position_col(beam.position);
    if ((beam.dir == 1 || beam.dir == -1) && col >= 0 && col < LEVEL_COLS) {
        for (int r = L_position_row(beam.position); r >= 0 && r < LEVEL_ROWS; r -= beam.dir) {
            if (_M_stops_beam(level.grid[r][col])) break;
            _M_paint(image, BEAM_LIGHT, r, col, false);
        }
    }
}

const Glyph &_M_solid_glyph(std::uint8_t type) {
    if (type == SOLID_PLAYER) return PLAYER;
    return type == SOLID_BARREL ? BARREL : BOX;
}

} // namespace

Image M_map_paint(const Level &level) {
    Image image = GenImageColor(M_MAP_WIDTH, M_MAP_HEIGHT, BLANK);
    for (int r = 0; r < LEVEL_ROWS; r++) {
        for (int c = 0; c < LEVEL_COLS; c++) {
            _M_paint(&image, _M_cell_glyph(level.grid[r][c]), r, c, false);
            if (_M_is_wall(level, r, c)) _M_paint_wall_edges(&image, level, r, c);
        }
    }
    // Later layers cover earlier ones: light, then fixtures, then what moves.
    for (int i = 0; i < level.gravity_beams_count; i++)
        _M_paint_beam(&image, level, level.gravity_beams[i]);
    for (int i = 0; i < level.goals_count; i++)
        _M_paint_at(&image, GOAL, level.goals[i]);
    for (int i = 0; i < level.switch_plates_count; i++)
        _M_paint_at(&image, PLATE, level.switch_plates[i].position, level.switch_plates[i].dir < 0);
    for (int i = 0; i < level.gravity_switches_count; i++)
        _M_paint_at(&image, SWITCH, level.gravity_switches[i].position,
                    level.gravity_switches[i].dir < 0);
    for (int i = 0; i < level.gravity_beams_count; i++)
        _M_paint_at(&image, EMITTER, level.gravity_beams[i].position,
                    level.gravity_beams[i].dir < 0);
    _M_paint_at(&image, READER, level.keycard_reader);
    _M_paint_at(&image, KEYCARD, level.keycard);
    _M_paint_at(&image, EXIT, level.exit);
    for (int i = 0; i < level.solids_count; i++)
        _M_paint_at(&image, _M_solid_glyph(level.solids[i].type), level.solids[i].position);
    return image;
}

bool M_map_paint_raw(const std::uint8_t *data, std::size_t length, Image *out) {
    Level *level = nullptr;
    if (!L_load_level_from_raw_data(0, data, length, &level)) return false;
    *out = M_map_paint(*level);
    L_unload_level(level);
    std::free(level);
    return true;
}
