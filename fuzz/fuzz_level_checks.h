// Checks on a level in play that every fuzz target running frames makes.
#pragma once

#include <cmath>

#include "data/level.h"
#include "raylib.h"

inline bool FZ_finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Inside the grid, a cell's width of slack either way for a step under way.
inline bool FZ_inside_grid(Vector2 p) {
    const float lo = LEVEL_ORIGIN - LEVEL_CELL_SIZE;
    const float hi_x = LEVEL_ORIGIN + LEVEL_COLS * LEVEL_CELL_SIZE;
    const float hi_y = LEVEL_ORIGIN + LEVEL_ROWS * LEVEL_CELL_SIZE;
    return p.x >= lo && p.y >= lo && p.x <= hi_x && p.y <= hi_y;
}

// A solid's place and motion are numbers, inside the grid, under a gravity of +1 or -1.
inline bool FZ_solid_sound(const Solid &s) {
    return FZ_finite(s.position) && std::isfinite(s.speed_y) && std::isfinite(s.target_x) &&
           FZ_inside_grid(s.position) && (s.gravity == 1 || s.gravity == -1);
}
