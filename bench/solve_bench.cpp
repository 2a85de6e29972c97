// The solver on the shipped pack: every level proven, as plumvault-pack check
// and the tests prove them, and every level measured by the analyser. Reports
// the time for all of them and the resting states explored per second, with
// both cores and with one; and the states per second on the pack's largest
// level alone, the figure to compare across versions of the solver.
//
// Side by side with an older solver: with PV_SOLVE_BASELINE naming another
// build's plumvault-solve (scripts/solve-baseline.sh builds one), the pack is
// solved by that program and by this build's, turn about, and the CPU time of
// each (user and system, all threads) is reported with their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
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

extern "C" char **environ;

// Runs the program with its output thrown away; the CPU seconds it used, or a
// negative number when it did not run to a clean end.
double child_cpu_seconds(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1.0;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The whole pack solved by the baseline and by this build, turn about, with
// the same options; range(0) threads, 0 for each program's own choice.
void BM_SolvePackSideBySide(benchmark::State &state) {
    const char *baseline = std::getenv("PV_SOLVE_BASELINE");
    if (baseline == nullptr || access(baseline, X_OK) != 0) {
        state.SkipWithError("PV_SOLVE_BASELINE names no program (scripts/solve-baseline.sh)");
        return;
    }
    std::vector<std::string> options{PV_SOURCE_DIR "/data/levels.lvp"};
    if (state.range(0) > 0)
        options.insert(options.end(), {"--threads", std::to_string(state.range(0))});
    double base_cpu = 0.0, ours_cpu = 0.0;
    for (auto _ : state) {
        std::vector<std::string> base{baseline}, ours{PV_SOLVE_PATH};
        base.insert(base.end(), options.begin(), options.end());
        ours.insert(ours.end(), options.begin(), options.end());
        const double b = child_cpu_seconds(base);
        const double o = child_cpu_seconds(ours);
        if (b < 0.0 || o < 0.0) {
            state.SkipWithError("a solver did not run to its end");
            return;
        }
        base_cpu += b;
        ours_cpu += o;
    }
    const double runs = double(state.iterations());
    state.counters["base_cpu_s"] = base_cpu / runs;
    state.counters["ours_cpu_s"] = ours_cpu / runs;
    state.counters["cpu_ratio"] = ours_cpu > 0.0 ? base_cpu / ours_cpu : 0.0;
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
BENCHMARK(BM_SolvePackSideBySide)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
