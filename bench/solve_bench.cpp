// The solver on the shipped pack: every level proven, as plumvault-pack check
// and the tests prove them, and every level measured by the analyser. Reports
// the time for all of them and the resting states explored per second, with
// both cores and with one; and the states per second on the pack's largest
// level alone, the figure to compare across versions of the solver.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/levelpack.h"
#include "solve/solve.h"
#include "solve/solve_analyse.h"

namespace {

Levelpack *shipped_pack(benchmark::State &state) {
    LP_trace = false;
    std::ifstream in(PV_SOURCE_DIR "/data/levels.lvp", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    Levelpack *pack = nullptr;
    if (bytes.empty() || !_LP_load_levelpack("levels.lvp", bytes.data(), bytes.size(), &pack)) {
        state.SkipWithError("data/levels.lvp does not load");
        return nullptr;
    }
    return pack;
}

void solve_pack(benchmark::State &state, int threads) {
    Levelpack *pack = shipped_pack(state);
    if (pack == nullptr) return;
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

// Every reachable state of every level (or of the largest one only), each
// with all three moves tried.
void analyse_pack(benchmark::State &state, int threads, bool largest_only) {
    Levelpack *pack = shipped_pack(state);
    if (pack == nullptr) return;
    SolveLimits limits;
    limits.threads = threads;
    int largest = 0;
    if (largest_only) {
        std::uint64_t most = 0;
        for (int i = 0; i < pack->level_count; i++) {
            SolveAnalysis a;
            solve_analyse(pack->entries[i].raw_data, pack->entries[i].raw_len, limits, &a);
            if (a.states > most) {
                most = a.states;
                largest = i;
            }
        }
    }
    std::uint64_t states = 0;
    int incomplete = 0;
    for (auto _ : state) {
        for (int i = largest_only ? largest : 0;
             i < (largest_only ? largest + 1 : pack->level_count); i++) {
            SolveAnalysis a;
            solve_analyse(pack->entries[i].raw_data, pack->entries[i].raw_len, limits, &a);
            states += a.states;
            incomplete += a.complete ? 0 : 1;
        }
    }
    state.counters["level"] = largest_only ? largest : -1;
    state.counters["incomplete"] = incomplete;
    state.counters["states_per_s"] =
        benchmark::Counter(double(states), benchmark::Counter::kIsRate);
    LP_free_levelpack(&pack);
}

void BM_SolveShippedPackTwoThreads(benchmark::State &state) { solve_pack(state, 2); }
void BM_SolveShippedPackOneThread(benchmark::State &state) { solve_pack(state, 1); }
void BM_AnalyseShippedPackTwoThreads(benchmark::State &state) { analyse_pack(state, 2, false); }
void BM_AnalyseLargestLevelOneThread(benchmark::State &state) { analyse_pack(state, 1, true); }

} // namespace

BENCHMARK(BM_SolveShippedPackTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolveShippedPackOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnalyseShippedPackTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnalyseLargestLevelOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
