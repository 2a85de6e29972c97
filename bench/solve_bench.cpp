// The solver on the shipped pack: every level proven, as plumvault-pack check
// and the tests prove them. Reports the time for all of them and the resting
// states explored per second, with both cores and with one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/levelpack.h"
#include "solve/solve.h"

namespace {

std::vector<std::uint8_t> shipped_pack_bytes() {
    std::ifstream in(PV_SOURCE_DIR "/data/levels.lvp", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void solve_pack(benchmark::State &state, int threads) {
    LP_trace = false;
    std::vector<std::uint8_t> bytes = shipped_pack_bytes();
    Levelpack *pack = nullptr;
    if (bytes.empty() || !_LP_load_levelpack("levels.lvp", bytes.data(), bytes.size(), &pack)) {
        state.SkipWithError("data/levels.lvp does not load");
        return;
    }
    SolveLimits limits;
    limits.threads = threads;
    std::uint64_t states = 0;
    int unsolved = 0;
    for (auto _ : state) {
        for (int i = 0; i < pack->level_count; i++) {
            SolveResult r;
            solve_level(pack->entries[i].raw_data, pack->entries[i].raw_len, limits, &r);
            states += r.states;
            unsolved += r.solved ? 0 : 1;
        }
    }
    state.counters["levels"] = pack->level_count;
    state.counters["unsolved"] = unsolved;
    state.counters["states_per_s"] =
        benchmark::Counter(double(states), benchmark::Counter::kIsRate);
    LP_free_levelpack(&pack);
}

void BM_SolveShippedPackTwoThreads(benchmark::State &state) { solve_pack(state, 2); }
void BM_SolveShippedPackOneThread(benchmark::State &state) { solve_pack(state, 1); }

} // namespace

BENCHMARK(BM_SolveShippedPackTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolveShippedPackOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
