// How hard a level is, measured over every resting state it can reach: the
// fewest moves that win, how many states there are, how many of them can no
// longer be won, where the optimal route passes a move that loses, and how
// likely a player pressing keys at random is to win.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "solve/solve.h"

struct SolveAnalysis {
    bool complete = false; // every reachable state explored within the limits
    bool winnable = false;
    std::uint32_t opt = 0;        // fewest moves that win, as the game counts them
    std::uint64_t states = 0;     // reachable resting states, the start among them
    std::uint64_t dead = 0;       // of them, those from which no win can be reached
    std::uint32_t traps = 0;      // states on the optimal route with a move into a dead state
    std::int32_t first_trap = -1; // moves along the route before the first of them; -1: none
    double random_win = 0.0;      // chance that uniformly random legal moves win
    std::uint64_t overlaps = 0;   // states with two solids in one cell (the rules forbid them)
    std::string solution;         // the optimal route, over L, R and A
    double seconds = 0.0;

    double dead_share() const { return states == 0 ? 0.0 : double(dead) / double(states); }
};

// False when the level does not load or cannot be played. A level that never
// comes to rest at its start has one state and no moves.
bool solve_analyse(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                   SolveAnalysis *out);
