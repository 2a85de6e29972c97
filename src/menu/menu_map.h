// A level drawn as the archive panel of the level list shows it: a small map
// of 20 x 15 cells, six picture pixels each, in the panel's terminal colours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/level.h"
#include "raylib.h"

// Picture pixels of one cell, and the size of the whole map.
inline constexpr int M_MAP_CELL = 6;
inline constexpr int M_MAP_WIDTH = LEVEL_COLS * M_MAP_CELL;
inline constexpr int M_MAP_HEIGHT = LEVEL_ROWS * M_MAP_CELL;

// Paints the level into a new image of M_MAP_WIDTH x M_MAP_HEIGHT, left
// transparent where nothing is, so that the panel's screen shows through.
// The caller unloads the image.
Image M_map_paint(const Level &level);

// The same from raw level data; false (and no image) when the data does not load.
bool M_map_paint_raw(const std::uint8_t *data, std::size_t length, Image *out);
