// The editor's frames while the solver judges the open level on its worker
// thread, against the same frames with no search running, side by side: in
// each round a block of frames with the worker stopped, then a block while it
// searches a level that keeps it busy for its whole time limit. Reports the
// worst and the mean frame of each and their ratios. The editor must never
// wait for the search: its worst frame should stay where it is without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench_game.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_measures.h"
#include "editor/editor_verdict.h"
#include "platform/audio.h"
#include "platform/crc.h"
#include "raylib.h"
#include "rl_test.h"
#include "shipped_dir.h"
#include "solve/solve_job.h"
#include "window_flag.h"

namespace {

constexpr const char *PACK_FILE = "bench.lvp";
constexpr int BLOCK_FRAMES = 60;
constexpr int WARM_FRAMES = 8;

// Found by trying random rooms: well over a million resting states, so one
// search runs until the editor's limits stop it.
constexpr const char *BUSY_LEVEL = R"(name: "Busy"
extra_value: 42
grid:
####################
#..................#
#..................#
#..................#
#..................#
#........v###v^....#
#..................#
#..................#
#..................#
#...#^#............#
#..................#
#..................#
#..................#
#..................#
####################
player 13 9
box 2 16
box 10 3
box 3 13
box 3 16
barrel 1 8
barrel 7 3
barrel 4 8
goal 1 18
goal 2 7
goal 7 6
goal 5 15
switch 13 5 floor
switch 1 11 ceiling
switch 13 11 floor
switch 1 8 ceiling
switch 1 13 ceiling
switch 1 6 ceiling
keycard none
reader none
exit 11 8
)";

struct Block {
    double worst = 0, total = 0;
    int frames = 0, thinking = 0;
};

void run_block(Block *b) {
    for (int i = 0; i < BLOCK_FRAMES; i++) {
        const double t0 = BENCH_wall();
        game_frame();
        const double t = BENCH_wall() - t0;
        b->worst = std::max(b->worst, t);
        b->total += t;
        b->frames++;
        if (LE_verdict_poll().kind == LE_VERDICT_THINKING) b->thinking++;
    }
}

void BM_EditorFrameWhileSearching(benchmark::State &state) {
    Block idle, busy;
    for (auto _ : state) {
        LE_verdict_stop(); // no worker: the editor alone
        run_block(&idle);
        LE_verdict_start();
        LE_verdict_stale = true; // asked at the next frame, the mouse being up
        run_block(&busy);
    }
    state.counters["idle_worst_ms"] = idle.worst * 1e3;
    state.counters["search_worst_ms"] = busy.worst * 1e3;
    state.counters["worst_ratio"] = busy.worst / idle.worst;
    state.counters["idle_mean_ms"] = idle.total / idle.frames * 1e3;
    state.counters["search_mean_ms"] = busy.total / busy.frames * 1e3;
    state.counters["mean_ratio"] = (busy.total / busy.frames) / (idle.total / idle.frames);
    // Frames in which the search was still under way: 1 means every one.
    state.counters["searching"] = double(busy.thinking) / busy.frames;
}

void _bench_show_designer(bool shown) {
    LE_designer_shown = shown;
    _LE_button_groups_update_visibility(LE_button_groups);
    if (!shown) solve_job_cancel(SOLVE_JOB_MEASURE);
    LE_measures_stale = true;
    LE_verdict_stale = true; // both asked at the next frame, the mouse being up
}

// The designer panel shown against hidden, side by side, while the level is
// judged: shown, a second search measures the level beside the verdict's and
// the panel and its marks are drawn. Its worst frame should stay where the
// hidden panel's is.
void BM_EditorFrameWithDesignerPanel(benchmark::State &state) {
    Block hidden, shown;
    for (auto _ : state) {
        _bench_show_designer(false);
        run_block(&hidden);
        _bench_show_designer(true);
        run_block(&shown);
    }
    _bench_show_designer(false);
    state.counters["hidden_worst_ms"] = hidden.worst * 1e3;
    state.counters["shown_worst_ms"] = shown.worst * 1e3;
    state.counters["worst_ratio"] = shown.worst / hidden.worst;
    state.counters["hidden_mean_ms"] = hidden.total / hidden.frames * 1e3;
    state.counters["shown_mean_ms"] = shown.total / shown.frames * 1e3;
    state.counters["mean_ratio"] = (shown.total / shown.frames) / (hidden.total / hidden.frames);
}

// Writes the pack and accepts it into lp as the menu would.
bool load_pack() {
    LevelText level;
    std::string error;
    if (!L_text_parse(BUSY_LEVEL, &level, &error)) {
        std::printf("the level does not parse: %s\n", error.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes;
    for (const char *text : {"Bench", "Bench"}) {
        bytes.push_back(std::uint8_t(std::string(text).size() + 1));
        bytes.insert(bytes.end(), text, text + std::string(text).size() + 1);
    }
    bytes.push_back(1);
    for (int i = 0; i < 4; i++)
        bytes.push_back(std::uint8_t(level.raw.size() >> (8 * i)));
    bytes.insert(bytes.end(), level.raw.begin(), level.raw.end());
    const std::uint32_t crc = CRC32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; i++)
        bytes.push_back(std::uint8_t(crc >> (8 * i)));
    if (!SaveFileData((std::string("data/") + PACK_FILE).c_str(), bytes.data(), int(bytes.size())))
        return false;
    LP_expected_checksum = crc;
    return LP_init_levelpack(PACK_FILE);
}

} // namespace

// For figures to quote: --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true, and read the medians.
BENCHMARK(BM_EditorFrameWhileSearching)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorFrameWithDesignerPanel)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv) {
    const bool window = BENCH_take_window_flag(&argc, &argv);
    ShippedDir dir(PV_SOURCE_DIR);
    if (!BENCH_in_shipped_copy(dir)) return 1;
    if (!BENCH_open_game(window)) return 1;
    LP_trace = false;
    if (!load_pack()) {
        std::printf("the bench's pack does not load\n");
        return 1;
    }
    game_status_new = GAME_STATUS_EDITOR;
    for (int i = 0; i < WARM_FRAMES; i++)
        game_frame();
    if (game_status != GAME_STATUS_EDITOR) {
        std::printf("the editor did not start\n");
        return 1;
    }
    return BENCH_run_and_close(&argc, argv);
}
