// The one level being played or edited, the things that live in it, the codes
// of its grid, and its raw byte form (the form a levelpack stores per level).
#pragma once

#include <cstddef>
#include <cstdint>

#include "raylib.h"

// The grid: 15 rows of 20 cells of 48 pixels, top-left corner at pixel (48, 48).
constexpr int LEVEL_ROWS = 15;
constexpr int LEVEL_COLS = 20;
constexpr int LEVEL_CELL_SIZE = 48;
// The same, for drawing in floating-point pixels.
constexpr float LEVEL_CELL_SIZE_F = static_cast<float>(LEVEL_CELL_SIZE);
constexpr int LEVEL_ORIGIN = 48;

// The keycard, its reader and the exit sit at (row 15, col 20) when not placed.
constexpr int LEVEL_UNPLACED_ROW = 15;
constexpr int LEVEL_UNPLACED_COL = 20;

// Cell codes: below 10 open, 10 and above solid.
enum : uint8_t {
    CELL_BACK_1 = 0,
    CELL_BACK_2 = 1,
    CELL_BACK_PLATE_EMPTY = 2,
    CELL_BACK_PLATE_EMPTY_OP = 3,
    CELL_BACK_KEYCARD_EMPTY = 4,
    CELL_BACK_KEYCARD_EMPTY_OP = 5,
    CELL_FLOOR_1 = 10,
    CELL_FLOOR_2 = 11,
    CELL_FLOOR_PLATE_FULL = 12,
    CELL_FLOOR_PLATE_FULL_OP = 13,
    CELL_FLOOR_KEYCARD_FULL = 14,
    CELL_FLOOR_KEYCARD_FULL_OP = 15,
    CELL_FLOOR_UP = 16,
    CELL_FLOOR_DOWN = 17,
};

enum : uint8_t {
    SOLID_STATE_IDLE = 0,
    SOLID_STATE_FALLING = 1,
    SOLID_STATE_MOVING = 2,
};

enum : uint8_t {
    SOLID_PLAYER = 1,
    SOLID_BOX = 2,
    SOLID_BARREL = 3,
};

struct Solid {
    Vector2 position; // pixels; on a cell boundary while at rest
    float speed_y;    // pixels per frame, positive downward
    uint8_t state;    // SOLID_STATE_*
    uint8_t on_goal;  // boxes only: resting on a goal
    int8_t move_dir;  // -1, 0, +1: step asked for or under way
    int8_t facing;    // direction of the last step begun; 0 before the first
    int8_t gravity;   // this solid's own gravity, +1 down, -1 up
    uint8_t type;     // SOLID_PLAYER, SOLID_BOX, SOLID_BARREL
    float target_x;   // x at which the step under way ends
};

// Alike in every field (the padding between them plays no part).
inline bool operator==(const Solid &a, const Solid &b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.speed_y == b.speed_y &&
           a.state == b.state && a.on_goal == b.on_goal && a.move_dir == b.move_dir &&
           a.facing == b.facing && a.gravity == b.gravity && a.type == b.type &&
           a.target_x == b.target_x;
}

// +1 stands on a floor, -1 hangs from a ceiling.
struct GravitySwitch {
    int8_t dir;
    Vector2 position;
};

struct SwitchPlate {
    int8_t dir;
    Vector2 position;
};

struct GravityBeam {
    int8_t dir;              // +1 emitter on a floor, beam rises; -1 hangs, beam descends
    Vector2 position;        // the emitter's cell
    uint8_t lit[LEVEL_ROWS]; // per row of the emitter's column
};

struct Level {
    uint8_t id;
    char *name;
    int32_t extra_value;
    uint32_t moves;
    uint8_t grid[LEVEL_ROWS][LEVEL_COLS];
    uint8_t solids_count;
    uint8_t goals_count;
    uint8_t gravity_switches_count;
    uint8_t gravity_beams_count;
    uint8_t switch_plates_count;
    uint8_t goal_boxes_count;
    Solid *solids;
    Vector2 *goals;
    GravitySwitch *gravity_switches;
    GravityBeam *gravity_beams;
    SwitchPlate *switch_plates;
    Vector2 keycard;
    Vector2 keycard_reader;
    Vector2 exit;
};

// The current level of the game and of the editor; null when none is loaded.
extern thread_local constinit Level *l;

// Raw level data of a new level: "Level #000", extra_value 42.
constexpr size_t EMPTY_LEVEL_RAW_DATA_LEN = 344;
extern const uint8_t EMPTY_LEVEL_RAW_DATA[EMPTY_LEVEL_RAW_DATA_LEN];

// The longest name the one-byte length field can carry (with its NUL).
constexpr size_t LEVEL_NAME_MAX = 254;

// Pixel corner of a cell, and the cell of a pixel position (truncating).
inline Vector2 L_cell_to_position(int row, int col) {
    return Vector2{float(col * LEVEL_CELL_SIZE + LEVEL_ORIGIN),
                   float(row * LEVEL_CELL_SIZE + LEVEL_ORIGIN)};
}
inline int L_position_row(Vector2 p) { return int((p.y - LEVEL_ORIGIN) / LEVEL_CELL_SIZE); }
inline int L_position_col(Vector2 p) { return int((p.x - LEVEL_ORIGIN) / LEVEL_CELL_SIZE); }

// Builds a new level from raw data into *level; on failure *level is null.
bool L_load_level_from_raw_data(uint8_t id, const uint8_t *data, size_t length, Level **level);
// The same into l; the caller has ended any level held there.
bool L_load_from_raw_data(uint8_t id, const uint8_t *data, size_t length);

// Serializes a level; the results are heap copies the caller frees with
// L_free_raw_data. With no level, *data is null and *length 0.
void L_level_to_raw(const Level *level, uint8_t **data, uint32_t *length, char **name,
                    int32_t *extra_value);
void L_set_to_raw(uint8_t **data, uint32_t *length, char **name, int32_t *extra_value);
void L_free_raw_data(uint8_t *data, char *name);

void L_set_name(const char *text);
void L_unload_level(Level *level);
// Unloads a level built by L_load_level_from_raw_data and frees the record too.
void L_free_level(Level *level);
void L_end_level();
bool L_check();

// Why the last load failed, in a few words with the field and byte offset
// (for the designers' tools; the game itself only looks at the result).
extern thread_local char L_load_error[128];
