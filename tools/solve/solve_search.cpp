// Breadth-first search in layers of equal move counts. Actions cost nothing,
// so each layer is first closed under actions, then stepped left and right
// into the next layer. The expensive part, playing the frames of a move, is
// shared out among threads that each hold a copy of the level; the states
// found are merged on the calling thread in a fixed order, so the solution
// does not depend on how the threads were scheduled.
#include "solve.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "solve_play.h"

namespace {

constexpr std::uint32_t NO_PARENT = 0xFFFFFFFFu;
constexpr std::size_t CHUNK_STATES = 32;      // states a thread takes at a time
constexpr std::size_t PARALLEL_MIN = 64;      // fewer states are not worth a second thread
constexpr std::size_t TABLE_START = 1u << 12; // hash slots to begin with

// Every state found, in the order found: its bytes, the state it was reached
// from and the move that led to it. The table holds index + 1 (0 is empty).
struct Store {
    std::size_t stride = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> parent;
    std::vector<char> move;
    std::vector<std::uint32_t> table;

    std::size_t size() const { return parent.size(); }
    const std::uint8_t *at(std::uint32_t i) const { return bytes.data() + i * stride; }
};

std::uint64_t _solve_hash(const std::uint8_t *p, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 0x100000001b3ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

std::uint32_t *_solve_slot(Store &s, const std::uint8_t *state) {
    const std::size_t mask = s.table.size() - 1;
    for (std::size_t i = _solve_hash(state, s.stride) & mask;; i = (i + 1) & mask) {
        const std::uint32_t v = s.table[i];
        if (v == 0 || std::memcmp(s.at(v - 1), state, s.stride) == 0) return &s.table[i];
    }
}

void _solve_grow(Store &s) {
    std::vector<std::uint32_t> old(s.table.size() * 2, 0);
    old.swap(s.table);
    for (std::uint32_t v : old)
        if (v != 0) *_solve_slot(s, s.at(v - 1)) = v;
}

// Adds a state unless it is known; true with its index when it is new.
bool _solve_insert(Store &s, const std::uint8_t *state, std::uint32_t parent, char move,
                   std::uint32_t *index) {
    if ((s.size() + 1) * 2 > s.table.size()) _solve_grow(s);
    std::uint32_t *slot = _solve_slot(s, state);
    if (*slot != 0) return false;
    s.bytes.insert(s.bytes.end(), state, state + s.stride);
    s.parent.push_back(parent);
    s.move.push_back(move);
    *index = static_cast<std::uint32_t>(s.size() - 1);
    *slot = *index + 1;
    return true;
}

struct Found {
    std::uint32_t parent;
    char move;
    std::uint8_t outcome;
};

// The results of one chunk of states, in the order the moves were played.
struct ChunkOut {
    std::vector<Found> found;
    std::vector<std::uint8_t> states; // one stride per found entry with outcome REST
};

struct Expansion {
    const std::uint8_t *raw;
    std::size_t length;
    const Store *store;
    const std::uint32_t *work;
    std::size_t count;
    const char *moves;
    std::vector<ChunkOut> chunks;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> *stop;
};

void _solve_expand_chunks(Expansion &e) {
    std::vector<std::uint8_t> state(e.store->stride);
    for (;;) {
        const std::size_t c = e.next.fetch_add(1);
        if (c >= e.chunks.size() || e.stop->load()) return;
        ChunkOut &out = e.chunks[c];
        const std::size_t end = std::min(e.count, (c + 1) * CHUNK_STATES);
        for (std::size_t w = c * CHUNK_STATES; w < end; w++) {
            for (const char *m = e.moves; *m; m++) {
                solve_state_restore(e.store->at(e.work[w]));
                const std::uint8_t outcome = solve_play_move(*m);
                if (outcome == SOLVE_MOVE_BLOCKED || outcome == SOLVE_MOVE_RESTLESS) continue;
                out.found.push_back(Found{e.work[w], *m, outcome});
                if (outcome != SOLVE_MOVE_REST) continue;
                solve_state_encode(state.data());
                out.states.insert(out.states.end(), state.begin(), state.end());
            }
        }
    }
}

void _solve_helper(Expansion *e) {
    if (!solve_play_begin(e->raw, e->length)) return; // loaded once already: cannot fail
    _solve_expand_chunks(*e);
    solve_play_end();
}

// Plays `moves` from each of `count` states; the calling thread has the level begun.
void _solve_expand(Expansion &e, int threads) {
    e.chunks.assign((e.count + CHUNK_STATES - 1) / CHUNK_STATES, ChunkOut{});
    std::vector<std::thread> helpers;
    if (e.count >= PARALLEL_MIN)
        for (int t = 1; t < threads; t++)
            helpers.emplace_back(_solve_helper, &e);
    _solve_expand_chunks(e);
    for (std::thread &t : helpers)
        t.join();
}

struct Search {
    const std::uint8_t *raw;
    std::size_t length;
    SolveLimits limits;
    Store store;
    std::chrono::steady_clock::time_point start;
    std::atomic<bool> stop{false};
    bool won = false;
    std::uint32_t won_parent = NO_PARENT;
    char won_move = 0;

    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool over_limits() {
        if (store.size() >= limits.max_states || elapsed() >= limits.max_seconds) stop = true;
        return stop.load();
    }
};

// Plays the moves from the work list and keeps what is new in `next`. Stops
// at the first win in merge order.
void _solve_layer_pass(Search &s, const std::vector<std::uint32_t> &work, std::size_t from,
                       const char *moves, std::vector<std::uint32_t> *next) {
    Expansion e{s.raw, s.length, &s.store, work.data() + from, work.size() - from, moves,
                {},    {},       &s.stop};
    _solve_expand(e, s.limits.threads);
    for (const ChunkOut &chunk : e.chunks) {
        const std::uint8_t *state = chunk.states.data();
        for (const Found &f : chunk.found) {
            if (f.outcome == SOLVE_MOVE_WON) {
                s.won = true;
                s.won_parent = f.parent;
                s.won_move = f.move;
                return;
            }
            std::uint32_t index = 0;
            if (_solve_insert(s.store, state, f.parent, f.move, &index)) next->push_back(index);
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
    for (std::uint32_t i = s.won_parent; i != NO_PARENT && s.store.parent[i] != NO_PARENT;
         i = s.store.parent[i])
        path += s.store.move[i];
    std::reverse(path.begin(), path.end());
    return path;
}

void _solve_run(Search &s, SolveResult *r) {
    std::vector<std::uint8_t> state(solve_state_size());
    s.store.stride = state.size();
    s.store.table.assign(TABLE_START, 0);
    solve_state_encode(state.data());
    std::uint32_t index = 0;
    _solve_insert(s.store, state.data(), NO_PARENT, 0, &index);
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

} // namespace

bool solve_level(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                 SolveResult *result) {
    *result = SolveResult{};
    Search s;
    s.raw = raw;
    s.length = length;
    s.limits = limits;
    s.limits.threads = std::max(1, limits.threads);
    s.start = std::chrono::steady_clock::now();
    if (!solve_play_begin(raw, length)) return false;
    const std::uint8_t start = solve_play_start_outcome();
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
    solve_play_end();
    result->seconds = s.elapsed();
    return true;
}
