// One level played from resting state to resting state with the game's own
// frame, as plumvault-sim plays it: 1/60 s a frame, a step's key held until the
// step is booked, then frames without input until everything rests again.
// Everything here works on the calling thread's level and play state, so each
// thread of a search holds its own copy of the level.
#pragma once

#include <cstddef>
#include <cstdint>

enum : std::uint8_t {
    SOLVE_MOVE_REST = 0,     // the level came to rest in a new or old state
    SOLVE_MOVE_BLOCKED = 1,  // nothing happened: a step against a wall, an action on nothing
    SOLVE_MOVE_WON = 2,      // the player reached the open exit
    SOLVE_MOVE_RESTLESS = 3, // play never came to rest; given up as plumvault-sim gives up
};

// Loads the level into this thread's play state and lets it settle, as a level
// start does. False when the data does not load.
bool solve_play_begin(const std::uint8_t *raw, std::size_t length);
void solve_play_end(void);

// Bytes of one encoded resting state of the level begun last.
std::size_t solve_state_size(void);
// The level as it rests now, and back; a state holds every solid's cell,
// the gravity, the keycard and the plates.
void solve_state_encode(std::uint8_t *out);
void solve_state_restore(const std::uint8_t *state);
// What an encoded state says: a solid's cell (row * LEVEL_COLS + col), and
// whether gravity points up.
int solve_state_cell(const std::uint8_t *state, int solid);
bool solve_state_gravity_up(const std::uint8_t *state);
// Whether a state of solve_state_size() bytes from elsewhere can be restored:
// every solid on a cell of the grid.
bool solve_state_valid(const std::uint8_t *state);

// Outcome of the first settle after solve_play_begin: REST, WON or RESTLESS.
std::uint8_t solve_play_start_outcome(void);
// Plays one move ('L', 'R' or 'A') from the resting state restored last.
std::uint8_t solve_play_move(char move);
