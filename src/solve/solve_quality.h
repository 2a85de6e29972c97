// How a level plays, beside how hard it is: whether it opens at rest, how
// much of its optimal route is walking or the same block played again, how
// often the route makes a choice that cannot be taken back, and how much of
// its room is never used. Only the analyser includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "solve/solve_analyse.h"
#include "solve/solve_graph.h"

// Reads the measures off the explored graph, the states from which the level
// can still be won and the optimal route (the states it passes, start
// first). The level must be begun on the calling thread: the route is played
// again to see what each move moved.
void solve_quality_measure(const std::uint8_t *raw, std::size_t length, const SolveGraph &g,
                           const std::vector<bool> &alive, const std::vector<std::uint32_t> &route,
                           SolveAnalysis *out);

// The same measures' pure parts, for the tests.
// Share of `inputs` covered by blocks of at least `min_block` inputs that
// occur again without overlapping and hold a flip (flips[i]: input i flips).
double solve_quality_repeat_share(const std::string &inputs, const std::vector<bool> &flips,
                                  std::size_t min_block);
// Component of every state, numbered in the order the components close.
std::vector<std::uint32_t> solve_quality_components(const SolveGraph &g);
// Moves along the route (its states, start first) that leave their component
// for good from a component with a move into a state that cannot be won.
std::uint32_t solve_quality_decisions(const SolveGraph &g, const std::vector<bool> &alive,
                                      const std::vector<std::uint32_t> &route);
