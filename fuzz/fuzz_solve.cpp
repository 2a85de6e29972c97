// The solver against the headless player: any level that loads is solved
// within small limits, and what the solver says must hold when the level is
// played frame by frame as the level screen plays it.
// - A solution found replays to a win with the same number of moves.
// - A route given by the input (L, R and A) that wins takes no fewer moves
//   than the solver's best; on a level the solver found unwinnable (every
//   resting state seen) no route wins at all.
//
// Input: as fuzz_play's, whose seeds it shares: two bytes (little-endian)
// giving the length n of the raw level, the n bytes of raw level data, then
// one byte a move of the route (its value modulo 3 picks L, R or A).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/level.h"
#include "data/levelpack.h"
#include "fuzz_scratch.h"
#include "platform/audio.h"
#include "play/level_screen.h"
#include "rl_test.h"
#include "sim_run.h"
#include "solve/solve.h"

namespace {

// Small enough that a level the fuzzer makes is done in milliseconds.
constexpr std::uint64_t MAX_STATES = 3000;
constexpr double MAX_SECONDS = 5.0;
constexpr std::size_t MAX_ROUTE = 60;

// The headless player's verdict on a route, on a pack of the one level.
SimResult played(const std::uint8_t *raw, std::size_t length, const std::string &route,
                 bool *started) {
    LevelpackEntry entry{};
    entry.raw_len = static_cast<std::uint32_t>(length);
    entry.raw_data = static_cast<std::uint8_t *>(std::malloc(length ? length : 1));
    std::copy(raw, raw + length, entry.raw_data);
    Levelpack pack{};
    pack.level_count = 1;
    pack.entries = &entry;
    lp = &pack;
    SimResult result;
    *started = sim_start_level(0);
    if (*started) result = sim_play(route);
    L_leave();
    lp = nullptr;
    std::free(entry.raw_data);
    std::free(entry.name);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    RLT_SetHeadless(true);
    audio_set_mode(false, false);
    // A won level records its result; keep that out of the working directory.
    FZ_enter_scratch_dir("solve");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t raw_len = std::size_t(data[0]) | std::size_t(data[1]) << 8;
    if (raw_len > size - 2) return 0;
    const std::uint8_t *raw = data + 2;
    std::string route;
    for (std::size_t i = 2 + raw_len; i < size && route.size() < MAX_ROUTE; i++)
        route += "LRA"[data[i] % 3];

    SolveLimits limits;
    limits.max_states = MAX_STATES;
    limits.max_seconds = MAX_SECONDS;
    limits.threads = 1;
    SolveResult solved;
    if (!solve_level(raw, raw_len, limits, &solved)) return 0;

    bool started = false;
    if (solved.solved) {
        const SimResult replay = played(raw, raw_len, solved.solution, &started);
        if (!started) abort(); // the solver took a level the level screen refuses
        // A run the player gave up as restless proves nothing either way.
        if (!replay.restless && (!replay.won || replay.moves != solved.moves)) abort();
    }
    if (route.empty() || !(solved.solved || solved.exhausted)) return 0;
    const SimResult tried = played(raw, raw_len, route, &started);
    if (!started || tried.restless || !tried.won) return 0;
    if (solved.exhausted && !solved.solved) abort(); // won a level called unwinnable
    if (tried.moves < solved.moves) abort();         // beat the solver's best
    return 0;
}
