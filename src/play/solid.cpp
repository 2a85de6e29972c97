#include "play/solid.h"

#include <algorithm>
#include <cstring>

#include "app/game.h"
#include "platform/audio.h"
#include "play/level_play.h"

thread_local constinit std::int8_t next_direction_requested = 0;

static constexpr int GRID_ROWS = 15;
static constexpr int GRID_COLS = 20;
static constexpr float CELL = 48.0f;
static constexpr float FALL_ACCEL = 100.0f;    // pixels per frame, per second of falling
static constexpr float FALL_SPEED_MAX = 24.0f; // half a cell: a fall never skips a cell
static constexpr float STEP_SPEED = 300.0f;    // pixels per second
static constexpr std::uint32_t MOVES_MAX = 9999;

// The cell of a pixel coordinate, int((v - 48) / 48), is asked many times a
// frame for the same few coordinates, and a division is slow beside a lookup:
// the last answer for each coordinate is kept in a small table, found by the
// coordinate's bits. Per thread, as the play state is. Every slot starts as
// the answer for 0.0, so a slot never holds a wrong one.
struct CellMemo {
    std::uint32_t bits = 0;
    int cell = -1;
};
static thread_local constinit CellMemo _solid_cell_memo[256]{};

static int _solid_cell_of(float v) {
    std::uint32_t bits; // the browser's library has no std::bit_cast yet
    std::memcpy(&bits, &v, sizeof bits);
    CellMemo &m = _solid_cell_memo[(bits * 0x9E3779B1u) >> 24];
    if (m.bits != bits) m = CellMemo{bits, static_cast<int>((v - LEVEL_ORIGIN) / LEVEL_CELL_SIZE)};
    return m.cell;
}
static int _solid_row(Vector2 p) { return _solid_cell_of(p.y); }
static int _solid_col(Vector2 p) { return _solid_cell_of(p.x); }

static bool _solid_cell_inside(int row, int col) {
    return row >= 0 && row < GRID_ROWS && col >= 0 && col < GRID_COLS;
}

bool _solid_get_id(int row, int col, int skip, int *index) {
    for (int i = 0; i < l->solids_count; i++) {
        if (i == skip) continue;
        const Vector2 p = l->solids[i].position;
        if (_solid_row(p) == row && _solid_col(p) == col) {
            *index = i;
            return true;
        }
    }
    return false;
}

bool _solid_cell_is_firm(int row, int col, std::int8_t gravity, int skip) {
    if (!_solid_cell_inside(row, col)) return true;
    const std::uint8_t code = l->grid[row][col];
    if (code >= CELL_FLOOR_1 && code <= CELL_FLOOR_KEYCARD_FULL_OP) return true;
    if (gravity == 1 && code == CELL_FLOOR_UP) return true;
    if (gravity == -1 && code == CELL_FLOOR_DOWN) return true;
    int other;
    return _solid_get_id(row, col, skip, &other);
}

static bool _solid_is_supported(int index) {
    const Solid &s = l->solids[index];
    return _solid_cell_is_firm(_solid_row(s.position) + s.gravity, _solid_col(s.position),
                               s.gravity, index);
}

void _solid_check_set_beams_gravity_dir(Solid *solid) {
    if (l->gravity_beams_count == 0) return;
    const int row = _solid_row(solid->position);
    const int col = _solid_col(solid->position);
    if (row < 0 || row >= GRID_ROWS) return;
    for (int i = 0; i < l->gravity_beams_count; i++) {
        const GravityBeam &b = l->gravity_beams[i];
        if (_solid_col(b.position) == col && b.lit[row]) {
            solid->gravity = b.dir;
            return;
        }
    }
}

static float _solid_lowest_y(void) { return static_cast<float>(GRID_ROWS - 1) * CELL + CELL; }

// Walking back from the grid's edge in direction `toward` (the way the solid
// was falling): the first cell that is neither a wall nor taken by another
// solid. The edge row itself when the whole column is closed.
static int _solid_last_open_row(int index, int col, int toward) {
    const int edge = toward == 1 ? GRID_ROWS - 1 : 0;
    for (int row = edge; row >= 0 && row < GRID_ROWS; row -= toward) {
        int other;
        if (l->grid[row][col] < CELL_FLOOR_1 && !_solid_get_id(row, col, index, &other)) return row;
    }
    return edge;
}

// The row a moving solid's leading edge is in: the lower edge when it moves
// down, the upper one when it moves up.
static int _solid_leading_row(float y, int dir) {
    return dir == 1 ? static_cast<int>(y / CELL) : static_cast<int>((y - CELL) / CELL);
}

static void _solid_update_falling(int index, int col) {
    Solid &s = l->solids[index];
    const float accel = FALL_ACCEL * static_cast<float>(s.gravity) * delta;
    s.speed_y = L_play.gravity_switched ? accel : s.speed_y + accel;
    if (s.speed_y > FALL_SPEED_MAX) s.speed_y = FALL_SPEED_MAX;
    if (s.speed_y < -FALL_SPEED_MAX) s.speed_y = -FALL_SPEED_MAX;
    s.position.y += s.speed_y;
    // Carried against its gravity (out of a beam pulling the other way), a
    // solid meets the cell ahead as a solid falling that way would: a wall,
    // another solid or a one-way cell that holds against it stops it in the
    // cell before, and its own gravity takes over from there.
    const int travel = s.speed_y < 0.0f ? -1 : 1;
    if (s.speed_y != 0.0f && travel != s.gravity) {
        const int ahead = _solid_leading_row(s.position.y, travel);
        if (_solid_cell_is_firm(ahead, col, static_cast<std::int8_t>(travel), index)) {
            s.position.y =
                static_cast<float>(std::clamp(ahead - travel, 0, GRID_ROWS - 1)) * CELL + CELL;
            s.speed_y = 0.0f;
            return;
        }
    }
    const int lead = _solid_leading_row(s.position.y, s.gravity);
    bool lands = _solid_cell_is_firm(lead, col, s.gravity, index);
    int rest = lead - s.gravity;
    // A fall that runs against the solid's gravity (into the lit cells of a
    // beam pulling the other way) is tested at its trailing edge and would
    // carry the solid past the grid, through any wall on its way; it stops in
    // the last open cell before the edge instead.
    if (s.position.y < CELL || s.position.y > _solid_lowest_y()) {
        lands = true;
        rest = _solid_last_open_row(index, col, s.position.y < CELL ? -1 : 1);
    }
    if (!lands) return;
    s.position.y = static_cast<float>(std::clamp(rest, 0, GRID_ROWS - 1)) * CELL + CELL;
    s.speed_y = 0.0f;
    s.state = SOLID_STATE_IDLE;
}

static void _solid_update_moving(int index) {
    Solid &s = l->solids[index];
    const bool arriving = (s.move_dir == 1 && s.position.x < s.target_x) ||
                          (s.move_dir == -1 && s.position.x > s.target_x);
    if (arriving) {
        // Whole pixels only, as the step always has been; at 60 frames per
        // second this is 5 pixels a frame.
        const float advance = static_cast<float>(
            static_cast<int>(STEP_SPEED * static_cast<float>(s.move_dir) * delta));
        s.position.x += advance;
        if ((s.move_dir == 1 && s.position.x > s.target_x) ||
            (s.move_dir == -1 && s.position.x < s.target_x))
            s.position.x = s.target_x;
        return;
    }
    s.move_dir = 0;
    _solid_check_set_beams_gravity_dir(&s);
    s.state = _solid_is_supported(index) ? SOLID_STATE_IDLE : SOLID_STATE_FALLING;
}

static void _solid_update_idle(int index) {
    Solid &s = l->solids[index];
    if (!_solid_is_supported(index)) {
        s.state = SOLID_STATE_FALLING;
    } else if (s.move_dir != 0) {
        s.target_x = s.position.x + CELL * static_cast<float>(s.move_dir);
        s.state = SOLID_STATE_MOVING;
    }
}

static bool _solid_on_goal(const Solid &s) {
    const int row = _solid_row(s.position);
    const int col = _solid_col(s.position);
    for (int i = 0; i < l->goals_count; i++)
        if (_solid_row(l->goals[i]) == row && _solid_col(l->goals[i]) == col) return true;
    return false;
}

void solid_update(int index) {
    if (l == nullptr || index < 0 || index >= l->solids_count) return;
    Solid &s = l->solids[index];
    const int col = _solid_col(s.position);

    s.gravity = L_play.gravity_dir;
    // A stepping player keeps the global gravity until the step ends.
    if (!(s.type == SOLID_PLAYER && s.state == SOLID_STATE_MOVING))
        _solid_check_set_beams_gravity_dir(&s);

    switch (s.state) {
    case SOLID_STATE_FALLING:
        _solid_update_falling(index, col);
        break;
    case SOLID_STATE_MOVING:
        _solid_update_moving(index);
        break;
    default:
        _solid_update_idle(index);
        break;
    }

    // A box keeps its goal while it travels, until it rests somewhere else.
    if (s.type == SOLID_BOX && s.state == SOLID_STATE_IDLE) s.on_goal = _solid_on_goal(s) ? 1 : 0;
}

bool solid_something_no_idle(void) {
    if (l == nullptr) return false;
    for (int i = 0; i < l->solids_count; i++)
        if (l->solids[i].state != SOLID_STATE_IDLE) return true;
    return false;
}

bool solid_overlap(int *a, int *b) {
    if (l == nullptr) return false;
    for (int i = 0; i < l->solids_count; i++) {
        int other;
        if (!_solid_get_id(_solid_row(l->solids[i].position), _solid_col(l->solids[i].position), i,
                           &other))
            continue;
        if (a != nullptr) *a = i;
        if (b != nullptr) *b = other;
        return true;
    }
    return false;
}

bool _solid_check_move(int index, std::int8_t dir) {
    Solid &m = l->solids[index];
    const int row = _solid_row(m.position);
    const int col = _solid_col(m.position) + dir;
    if (!_solid_cell_inside(row, col) || l->grid[row][col] >= 6) return false;
    int other;
    if (_solid_get_id(row, col, index, &other)) {
        // Only the player pushes, and a pushed solid pushes nothing in turn.
        if (m.type != SOLID_PLAYER) return false;
        if (!_solid_check_move(other, dir)) return false;
        audio_fx_play(FX_PUSH);
    }
    m.move_dir = dir;
    m.facing = dir;
    return true;
}

static bool _solid_player_in(const Solid &p, Vector2 where) {
    return _solid_row(p.position) == _solid_row(where) &&
           _solid_col(p.position) == _solid_col(where);
}

static void _solid_player_action(const Solid &p, bool *switch_gravity) {
    L_play.next_action_queued = false;
    for (int i = 0; i < l->gravity_switches_count; i++) {
        if (_solid_player_in(p, l->gravity_switches[i].position)) {
            audio_fx_play(L_play.gravity_dir == -1 ? FX_GRAVITY_DOWN : FX_GRAVITY_UP);
            *switch_gravity = true;
            return;
        }
    }
    if (L_play.keycard_in_inventory && _solid_player_in(p, l->keycard_reader)) {
        audio_fx_play(FX_KEYCARD);
        L_play.keycard_activated = true;
    }
}

void solid_check_player(bool *exit_reached, bool *switch_gravity) {
    if (l == nullptr) return;
    int pi = -1;
    for (int i = 0; i < l->solids_count && pi < 0; i++)
        if (l->solids[i].type == SOLID_PLAYER) pi = i;
    if (pi < 0) return;
    Solid &p = l->solids[pi];

    if (L_play.goal_activated && p.state == SOLID_STATE_IDLE && _solid_player_in(p, l->exit)) {
        // The level ends here: a step booked now would be counted but never made.
        *exit_reached = true;
        return;
    }
    if (next_direction_requested != 0 && !solid_something_no_idle()) {
        if (_solid_check_move(pi, next_direction_requested) && l->moves < MOVES_MAX) l->moves++;
        return;
    }
    if (L_play.next_action_queued && p.state == SOLID_STATE_IDLE) {
        _solid_player_action(p, switch_gravity);
        return;
    }
    if (!L_play.keycard_in_inventory && _solid_player_in(p, l->keycard)) {
        audio_fx_play(FX_KEYCARD_PICK);
        L_play.keycard_in_inventory = true;
    }
}
