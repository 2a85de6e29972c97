// A frame of the level list (update and draw through the game's menu) with
// the archive panel's map of the row in focus, against the same frame with
// the panel switched off, frame by frame in turn so that both see the same
// machine. Two cases: the pointer at rest, where the map made for the row is
// only drawn, and the pointer moving to another row every frame, where every
// frame with the panel also makes a new map (the most a pointer sweeping the
// list can ask for).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/game.h"
#include "bench_game.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "menu/menu.h"
#include "menu/menu_preview.h"
#include "raylib.h"
#include "rl_test.h"
#include "shipped_dir.h"
#include "window_flag.h"

namespace {

constexpr int WARM_FRAMES = 8;
// Two rows of the page, by the middle of their left half, away from Play.
constexpr float ROW_X = 1112;
constexpr float ROW_Y[] = {106, 241};

void tap(int key) {
    RLT_PushKey(key, true);
    game_frame();
    RLT_PushKey(key, false);
    game_frame();
}

// The pointer to row `which` of the page, seen by the next frame's update.
void point_at_row(int which) {
    RLT_PushMouseMove(ROW_X, ROW_Y[which]);
    RLT_PollInput();
}

void BM_LevelListSideBySide(benchmark::State &state) {
    const bool moving = state.range(0) == 1;
    M_preview_enabled = true;
    point_at_row(0);
    for (int i = 0; i < WARM_FRAMES; i++)
        game_frame();
    double with_wall = 0, without_wall = 0, with_cpu = 0, without_cpu = 0;
    const std::uint32_t made = M_preview_made;
    int row = 1;
    for (auto _ : state) {
        // With the panel the pointer goes to the other row each time;
        // without it, it moves all the same.
        if (moving) point_at_row(row);
        M_preview_enabled = true;
        double w0 = BENCH_wall(), c0 = BENCH_thread_cpu();
        game_frame();
        double w1 = BENCH_wall(), c1 = BENCH_thread_cpu();
        if (moving) point_at_row(row ^ 1);
        row ^= 1;
        M_preview_enabled = false;
        game_frame();
        double w2 = BENCH_wall(), c2 = BENCH_thread_cpu();
        with_wall += w1 - w0;
        without_wall += w2 - w1;
        with_cpu += c1 - c0;
        without_cpu += c2 - c1;
    }
    M_preview_enabled = true;
    const double n = static_cast<double>(state.iterations());
    state.counters["with_us"] = with_wall / n * 1e6;
    state.counters["without_us"] = without_wall / n * 1e6;
    state.counters["ratio"] = with_wall / without_wall;
    state.counters["cpu_ratio"] = with_cpu / without_cpu;
    state.counters["maps_a_frame"] = static_cast<double>(M_preview_made - made) / n;
    state.SetLabel(moving ? "pointer moving to another row" : "pointer at rest");
}

} // namespace

// For figures to quote: --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true, and read the medians.
BENCHMARK(BM_LevelListSideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    const bool window = BENCH_take_window_flag(&argc, &argv);
    ShippedDir dir(PV_SOURCE_DIR);
    if (!BENCH_in_shipped_copy(dir)) return 1;
    LP_trace = false;
    // Every level won: every row open, and every map with its best count.
    if (!LP_init_levelpack("levels.lvp") || lp->level_count < 2 * MENU_LIST_PAGE_SIZE) {
        std::printf("the shipped pack does not load\n");
        return 1;
    }
    for (int i = 0; i < lp->level_count; i++)
        lp->entries[i].par = 10 + static_cast<std::uint32_t>(i);
    SV_write(lp);
    LP_end_levelpack();
    if (!BENCH_open_game(window)) return 1;
    game_frame();
    tap(KEY_ENTER); // Play: the level list, on the last level
    // Up a page, so that the page is full.
    for (std::size_t i = 0; i < MENU_LIST_PAGE_SIZE; i++)
        tap(KEY_UP);
    if (menu_current_mode != MENU_MODE_SELECT_LEVEL || M_preview_state != M_PREVIEW_MAP) {
        std::printf("the level list did not open with a map\n");
        return 1;
    }
    std::printf("renderer: %s; level list of %d levels, rows %d to %d shown\n",
                RLT_GetRendererName(), lp->level_count, menu_level_offset + 1,
                menu_level_offset + static_cast<int>(MENU_LIST_PAGE_SIZE));
    return BENCH_run_and_close(&argc, argv);
}
