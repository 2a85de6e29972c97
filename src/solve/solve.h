// The solver: the fewest moves (steps and pushes; actions and falls are free)
// that win a level, found by a breadth-first search over the level's resting
// states with the game's own rules. The level and play state it works on are
// the calling thread's own, so a search may run on a worker thread beside the
// game's frame loop.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SolveLimits {
    std::uint64_t max_states = 4000000; // distinct resting states kept
    double max_seconds = 120.0;
    int threads = 2;
    const std::atomic<bool> *cancel = nullptr; // another thread sets it to end the search early
};

struct SolveResult {
    bool solved = false;
    bool exhausted = false; // every reachable resting state was seen: no solution exists
    bool cancelled = false; // ended through SolveLimits::cancel
    std::string solution;   // moves over L, R and A for plumvault-sim
    std::uint32_t moves = 0;
    std::uint64_t states = 0; // distinct resting states found
    double seconds = 0.0;
};

// False when the raw level data does not load or the level cannot be played
// (no player or no exit).
bool solve_level(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                 SolveResult *result);

// The resting state of the level the calling thread plays, as the solver
// encodes it. Take it while everything rests.
void solve_state_capture(std::vector<std::uint8_t> *out);

// solve_level from a captured resting state of the same level. False also
// when the state does not belong to the level.
bool solve_level_from_state(const std::uint8_t *raw, std::size_t length,
                            const std::vector<std::uint8_t> &state, const SolveLimits &limits,
                            SolveResult *result);
