// Breadth-first search in layers of equal move counts. Actions cost nothing,
// so each layer is first closed under actions, then stepped left and right
// into the next layer. The expensive part, playing the frames of a move, is
// shared out among threads that each hold a copy of the level; the states
// found are merged on the calling thread in a fixed order, so the solution
// does not depend on how the threads were scheduled.
#include "solve/solve.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "solve/solve_play.h"
#include "solve/solve_store.h"

namespace {

constexpr std::size_t CHUNK_STATES = 32;      // states a thread takes at a time
constexpr std::size_t PARALLEL_MIN = 64;      // fewer states are not worth a second thread
constexpr std::size_t TABLE_START = 1u << 12; // hash slots to begin with

// Eight bytes at a time: a state is a few dozen bytes, hashed at every insert
// and lookup. Only where a state sits in the table depends on it.
std::uint64_t _solve_hash(const std::uint8_t *p, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 32;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, n - i);
    h = (h ^ tail) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

std::uint32_t *_solve_slot(SolveStore &s, const std::uint8_t *state) {
    const std::size_t mask = s.table.size() - 1;
    for (std::size_t i = _solve_hash(state, s.stride) & mask;; i = (i + 1) & mask) {
        const std::uint32_t v = s.table[i];
        if (v == 0 || std::memcmp(s.at(v - 1), state, s.stride) == 0) return &s.table[i];
    }
}

void _solve_grow(SolveStore &s) {
    std::vector<std::uint32_t> old(s.table.size() * 2, 0);
    old.swap(s.table);
    for (std::uint32_t v : old)
        if (v != 0) *_solve_slot(s, s.at(v - 1)) = v;
}

bool _solve_stopped(const SolveExpansion &e) {
    return e.stop->load(std::memory_order_relaxed) ||
           (e.cancel != nullptr && e.cancel->load(std::memory_order_relaxed));
}

void _solve_expand_chunks(SolveExpansion &e) {
    std::vector<std::uint8_t> state(e.store->stride);
    for (;;) {
        const std::size_t c = e.next.fetch_add(1);
        if (c >= e.chunks.size() || _solve_stopped(e)) return;
        SolveChunk &out = e.chunks[c];
        const std::size_t end = std::min(e.count, (c + 1) * CHUNK_STATES);
        for (std::size_t w = c * CHUNK_STATES; w < end; w++) {
            for (const char *m = e.moves; *m; m++) {
                solve_state_restore(e.store->at(e.work[w]));
                const std::uint8_t outcome = solve_play_move(*m);
                if (outcome == SOLVE_MOVE_BLOCKED || outcome == SOLVE_MOVE_RESTLESS) continue;
                out.found.push_back(SolveFound{e.work[w], *m, outcome});
                if (outcome != SOLVE_MOVE_REST) continue;
                solve_state_encode(state.data());
                out.states.insert(out.states.end(), state.begin(), state.end());
            }
        }
    }
}

void _solve_helper(SolveExpansion *e) {
    if (!solve_play_begin(e->raw, e->length)) return; // loaded once already: cannot fail
    _solve_expand_chunks(*e);
    solve_play_end();
}

struct Search {
    const std::uint8_t *raw;
    std::size_t length;
    SolveLimits limits;
    SolveStore store;
    std::chrono::steady_clock::time_point start;
    std::atomic<bool> stop{false};
    bool won = false;
    std::uint32_t won_parent = SOLVE_NO_PARENT;
    char won_move = 0;

    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool cancelled() const {
        return limits.cancel != nullptr && limits.cancel->load(std::memory_order_relaxed);
    }
    bool over_limits() {
        if (store.size() >= limits.max_states || elapsed() >= limits.max_seconds || cancelled())
            stop = true;
        return stop.load();
    }
};

// Plays the moves from the work list and keeps what is new in `next`. Stops
// at the first win in merge order.
void _solve_layer_pass(Search &s, const std::vector<std::uint32_t> &work, std::size_t from,
                       const char *moves, std::vector<std::uint32_t> *next) {
    SolveExpansion e{
        s.raw,           s.length, &s.store, work.data() + from, work.size() - from, moves, &s.stop,
        s.limits.cancel, {},       {}};
    solve_expand(&e, s.limits.threads);
    for (const SolveChunk &chunk : e.chunks) {
        const std::uint8_t *state = chunk.states.data();
        for (const SolveFound &f : chunk.found) {
            if (f.outcome == SOLVE_MOVE_WON) {
                s.won = true;
                s.won_parent = f.parent;
                s.won_move = f.move;
                return;
            }
            std::uint32_t index = 0;
            if (solve_store_insert(&s.store, state, f.parent, f.move, &index))
                next->push_back(index);
            state += s.store.stride;
            if (s.store.size() >= s.limits.max_states) {
                s.stop = true;
                return;
            }
        }
    }
}

std::string _solve_path(const Search &s) {
    std::string path(1, s.won_move);
    for (std::uint32_t i = s.won_parent;
         i != SOLVE_NO_PARENT && s.store.parent[i] != SOLVE_NO_PARENT; i = s.store.parent[i])
        path += s.store.move[i];
    std::reverse(path.begin(), path.end());
    return path;
}

void _solve_run(Search &s, SolveResult *r) {
    std::vector<std::uint8_t> state(solve_state_size());
    solve_store_init(&s.store, state.size());
    solve_state_encode(state.data());
    std::uint32_t index = 0;
    solve_store_insert(&s.store, state.data(), SOLVE_NO_PARENT, 0, &index);
    std::vector<std::uint32_t> layer{index};
    for (std::uint32_t depth = 0; !layer.empty(); depth++) {
        // Actions first: what they reach costs no more than this layer.
        for (std::size_t done = 0; done < layer.size() && !s.over_limits();) {
            const std::size_t from = done;
            done = layer.size();
            _solve_layer_pass(s, layer, from, "A", &layer);
            if (s.won) {
                r->moves = depth;
                return;
            }
        }
        std::vector<std::uint32_t> next;
        if (!s.over_limits()) _solve_layer_pass(s, layer, 0, "LR", &next);
        if (s.won) {
            r->moves = depth + 1;
            return;
        }
        if (s.stop) return;
        layer.swap(next);
    }
    r->exhausted = true;
}

// The search from the state the calling thread's level rests in now.
void _solve_from_here(Search &s, std::uint8_t start, SolveResult *result) {
    if (start == SOLVE_MOVE_WON) {
        result->solved = true;
        result->states = 1;
    } else if (start == SOLVE_MOVE_RESTLESS) {
        result->exhausted = true; // no move can ever be made
    } else {
        _solve_run(s, result);
        result->states = s.store.size();
        if (s.won) {
            result->solved = true;
            result->solution = _solve_path(s);
        }
    }
    result->cancelled = !result->solved && !result->exhausted && s.cancelled();
    solve_play_end();
    result->seconds = s.elapsed();
}

bool _solve_begin(Search &s, const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                  SolveResult *result) {
    *result = SolveResult{};
    s.raw = raw;
    s.length = length;
    s.limits = limits;
    s.limits.threads = std::max(1, limits.threads);
    s.start = std::chrono::steady_clock::now();
    return solve_play_begin(raw, length);
}

} // namespace

void solve_store_init(SolveStore *s, std::size_t stride) {
    *s = SolveStore{};
    s->stride = stride;
    s->table.assign(TABLE_START, 0);
}

bool solve_store_find(SolveStore *s, const std::uint8_t *state, std::uint32_t *index) {
    if (s->table.empty()) return false;
    const std::uint32_t v = *_solve_slot(*s, state);
    if (v != 0) *index = v - 1;
    return v != 0;
}

bool solve_store_insert(SolveStore *s, const std::uint8_t *state, std::uint32_t parent, char move,
                        std::uint32_t *index) {
    if ((s->size() + 1) * 2 > s->table.size()) _solve_grow(*s);
    std::uint32_t *slot = _solve_slot(*s, state);
    if (*slot != 0) {
        *index = *slot - 1;
        return false;
    }
    s->bytes.insert(s->bytes.end(), state, state + s->stride);
    s->parent.push_back(parent);
    s->move.push_back(move);
    *index = static_cast<std::uint32_t>(s->size() - 1);
    *slot = *index + 1;
    return true;
}

void solve_expand(SolveExpansion *e, int threads) {
    e->chunks.assign((e->count + CHUNK_STATES - 1) / CHUNK_STATES, SolveChunk{});
    std::vector<std::thread> helpers;
    if (e->count >= PARALLEL_MIN)
        for (int t = 1; t < threads; t++)
            helpers.emplace_back(_solve_helper, e);
    _solve_expand_chunks(*e);
    for (std::thread &t : helpers)
        t.join();
}

bool solve_level(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                 SolveResult *result) {
    Search s;
    if (!_solve_begin(s, raw, length, limits, result)) return false;
    _solve_from_here(s, solve_play_start_outcome(), result);
    return true;
}

void solve_state_capture(std::vector<std::uint8_t> *out) {
    out->assign(solve_state_size(), 0);
    solve_state_encode(out->data());
}

bool solve_level_from_state(const std::uint8_t *raw, std::size_t length,
                            const std::vector<std::uint8_t> &state, const SolveLimits &limits,
                            SolveResult *result) {
    Search s;
    if (!_solve_begin(s, raw, length, limits, result)) return false;
    if (state.size() != solve_state_size() || !solve_state_valid(state.data())) {
        solve_play_end();
        return false;
    }
    solve_state_restore(state.data());
    _solve_from_here(s, SOLVE_MOVE_REST, result);
    return true;
}
