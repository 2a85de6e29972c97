// How alike two levels of a pack are: their rooms, and their solutions. Two
// levels in the same room with an object moved read as one level to a player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/level.h"

// The share of matching cells of two grids at the best shift of one over the
// other, also mirrored left to right. Only cells open in either grid count
// (walls match walls everywhere); cells beyond a grid are walls. Cells match
// by kind: background, wall, plate gate, keycard gate, one-way up, one-way down.
double solve_grid_similarity(const std::uint8_t a[LEVEL_ROWS][LEVEL_COLS],
                             const std::uint8_t b[LEVEL_ROWS][LEVEL_COLS]);

// The grid of raw level data as drawn; false when it does not load.
bool solve_level_grid(const std::uint8_t *raw, std::size_t length,
                      std::uint8_t out[LEVEL_ROWS][LEVEL_COLS]);

// How many first inputs two move strings share.
std::size_t solve_common_prefix(const std::string &a, const std::string &b);
