// Plays the level in l with scripted moves, one game frame at a time, through
// the level screen's own update, as the game would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SimResult {
    bool won = false;
    bool restless = false; // play never came to rest; the run was cut off
    std::uint32_t moves = 0;
    long frames = 0;
    std::vector<int> blocked; // indices of moves that booked no step
    long overlap_frames = 0;  // frames that ended with two solids in one cell
    long first_overlap = -1;  // the first of them (1 = the first frame); -1: none
};

constexpr float SIM_FRAME_TIME = 1.0f / 60.0f;
// Frames in a row without rest after which a run is given up.
constexpr int SIM_RESTLESS_FRAMES = 3600;

// True when every character is L, R, A (action), U (undo) or a space.
bool sim_moves_valid(const std::string &moves);
// Starts level `index` of lp; false when it does not load.
bool sim_start_level(int index);
// Plays the moves on the level started last; spaces are skipped.
SimResult sim_play(const std::string &moves);
