// What the solver's searches share: the store of resting states found, and
// the expansion that plays moves from many states on several threads. Only
// the solver's own files include this.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::uint32_t SOLVE_NO_PARENT = 0xFFFFFFFFu;

// Every state found, in the order found: its bytes, the state it was reached
// from and the move that led to it. The table holds index + 1 (0 is empty).
struct SolveStore {
    std::size_t stride = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> parent;
    std::vector<char> move;
    std::vector<std::uint32_t> table;

    std::size_t size() const { return parent.size(); }
    const std::uint8_t *at(std::uint32_t i) const { return bytes.data() + i * stride; }
};

void solve_store_init(SolveStore *s, std::size_t stride);
// Adds a state unless it is known. True when it is new; `index` is the
// state's index either way.
bool solve_store_insert(SolveStore *s, const std::uint8_t *state, std::uint32_t parent, char move,
                        std::uint32_t *index);
// True, with its index, when the state is known.
bool solve_store_find(SolveStore *s, const std::uint8_t *state, std::uint32_t *index);

// One move played from one state: where it came from, the move and how it ended.
struct SolveFound {
    std::uint32_t parent;
    char move;
    std::uint8_t outcome; // SOLVE_MOVE_REST or SOLVE_MOVE_WON
};

// The results of one chunk of states, in the order the moves were played.
struct SolveChunk {
    std::vector<SolveFound> found;
    std::vector<std::uint8_t> states; // one stride per found entry with outcome REST
};

// Plays each of `moves` from each of `count` states of the store, on `threads`
// threads (the calling thread has the level begun; helpers begin their own).
// Chunks come back in the order of the work list, whatever the scheduling.
struct SolveExpansion {
    const std::uint8_t *raw;
    std::size_t length;
    const SolveStore *store;
    const std::uint32_t *work;
    std::size_t count;
    const char *moves;
    std::atomic<bool> *stop;
    const std::atomic<bool> *cancel;
    std::vector<SolveChunk> chunks;
    std::atomic<std::size_t> next{0};
};
void solve_expand(SolveExpansion *e, int threads);
