// The solver: the fewest moves (steps and pushes; actions and falls are free)
// that win a level, found by a breadth-first search over the level's resting
// states with the game's own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SolveLimits {
    std::uint64_t max_states = 4000000; // distinct resting states kept
    double max_seconds = 120.0;
    int threads = 2;
};

struct SolveResult {
    bool solved = false;
    bool exhausted = false; // every reachable resting state was seen: no solution exists
    std::string solution;   // moves over L, R and A for plumvault-sim
    std::uint32_t moves = 0;
    std::uint64_t states = 0; // distinct resting states found
    double seconds = 0.0;
};

// False when the raw level data does not load.
bool solve_level(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                 SolveResult *result);
