/*
 * Scores how alike two level grids look by reducing every cell to a coarse kind, collecting the
 * non-wall cells with their bounding box, and trying each shift of one grid over the other, both
 * as drawn and mirrored left to right. solve_grid_similarity builds both rooms and keeps the best
 * score that _similar_at returns. solve_level_grid turns raw level data into such a grid, and
 * solve_common_prefix compares two move strings.
 */
#include "solve/solve_similar.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum : std::uint8_t {
    KIND_WALL,
    KIND_OPEN,
    KIND_PLATE_GATE,
    KIND_KEYCARD_GATE,
    KIND_UP,
    KIND_DOWN
};

// Every code not listed here becomes KIND_OPEN, so only the listed codes tell walls, gates and
// one-way cells apart.
std::uint8_t _similar_kind(std::uint8_t code) {
    switch (code) {
    case CELL_FLOOR_1:
    case CELL_FLOOR_2:
        return KIND_WALL;
    case CELL_BACK_PLATE_EMPTY:
    case CELL_BACK_PLATE_EMPTY_OP:
    case CELL_FLOOR_PLATE_FULL:
    case CELL_FLOOR_PLATE_FULL_OP:
        return KIND_PLATE_GATE;
    case CELL_BACK_KEYCARD_EMPTY:
    case CELL_BACK_KEYCARD_EMPTY_OP:
    case CELL_FLOOR_KEYCARD_FULL:
    case CELL_FLOOR_KEYCARD_FULL_OP:
        return KIND_KEYCARD_GATE;
    case CELL_FLOOR_UP:
        return KIND_UP;
    case CELL_FLOOR_DOWN:
        return KIND_DOWN;
    default:
        return KIND_OPEN;
    }
}

struct OpenCell {
    int row, col;
    std::uint8_t kind;
};

struct Room {
    std::uint8_t kind[LEVEL_ROWS][LEVEL_COLS];
    std::vector<OpenCell> open;
    // The bounds start inverted so that the first open cell sets all four; a room with no open
    // cells keeps them inverted.
    int top = LEVEL_ROWS, bottom = -1, left = LEVEL_COLS, right = -1;
};

Room _similar_room(const std::uint8_t grid[LEVEL_ROWS][LEVEL_COLS], bool mirror) {
    Room room;
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLS; c++) {
            // Mirroring reads column LEVEL_COLS-1-c into column c, so the stored room and its
            // bounds are already flipped.
            const std::uint8_t k = _similar_kind(grid[r][mirror ? LEVEL_COLS - 1 - c : c]);
            room.kind[r][c] = k;
            if (k == KIND_WALL) continue;
            room.open.push_back({r, c, k});
            room.top = std::min(room.top, r);
            room.bottom = std::max(room.bottom, r);
            room.left = std::min(room.left, c);
            room.right = std::max(room.right, c);
        }
    return room;
}

// b moved by (dy, dx) over a: matching open cells over cells open in either.
double _similar_at(const Room &a, const Room &b, int dy, int dx) {
    int both = 0, matching = 0, b_inside = 0;
    for (const OpenCell &o : b.open) {
        const int r = o.row + dy, c = o.col + dx;
        if (r < 0 || r >= LEVEL_ROWS || c < 0 || c >= LEVEL_COLS) continue;
        b_inside++;
        if (a.kind[r][c] == KIND_WALL) continue;
        both++;
        if (a.kind[r][c] == o.kind) matching++;
    }
    // b's open cells pushed beyond the grid meet walls there: they count too.
    const int b_outside = static_cast<int>(b.open.size()) - b_inside;
    // This is the union of open cells. For example, with 10 open in a, 8 in b, 2 of b's pushed off
    // the grid, 6 inside, 5 of those over a's open cells and 4 of the same kind: either = 10+6-5+2
    // = 13, giving 4/13.
    const int either = static_cast<int>(a.open.size()) + b_inside - both + b_outside;
    return either == 0 ? 1.0 : double(matching) / double(either);
}

} // namespace

double solve_grid_similarity(const std::uint8_t a[LEVEL_ROWS][LEVEL_COLS],
                             const std::uint8_t b[LEVEL_ROWS][LEVEL_COLS]) {
    const Room ra = _similar_room(a, false);
    double best = 0.0;
    for (bool mirror : {false, true}) {
        // The shift ranges run from b's bottom row meeting a's top row to b's top row meeting a's
        // bottom row. With a on rows 2..5 and b on rows 3..4, dy runs from -2 to 2.
        const Room rb = _similar_room(b, mirror);
        // Mirroring cannot change emptiness, so the first pass decides: two empty rooms score 1.0,
        // and one empty room scores 0.
        if (ra.open.empty() || rb.open.empty()) return ra.open.size() == rb.open.size() ? 1.0 : 0.0;
        // Only the shifts that lay the two open areas over each other.
        for (int dy = ra.top - rb.bottom; dy <= ra.bottom - rb.top; dy++)
            for (int dx = ra.left - rb.right; dx <= ra.right - rb.left; dx++)
                best = std::max(best, _similar_at(ra, rb, dy, dx));
    }
    return best;
}

bool solve_level_grid(const std::uint8_t *raw, std::size_t length,
                      std::uint8_t out[LEVEL_ROWS][LEVEL_COLS]) {
    Level *lv = nullptr;
    // On a failed load, out is left untouched.
    if (!L_load_level_from_raw_data(0, raw, length, &lv)) return false;
    // The grid is copied before the level is freed, so out keeps nothing that points into the
    // level.
    std::memcpy(out, lv->grid, sizeof lv->grid);
    L_free_level(lv);
    return true;
}

std::size_t solve_common_prefix(const std::string &a, const std::string &b) {
    // The four-iterator form stops at the shorter string, so "LLRA" and "LLU" give 2, and a full
    // prefix gives its own length.
    const auto end = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(end.first - a.begin());
}
