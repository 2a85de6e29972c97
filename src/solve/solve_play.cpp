#include "solve/solve_play.h"

#include <cstring>
#include <utility>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "platform/audio.h"
#include "play/cells.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/play_snapshot.h"
#include "play/solid.h"

// What plumvault-sim plays at: the frame time and the frames in a row without
// rest after which a run is given up.
static constexpr float SOLVE_FRAME_TIME = 1.0f / 60.0f;
static constexpr int SOLVE_RESTLESS_FRAMES = 3600;

enum : std::uint8_t {
    STATE_GRAVITY_UP = 1,
    STATE_KEYCARD_CARRIED = 2,
    STATE_KEYCARD_USED = 4,
    STATE_PLATE_PRESSED = 8,
    STATE_EXIT_OPEN = 16,
};

// The grid and the beams at rest follow from the level as loaded and two
// flags, the plates and the keycard: each of the four cases is worked out
// once a level, so that a restore is a copy.
struct RestCells {
    bool made = false;
    std::uint8_t grid[LEVEL_ROWS][LEVEL_COLS];
    std::vector<std::uint8_t> lit; // every beam's lit rows, one after another
};
static thread_local std::uint8_t _solve_grid[LEVEL_ROWS][LEVEL_COLS]; // as loaded, gates unturned
static thread_local RestCells _solve_rest_cells[4];
static thread_local int _solve_player = -1;
static thread_local std::uint8_t _solve_start_outcome = SOLVE_MOVE_REST;

// Pictures of the level on either side of a frame, to tell a frame at rest.
static thread_local PlayPicture _solve_before, _solve_after;

// One frame of play with the given input. A frame is at rest when it changes
// nothing. Its before-picture is the last frame's after-picture; and a frame
// after one that ended with something moving or animating cannot be at rest
// (that solid's state or the animation's frames differ from any quiet
// picture), so such a frame takes no before-picture and most frames of a step
// or a fall take no picture at all.
enum : std::uint8_t {
    BEFORE_TO_TAKE, // the level rests as restored: picture it before the frame
    BEFORE_KNOWN,   // the last frame ended quiet and left its picture
    BEFORE_MOVING,  // the last frame ended with something moving
};
static thread_local std::uint8_t _solve_before_is = BEFORE_TO_TAKE;

static bool _solve_frame(int dir, bool action, bool *won) {
    if (_solve_before_is == BEFORE_TO_TAKE) {
        L_play_picture(&_solve_before);
        _solve_before_is = BEFORE_KNOWN;
    }
    const bool comparable = _solve_before_is == BEFORE_KNOWN;
    *won = L_play_frame(static_cast<std::int8_t>(dir), action);
    if (*won || solid_something_no_idle() || L_draw_master_animation_active_any()) {
        _solve_before_is = BEFORE_MOVING;
        return false;
    }
    L_play_picture(&_solve_after);
    const bool rest = comparable && _solve_before == _solve_after;
    std::swap(_solve_before, _solve_after);
    _solve_before_is = BEFORE_KNOWN;
    return rest;
}

static std::uint8_t _solve_settle(void) {
    for (int frames = 0; frames < SOLVE_RESTLESS_FRAMES; frames++) {
        bool won = false;
        const bool rest = _solve_frame(0, false, &won);
        if (won) return SOLVE_MOVE_WON;
        if (rest) return SOLVE_MOVE_REST;
    }
    return SOLVE_MOVE_RESTLESS;
}

bool solve_play_begin(const std::uint8_t *raw, std::size_t length) {
    solve_play_end();
    if (!L_load_from_raw_data(0, raw, length)) return false;
    if (!L_check()) {
        L_end_level();
        return false;
    }
    std::memcpy(_solve_grid, l->grid, sizeof _solve_grid);
    for (RestCells &c : _solve_rest_cells)
        c.made = false;
    _solve_player = -1;
    for (int i = 0; i < l->solids_count && _solve_player < 0; i++)
        if (l->solids[i].type == SOLID_PLAYER) _solve_player = i;
    // Each thread has its own frame time and plays the rules without sound, so
    // a search may run beside the game's own frame loop.
    delta = SOLVE_FRAME_TIME;
    audio_fx_silent = true;
    _L_init_play_state();
    L_draw_master_animation_clear();
    _solve_before_is = BEFORE_TO_TAKE;
    _solve_start_outcome = _solve_settle();
    return true;
}

void solve_play_end(void) {
    if (l != nullptr) L_end_level();
}

std::uint8_t solve_play_start_outcome(void) { return _solve_start_outcome; }

std::size_t solve_state_size(void) { return 1 + 2 * static_cast<std::size_t>(l->solids_count); }

void solve_state_encode(std::uint8_t *out) {
    out[0] = static_cast<std::uint8_t>((L_play.gravity_dir < 0 ? STATE_GRAVITY_UP : 0) |
                                       (L_play.keycard_in_inventory ? STATE_KEYCARD_CARRIED : 0) |
                                       (L_play.keycard_activated ? STATE_KEYCARD_USED : 0) |
                                       (L_play.switch_plate_pressed ? STATE_PLATE_PRESSED : 0) |
                                       (L_play.goal_activated ? STATE_EXIT_OPEN : 0));
    for (int i = 0; i < l->solids_count; i++) {
        const Vector2 p = l->solids[i].position;
        const int cell = L_position_row(p) * LEVEL_COLS + L_position_col(p);
        out[1 + 2 * i] = static_cast<std::uint8_t>(cell & 0xFF);
        out[2 + 2 * i] = static_cast<std::uint8_t>(cell >> 8);
    }
}

int solve_state_cell(const std::uint8_t *state, int solid) {
    return state[1 + 2 * solid] | state[2 + 2 * solid] << 8;
}

bool solve_state_gravity_up(const std::uint8_t *state) { return state[0] & STATE_GRAVITY_UP; }

bool solve_state_valid(const std::uint8_t *state) {
    for (int i = 0; i < l->solids_count; i++)
        if ((state[1 + 2 * i] | state[2 + 2 * i] << 8) >= LEVEL_ROWS * LEVEL_COLS) return false;
    return true;
}

static bool _solve_on_goal(int row, int col) {
    for (int g = 0; g < l->goals_count; g++)
        if (L_position_row(l->goals[g]) == row && L_position_col(l->goals[g]) == col) return true;
    return false;
}

// The grid and beams for the plates and keycard flags as they stand now.
static const RestCells &_solve_rest_cells_for(void) {
    RestCells &c = _solve_rest_cells[(L_play.switch_plate_pressed ? 1 : 0) |
                                     (L_play.keycard_activated ? 2 : 0)];
    if (c.made) return c;
    std::memcpy(l->grid, _solve_grid, sizeof _solve_grid);
    _L_grid_update();
    L_beams_update();
    std::memcpy(c.grid, l->grid, sizeof c.grid);
    c.lit.clear();
    for (int b = 0; b < l->gravity_beams_count; b++)
        c.lit.insert(c.lit.end(), l->gravity_beams[b].lit, l->gravity_beams[b].lit + LEVEL_ROWS);
    c.made = true;
    return c;
}

// At rest the gates, the beams, every solid's goal flag and the flags that
// remember the last test all follow from the encoded state.
void solve_state_restore(const std::uint8_t *state) {
    const std::uint8_t flags = state[0];
    const bool keycard_used = flags & STATE_KEYCARD_USED;
    const bool plate_pressed = flags & STATE_PLATE_PRESSED;
    const bool exit_open = flags & STATE_EXIT_OPEN;
    // No master animation runs, nothing is asked for, and each flag's last
    // test saw what the flag says.
    L_play = PlayState{.gravity_dir = static_cast<std::int8_t>((flags & STATE_GRAVITY_UP) ? -1 : 1),
                       .keycard_in_inventory = static_cast<bool>(flags & STATE_KEYCARD_CARRIED),
                       .keycard_activated = keycard_used,
                       .switch_plate_pressed = plate_pressed,
                       .switch_plate_pressed_previous = plate_pressed,
                       .keycard_activated_previous = keycard_used,
                       .goal_activated = exit_open,
                       .goal_activated_previous = exit_open};
    next_direction_requested = 0;
    l->moves = 0;
    const RestCells &cells = _solve_rest_cells_for();
    std::memcpy(l->grid, cells.grid, sizeof cells.grid);
    for (int b = 0; b < l->gravity_beams_count; b++)
        std::memcpy(l->gravity_beams[b].lit, &cells.lit[b * LEVEL_ROWS], LEVEL_ROWS);
    _solve_before_is = BEFORE_TO_TAKE;
    for (int i = 0; i < l->solids_count; i++) {
        Solid &s = l->solids[i];
        const int cell = state[1 + 2 * i] | state[2 + 2 * i] << 8;
        s.position = L_cell_to_position(cell / LEVEL_COLS, cell % LEVEL_COLS);
        s.target_x = s.position.x;
        s.speed_y = 0.0f;
        s.state = SOLID_STATE_IDLE;
        s.move_dir = 0;
        s.gravity = L_play.gravity_dir;
        _solid_check_set_beams_gravity_dir(&s);
        s.on_goal = s.type == SOLID_BOX && _solve_on_goal(cell / LEVEL_COLS, cell % LEVEL_COLS);
        if (s.on_goal) L_play.boxes_on_goal++;
    }
}

// A step's key is held until the player's step is booked; a frame at rest
// that books none means the step is blocked.
static std::uint8_t _solve_step(int dir) {
    for (int frames = 0; frames < SOLVE_RESTLESS_FRAMES; frames++) {
        bool won = false;
        const bool rest = _solve_frame(dir, false, &won);
        if (won) return SOLVE_MOVE_WON;
        if (l->solids[_solve_player].move_dir != 0) return _solve_settle();
        if (rest) return SOLVE_MOVE_BLOCKED;
    }
    return SOLVE_MOVE_RESTLESS;
}

static bool _solve_player_in(Vector2 where) {
    const Vector2 p = l->solids[_solve_player].position;
    return L_position_row(p) == L_position_row(where) && L_position_col(p) == L_position_col(where);
}

// An action changes something only on a switch, or at the reader with the card.
static bool _solve_action_matters(void) {
    for (int i = 0; i < l->gravity_switches_count; i++)
        if (_solve_player_in(l->gravity_switches[i].position)) return true;
    return L_play.keycard_in_inventory && !L_play.keycard_activated &&
           _solve_player_in(l->keycard_reader);
}

std::uint8_t solve_play_move(char move) {
    if (_solve_player < 0) return SOLVE_MOVE_BLOCKED;
    if (move == 'L' || move == 'R') return _solve_step(move == 'L' ? -1 : 1);
    if (!_solve_action_matters()) return SOLVE_MOVE_BLOCKED;
    bool won = false;
    _solve_frame(0, true, &won);
    if (won) return SOLVE_MOVE_WON;
    return _solve_settle();
}
