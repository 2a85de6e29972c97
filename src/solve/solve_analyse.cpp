// The analyser explores the whole graph of resting states (moves L, R and A;
// a blocked move or one that never comes to rest is not a move), then reads
// every measure off that graph, so they do not depend on the order of search.
#include "solve/solve_analyse.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <vector>

#include "solve/solve_graph.h"
#include "solve/solve_play.h"
#include "solve/solve_quality.h"

namespace {

// The value iteration stops once the start's chance is pinned down this
// closely from below and from above, or after this many sweeps.
constexpr double RANDOM_WIN_PRECISION = 1e-6;
constexpr int RANDOM_WIN_MAX_SWEEPS = 200000;

// States expanded between two looks at the clock: a layer of a large level
// can take seconds, and the limits must hold within it.
constexpr std::size_t ANALYSE_SLICE = 2048;

struct AnalyseClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const SolveLimits *limits;

    bool over() const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds >= limits->max_seconds ||
               (limits->cancel != nullptr && limits->cancel->load());
    }
};

// Breadth-first over every state; false when the limits cut it short. The
// store never holds more than the limit's number of states.
bool _analyse_explore(const std::uint8_t *raw, std::size_t length, const AnalyseClock &clock,
                      SolveGraph *g) {
    const SolveLimits &limits = *clock.limits;
    std::vector<std::uint8_t> state(solve_state_size());
    solve_store_init(&g->store, state.size());
    solve_state_encode(state.data());
    std::uint32_t index = 0;
    solve_store_insert(&g->store, state.data(), SOLVE_NO_PARENT, 0, &index);
    std::vector<std::uint32_t> layer{index};
    std::atomic<bool> stop{false};
    while (!layer.empty()) {
        std::vector<std::uint32_t> next;
        for (std::size_t from = 0; from < layer.size(); from += ANALYSE_SLICE) {
            if (clock.over()) return false;
            const std::size_t count = std::min(ANALYSE_SLICE, layer.size() - from);
            SolveExpansion e{raw,   length, &g->store, layer.data() + from,
                             count, "LRA",  &stop,     limits.cancel,
                             {},    {}};
            solve_expand(&e, std::max(1, limits.threads));
            if (clock.over()) return false; // a cancelled expansion is not whole
            for (const SolveChunk &chunk : e.chunks) {
                const std::uint8_t *s = chunk.states.data();
                for (const SolveFound &f : chunk.found) {
                    if (f.outcome == SOLVE_MOVE_WON) {
                        g->edges.push_back(SolveEdge{f.parent, SOLVE_WIN, f.move});
                        continue;
                    }
                    if (!solve_store_find(&g->store, s, &index)) {
                        if (g->store.size() >= limits.max_states) return false;
                        solve_store_insert(&g->store, s, f.parent, f.move, &index);
                        next.push_back(index);
                    }
                    g->edges.push_back(SolveEdge{f.parent, index, f.move});
                    s += g->store.stride;
                }
            }
        }
        layer.swap(next);
    }
    // Edges arrive grouped by state in the order states were expanded, which
    // is the order they were found.
    std::stable_sort(g->edges.begin(), g->edges.end(),
                     [](const SolveEdge &a, const SolveEdge &b) { return a.from < b.from; });
    g->first.assign(g->store.size() + 1, 0);
    for (const SolveEdge &e : g->edges)
        g->first[e.from + 1]++;
    for (std::size_t s = 0; s < g->store.size(); s++)
        g->first[s + 1] += g->first[s];
    return true;
}

// The states from which a win can still be reached, found backwards from the
// winning moves.
std::vector<bool> _analyse_alive(const SolveGraph &g) {
    const std::size_t n = g.store.size();
    std::vector<std::uint32_t> in_first(n + 1, 0), in_from(g.edges.size());
    for (const SolveEdge &e : g.edges)
        if (e.to != SOLVE_WIN) in_first[e.to + 1]++;
    for (std::size_t s = 0; s < n; s++)
        in_first[s + 1] += in_first[s];
    std::vector<std::uint32_t> fill(in_first.begin(), in_first.end() - 1);
    for (const SolveEdge &e : g.edges)
        if (e.to != SOLVE_WIN) in_from[fill[e.to]++] = e.from;
    std::vector<bool> alive(n, false);
    std::deque<std::uint32_t> queue;
    for (const SolveEdge &e : g.edges)
        if (e.to == SOLVE_WIN && !alive[e.from]) {
            alive[e.from] = true;
            queue.push_back(e.from);
        }
    while (!queue.empty()) {
        const std::uint32_t s = queue.front();
        queue.pop_front();
        for (std::uint32_t i = in_first[s]; i < in_first[s + 1]; i++)
            if (!alive[in_from[i]]) {
                alive[in_from[i]] = true;
                queue.push_back(in_from[i]);
            }
    }
    return alive;
}

std::uint32_t _analyse_cost(char move) { return move == 'A' ? 0 : 1; }

// Fewest moves to a win from the start (actions are free), and the route:
// the first optimal edge in move order wins every tie, so the route is fixed.
void _analyse_route(const SolveGraph &g, SolveAnalysis *out, std::vector<std::uint32_t> *route) {
    const std::size_t n = g.store.size();
    constexpr std::uint32_t FAR = 0xFFFFFFFFu;
    std::vector<std::uint32_t> dist(n, FAR), via(n, FAR);
    std::deque<std::uint32_t> queue{0};
    dist[0] = 0;
    std::uint32_t best = FAR, best_edge = FAR;
    while (!queue.empty()) {
        const std::uint32_t s = queue.front();
        queue.pop_front();
        for (std::uint32_t i = g.first[s]; i < g.first[s + 1]; i++) {
            const SolveEdge &e = g.edges[i];
            const std::uint32_t d = dist[s] + _analyse_cost(e.move);
            if (e.to == SOLVE_WIN) {
                if (d < best) {
                    best = d;
                    best_edge = i;
                }
                continue;
            }
            if (d >= dist[e.to]) continue;
            dist[e.to] = d;
            via[e.to] = i;
            if (e.move == 'A')
                queue.push_front(e.to);
            else
                queue.push_back(e.to);
        }
    }
    if (best == FAR) return;
    out->winnable = true;
    out->opt = best;
    std::string moves(1, g.edges[best_edge].move);
    route->assign(1, g.edges[best_edge].from);
    for (std::uint32_t s = g.edges[best_edge].from; s != 0; s = g.edges[via[s]].from) {
        moves += g.edges[via[s]].move;
        route->push_back(g.edges[via[s]].from);
    }
    std::reverse(moves.begin(), moves.end());
    std::reverse(route->begin(), route->end());
    out->solution = moves;
}

// Value iteration from below (0) and from above (1) at once: both close in
// on the one fixed point, so the start's chance is known to within their gap.
// False when the clock runs out before the chance is pinned down.
bool _analyse_random_win(const SolveGraph &g, const std::vector<bool> &alive,
                         const AnalyseClock &clock, double *chance) {
    const std::size_t n = g.store.size();
    *chance = 0.0;
    if (n == 0 || !alive[0]) return true;
    std::vector<double> low(n, 0.0), high(n, 0.0);
    std::vector<std::uint32_t> live;
    for (std::uint32_t s = 0; s < n; s++)
        if (alive[s]) {
            high[s] = 1.0;
            live.push_back(s);
        }
    // Sweeping from the states nearest a win backwards spreads values fastest.
    std::reverse(live.begin(), live.end());
    for (int sweep = 0; sweep < RANDOM_WIN_MAX_SWEEPS; sweep++) {
        for (std::uint32_t s : live) {
            double sum_low = 0.0, sum_high = 0.0;
            for (std::uint32_t i = g.first[s]; i < g.first[s + 1]; i++) {
                const std::uint32_t t = g.edges[i].to;
                sum_low += t == SOLVE_WIN ? 1.0 : low[t];
                sum_high += t == SOLVE_WIN ? 1.0 : high[t];
            }
            const double moves = double(g.first[s + 1] - g.first[s]);
            low[s] = sum_low / moves;
            high[s] = sum_high / moves;
        }
        if (high[0] - low[0] < RANDOM_WIN_PRECISION) break;
        if (clock.over()) return false;
    }
    *chance = (low[0] + high[0]) / 2.0;
    return true;
}

bool _analyse_overlap(const std::uint8_t *state, int solids) {
    for (int a = 0; a < solids; a++)
        for (int b = a + 1; b < solids; b++)
            if (solve_state_cell(state, a) == solve_state_cell(state, b)) return true;
    return false;
}

} // namespace

bool solve_analyse(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                   SolveAnalysis *out) {
    *out = SolveAnalysis{};
    const AnalyseClock clock{std::chrono::steady_clock::now(), &limits};
    if (!solve_play_begin(raw, length)) return false;
    const std::uint8_t outcome = solve_play_start_outcome();
    if (outcome != SOLVE_MOVE_REST) {
        // Won before a move, or never at rest: one state, nothing to choose.
        out->complete = true;
        out->states = 1;
        out->winnable = outcome == SOLVE_MOVE_WON;
        out->random_win = out->winnable ? 1.0 : 0.0;
        out->dead = out->winnable ? 0 : 1;
        solve_play_end();
        return true;
    }
    SolveGraph g;
    out->complete = _analyse_explore(raw, length, clock, &g);
    out->states = g.store.size();
    const int solids = static_cast<int>((g.store.stride - 1) / 2);
    for (std::uint32_t i = 0; i < g.store.size(); i++)
        if (_analyse_overlap(g.store.at(i), solids)) out->overlaps++;
    if (out->complete) {
        const std::vector<bool> alive = _analyse_alive(g);
        out->dead = static_cast<std::uint64_t>(std::count(alive.begin(), alive.end(), false));
        std::vector<std::uint32_t> route;
        _analyse_route(g, out, &route);
        for (std::size_t k = 0; k < route.size(); k++) {
            const std::uint32_t s = route[k];
            bool trap = false;
            for (std::uint32_t i = g.first[s]; i < g.first[s + 1] && !trap; i++)
                trap = g.edges[i].to != SOLVE_WIN && !alive[g.edges[i].to];
            out->route_traps.push_back(trap ? 1 : 0);
            if (!trap) continue;
            out->traps++;
            if (out->first_trap < 0) out->first_trap = static_cast<std::int32_t>(k);
        }
        out->complete = _analyse_random_win(g, alive, clock, &out->random_win);
        if (out->complete) solve_quality_measure(raw, length, g, alive, route, out);
    }
    solve_play_end();
    out->seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - clock.start).count();
    return true;
}
