// The graph of a level's resting states that the analyser explores, and reads
// its measures off. Only the analyser's own files include this.
#pragma once

#include <cstdint>
#include <vector>

#include "solve/solve_store.h"

constexpr std::uint32_t SOLVE_WIN = 0xFFFFFFFEu; // the target of a winning move

struct SolveEdge {
    std::uint32_t from;
    std::uint32_t to; // a state, or SOLVE_WIN
    char move;
};

struct SolveGraph {
    SolveStore store;
    std::vector<SolveEdge> edges;
    // Outgoing edges of state s: edges[first[s] .. first[s + 1]), in move order.
    std::vector<std::uint32_t> first;
};
