#include "solve/solve_quality.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/level.h"
#include "solve/solve_play.h"

// A repeated block must be at least this long to count as the same idea
// played again rather than a short shared habit (walk, flip, walk back).
static constexpr std::size_t QUALITY_REPEAT_MIN_BLOCK = 8;

// Cells a solid could stand in: background and gates, open or closed.
static bool _quality_open_cell(std::uint8_t code) {
    return code < CELL_FLOOR_1 ||
           (code >= CELL_FLOOR_PLATE_FULL && code <= CELL_FLOOR_KEYCARD_FULL_OP);
}

// The level as drawn against its first resting state: the solids that fell
// before the first move, and the cells never used in any resting state.
static void _quality_room(const std::uint8_t *raw, std::size_t length, const SolveGraph &g,
                          SolveAnalysis *out, int *player) {
    Level *drawn = nullptr;
    if (!L_load_level_from_raw_data(0, raw, length, &drawn)) return;
    const std::uint8_t *start = g.store.at(0);
    for (int i = 0; i < drawn->solids_count; i++) {
        const Vector2 p = drawn->solids[i].position;
        if (solve_state_cell(start, i) != L_position_row(p) * LEVEL_COLS + L_position_col(p))
            out->settling.push_back(i);
        if (*player < 0 && drawn->solids[i].type == SOLID_PLAYER) *player = i;
    }
    std::vector<bool> used(LEVEL_ROWS * LEVEL_COLS, false);
    for (std::uint32_t s = 0; s < g.store.size(); s++)
        for (int i = 0; i < drawn->solids_count; i++) {
            const int cell = solve_state_cell(g.store.at(s), i);
            if (cell < LEVEL_ROWS * LEVEL_COLS) used[cell] = true;
        }
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLS; c++) {
            if (!_quality_open_cell(drawn->grid[r][c])) continue;
            out->open_cells++;
            if (used[r * LEVEL_COLS + c]) continue;
            out->unused_cells++;
            out->unused_at.push_back(static_cast<std::uint16_t>(r * LEVEL_COLS + c));
        }
    L_free_level(drawn);
}

double solve_quality_repeat_share(const std::string &inputs, const std::vector<bool> &flips,
                                  std::size_t min_block) {
    const std::size_t n = inputs.size();
    if (n == 0) return 0.0;
    std::vector<std::size_t> flips_before(n + 1, 0);
    for (std::size_t i = 0; i < n; i++)
        flips_before[i + 1] = flips_before[i] + (flips[i] ? 1 : 0);
    // common[i][j]: how far the inputs from i and from j run alike.
    std::vector<std::vector<std::uint16_t>> common(n + 1, std::vector<std::uint16_t>(n + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = n; j-- > i + 1;)
            common[i][j] = inputs[i] == inputs[j] ? common[i + 1][j + 1] + 1 : 0;
    std::vector<bool> covered(n, false);
    for (std::size_t i = 0; i < n; i++)
        for (std::size_t j = i + 1; j < n; j++) {
            // The longest block at i met again at j without overlapping it; if
            // it holds no flip, no shorter one does.
            const std::size_t len = std::min<std::size_t>(common[i][j], j - i);
            if (len < min_block || flips_before[i + len] == flips_before[i]) continue;
            std::fill(covered.begin() + i, covered.begin() + i + len, true);
            std::fill(covered.begin() + j, covered.begin() + j + len, true);
        }
    return double(std::count(covered.begin(), covered.end(), true)) / double(n);
}

// Tarjan's components, without recursion: a level can have millions of states.
std::vector<std::uint32_t> solve_quality_components(const SolveGraph &g) {
    constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    const std::size_t n = g.store.size();
    std::vector<std::uint32_t> index(n, NONE), low(n, 0), component(n, NONE), stack, next_edge(n);
    std::vector<std::uint32_t> path; // the depth-first path
    std::uint32_t counter = 0, components = 0;
    for (std::uint32_t root = 0; root < n; root++) {
        if (index[root] != NONE) continue;
        path.push_back(root);
        index[root] = low[root] = counter++;
        next_edge[root] = g.first[root];
        stack.push_back(root);
        while (!path.empty()) {
            const std::uint32_t v = path.back();
            if (next_edge[v] < g.first[v + 1]) {
                const std::uint32_t w = g.edges[next_edge[v]++].to;
                if (w == SOLVE_WIN) continue;
                if (index[w] == NONE) {
                    index[w] = low[w] = counter++;
                    next_edge[w] = g.first[w];
                    stack.push_back(w);
                    path.push_back(w);
                } else if (component[w] == NONE) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            path.pop_back();
            if (!path.empty()) low[path.back()] = std::min(low[path.back()], low[v]);
            if (low[v] != index[v]) continue;
            std::uint32_t w;
            do {
                w = stack.back();
                stack.pop_back();
                component[w] = components;
            } while (w != v);
            components++;
        }
    }
    return component;
}

// A decision leaves its component for good, from a component where a move
// loses the level: the player had to see which way was right.
std::uint32_t solve_quality_decisions(const SolveGraph &g, const std::vector<bool> &alive,
                                      const std::vector<std::uint32_t> &route) {
    const std::vector<std::uint32_t> component = solve_quality_components(g);
    std::vector<bool> beside_trap(g.store.size(), false);
    for (const SolveEdge &e : g.edges)
        if (e.to != SOLVE_WIN && !alive[e.to]) beside_trap[component[e.from]] = true;
    std::uint32_t decisions = 0;
    for (std::size_t k = 0; k + 1 < route.size(); k++) {
        const std::uint32_t from = component[route[k]], to = component[route[k + 1]];
        if (from != to && beside_trap[from]) decisions++;
    }
    return decisions;
}

void solve_quality_measure(const std::uint8_t *raw, std::size_t length, const SolveGraph &g,
                           const std::vector<bool> &alive, const std::vector<std::uint32_t> &route,
                           SolveAnalysis *out) {
    int player = -1;
    _quality_room(raw, length, g, out, &player);
    const std::string &moves = out->solution;
    if (!out->winnable || player < 0 || route.size() != moves.size()) return;

    // Each move of the route played again from the state before it.
    const std::size_t stride = g.store.stride;
    std::vector<std::uint8_t> after(stride);
    std::vector<bool> flips(moves.size(), false);
    std::uint32_t run = 0;
    const int solids = static_cast<int>((stride - 1) / 2);
    for (std::size_t k = 0; k < moves.size(); k++) {
        const std::uint8_t *before = g.store.at(route[k]);
        out->route.push_back(static_cast<std::uint16_t>(solve_state_cell(before, player)));
        solve_state_restore(before);
        solve_play_move(moves[k]);
        solve_state_encode(after.data());
        if (moves[k] == 'A') {
            flips[k] = solve_state_gravity_up(before) != solve_state_gravity_up(after.data());
            run = 0;
            continue;
        }
        bool alone = true;
        for (int i = 0; i < solids && alone; i++)
            alone = i == player || solve_state_cell(before, i) == solve_state_cell(after.data(), i);
        if (!alone) {
            run = 0;
            continue;
        }
        out->walks++;
        out->walk_run = std::max(out->walk_run, ++run);
    }
    out->repeat_share = solve_quality_repeat_share(moves, flips, QUALITY_REPEAT_MIN_BLOCK);
    out->decisions = solve_quality_decisions(g, alive, route);
}

std::string solve_analysis_measures_line(const SolveAnalysis &a) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s first_trap %d, random_win %.2f%%, walk_share %.2f, walk_run %u, "
                  "repeat_share %.2f, decisions %u, moves_per_decision %.1f, unused %.1f%%",
                  SOLVE_MEASURES_LINE, a.first_trap, 100.0 * a.random_win, a.walk_share(),
                  a.walk_run, a.repeat_share, a.decisions, a.moves_per_decision(),
                  100.0 * a.unused());
    return line;
}
