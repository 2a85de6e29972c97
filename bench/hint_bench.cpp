// The hint's cost. hint_latency: for every resting state on every shipped
// level's optimal route (its recorded solution), the search a hint runs from
// there with the hint's own limits on one core, with nothing cached; the
// median and the 99th percentile per chapter, in wall time and in the
// search thread's CPU time (which a busy machine does not inflate), and the
// level with the slowest states. level_frame_alone / level_frame_beside_search:
// frames of the level screen (update and draw, headless) on that level, with
// no search and with a search running on the worker all the time; each
// reports its worst frame beside its mean, the figure a late frame shows in.
// Run build/bench/hint_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench_game.h"
#include "data/level.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "level_view/level_assets.h"
#include "level_view/level_hud.h"
#include "play/level_hint.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "rl_test.h"
#include "shipped_dir.h"
#include "solve/solve.h"
#include "solve/solve_play.h"
#include "ui/ux_assets.h"

namespace {

struct ShippedText {
    int chapter;
    std::string name;
    LevelText level;
};

// The shipped level texts in pack order, each with its chapter.
std::vector<ShippedText> shipped_texts() {
    std::vector<ShippedText> out;
    std::ifstream pack(PV_SOURCE_DIR "/data/levels/pack.txt");
    const std::regex chapter_line(R"(^; Chapter (\d+): .+$)");
    const std::regex level_line(R"(^level:\s*(\S+)\s*$)");
    int chapter = 0;
    std::smatch m;
    for (std::string line; std::getline(pack, line);) {
        if (std::regex_match(line, m, chapter_line)) chapter = std::stoi(m[1]);
        if (!std::regex_match(line, m, level_line)) continue;
        std::ifstream in(std::string(PV_SOURCE_DIR "/data/levels/") + m[1].str());
        std::stringstream text;
        text << in.rdbuf();
        ShippedText s{chapter, m[1].str(), {}};
        std::string error;
        if (!L_text_parse(text.str(), &s.level, &error)) continue;
        const std::string t = text.str();
        if (std::regex_search(t, m, std::regex(R"re(name: "([^"]*)")re"))) s.name = m[1];
        out.push_back(s);
    }
    return out;
}

// The resting states on a level's recorded route, from its start to the
// state before the winning move.
std::vector<std::vector<std::uint8_t>> route_states(const ShippedText &t) {
    std::vector<std::vector<std::uint8_t>> states;
    if (!solve_play_begin(t.level.raw.data(), t.level.raw.size())) return states;
    std::vector<std::uint8_t> s(solve_state_size());
    for (char move : t.level.solution) {
        solve_state_encode(s.data());
        states.push_back(s);
        if (solve_play_move(move) != SOLVE_MOVE_REST) break;
    }
    solve_play_end();
    return states;
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double> &sorted, double p) {
    if (sorted.empty()) return 0.0;
    const std::size_t rank =
        static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

struct Times {
    std::vector<double> wall, cpu;
    void add(double w, double c) {
        wall.push_back(w);
        cpu.push_back(c);
    }
    void sort() {
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
    }
};

// The level whose states took longest to answer; the frame benches play it.
int g_hardest = -1;

void hint_latency(benchmark::State &state) {
    const std::vector<ShippedText> texts = shipped_texts();
    if (texts.empty()) {
        state.SkipWithError("data/levels/ does not read");
        return;
    }
    std::map<int, Times> chapters;
    Times all;
    double hardest_p99 = -1.0;
    int answers_deep = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < texts.size(); i++) {
            const ShippedText &t = texts[i];
            Times level;
            for (const std::vector<std::uint8_t> &s : route_states(t)) {
                SolveLimits limits;
                limits.max_states = L_HINT_MAX_STATES;
                limits.max_seconds = L_HINT_MAX_SECONDS;
                limits.threads = 1;
                SolveResult r;
                const auto start = std::chrono::steady_clock::now();
                const double cpu_start = BENCH_thread_cpu();
                solve_level_from_state(t.level.raw.data(), t.level.raw.size(), s, limits, &r);
                const double cpu = BENCH_thread_cpu() - cpu_start;
                const double wall =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (!r.solved) answers_deep++;
                level.add(wall, cpu);
                chapters[t.chapter].add(wall, cpu);
                all.add(wall, cpu);
            }
            level.sort();
            const double p99 = percentile(level.wall, 99);
            if (p99 > hardest_p99) {
                hardest_p99 = p99;
                g_hardest = static_cast<int>(i);
            }
        }
    }
    std::printf("\nhint latency over the resting states of the optimal routes, nothing cached,\n"
                "one core (ms; wall time, and the search thread's CPU time)\n");
    std::printf("%-8s %7s %10s %10s %10s %10s %10s\n", "chapter", "states", "median", "p99",
                "cpu med", "cpu p99", "max");
    for (auto &[chapter, t] : chapters) {
        t.sort();
        std::printf("%-8d %7zu %10.2f %10.2f %10.2f %10.2f %10.2f\n", chapter, t.wall.size(),
                    1e3 * percentile(t.wall, 50), 1e3 * percentile(t.wall, 99),
                    1e3 * percentile(t.cpu, 50), 1e3 * percentile(t.cpu, 99), 1e3 * t.wall.back());
        state.counters["ch" + std::to_string(chapter) + "_p99_ms"] = 1e3 * percentile(t.wall, 99);
    }
    all.sort();
    if (g_hardest >= 0)
        std::printf("slowest level: %s (chapter %d), p99 %.2f ms\n", texts[g_hardest].name.c_str(),
                    texts[g_hardest].chapter, 1e3 * hardest_p99);
    std::printf("not answered with a move: %d\n\n", answers_deep);
    state.counters["states"] = static_cast<double>(all.wall.size());
    state.counters["p99_ms"] = 1e3 * percentile(all.wall, 99);
    state.counters["hardest_p99_ms"] = 1e3 * hardest_p99;
}

// The level screen headless on the slowest level, with the shipped pictures.
struct Screen {
    ShippedDir dir{PV_SOURCE_DIR};
    bool ok = false;
    Screen() {
        LP_trace = false;
        RLT_SetHeadless(true);
        RLT_SetFixedFrameTime(1.0f / 60.0f);
        InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "hint bench");
        if (!dir.ok() || !UX_init()) return;
        std::ifstream in("data/levels.lvp", std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
        if (!_LP_load_levelpack("levels.lvp", bytes.data(), bytes.size(), &lp)) return;
        lp->current_level = static_cast<std::uint8_t>(std::max(g_hardest, 0));
        ok = L_enter() && L_draw_init();
    }
    ~Screen() {
        L_leave();
        L_draw_end();
        if (lp != nullptr) LP_free_levelpack(&lp);
        UX_quit();
        CloseWindow();
        RLT_SetFixedFrameTime(0);
    }
};

void level_frames(benchmark::State &state, bool beside_search) {
    Screen screen;
    if (!screen.ok) {
        state.SkipWithError("the level screen does not start");
        return;
    }
    double worst = 0.0;
    int searches_at_start = L_hint_searches();
    for (auto _ : state) {
        // Keep a search running: when one has answered, forget everything
        // and ask again from the same state.
        if (beside_search && L_hint_shown != HINT_THINKING) {
            L_hint_start();
            L_update_level(); // the frame that finds the level at rest
            L_hint_ask();
        }
        const auto start = std::chrono::steady_clock::now();
        delta = 1.0f / 60.0f;
        L_update_level();
        L_draw();
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, t);
    }
    state.counters["worst_ms"] = 1e3 * worst;
    state.counters["searches"] = L_hint_searches() - searches_at_start;
}

} // namespace

BENCHMARK(hint_latency)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(level_frames, alone, false)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(level_frames, beside_search, true)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
