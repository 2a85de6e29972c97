// A frame of the busiest shipped level (the last, "Plumvault": the most
// objects and open cells of the pack) through the game's own level screen,
// update and draw, against its floor: the very sprites and text of that frame
// drawn with bare SDL calls on the same renderer, along the same path. Two
// windows: one showing the frame at 1:1, whose floor draws straight into the
// window, and a smaller one, whose floor draws into a logical-size target
// scaled into the window. The bench prints which path the layer took.
//
// This is a measuring tool, so it talks to SDL directly.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game.h"
#include "bench_game.h"
#include "data/levelpack.h"
#include "raylib.h"
#include "rl_test.h"
#include "sdl_record.h"
#include "shipped_dir.h"
#include "window_flag.h"

namespace {

struct WindowCase {
    const char *name;
    int w, h;
};
// 1:1, and three quarters of the size as on a smaller desktop.
constexpr WindowCase WINDOWS[] = {
    {"1:1", GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT},
    {"scaled", GAME_WINDOW_WIDTH * 3 / 4, GAME_WINDOW_HEIGHT * 3 / 4}};
constexpr int LOGICAL_W = GAME_WINDOW_WIDTH, LOGICAL_H = GAME_WINDOW_HEIGHT;
constexpr int WARM_FRAMES = 8;

struct Path {
    SDL_Texture *layer_target = nullptr; // where the layer drew (nullptr: the window)
    std::vector<sdlrec::Op> ops;         // the recorded frame's drawing
};

SDL_Renderer *g_renderer;
SDL_Texture *g_floor_target; // the floor's own logical frame
Path g_paths[2];

bool level_frame() { return game_frame(); }

void drain_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// What a bare program does each frame: draw, present, read its events.
void floor_frame(const Path &p, bool scaled) {
    SDL_Renderer *r = g_renderer;
    if (!scaled) {
        SDL_SetRenderTarget(r, nullptr);
        sdlrec::replay(r, p.ops);
        SDL_RenderPresent(r);
        drain_events();
        return;
    }
    SDL_SetRenderTarget(r, g_floor_target);
    sdlrec::replay(r, p.ops);
    SDL_SetRenderTarget(r, nullptr);
    // The scaled window has the frame's aspect: no bars to paint.
    SDL_RenderCopy(r, g_floor_target, nullptr, nullptr);
    SDL_RenderPresent(r);
    drain_events();
}

void set_window(int which) {
    RLT_SetWindowSize(WINDOWS[which].w, WINDOWS[which].h);
    for (int i = 0; i < WARM_FRAMES; i++)
        level_frame();
}

// The layer and its floor frame by frame in turn, so both see the same
// machine: wall time (a GPU renderer does part of its work outside this
// thread) and this thread's CPU time.
void BM_LevelSideBySide(benchmark::State &state) {
    const int which = static_cast<int>(state.range(0));
    set_window(which);
    const Path &p = g_paths[which];
    const bool scaled = which == 1;
    double layer_wall = 0, floor_wall = 0, layer_cpu = 0, floor_cpu = 0;
    for (auto _ : state) {
        double w0 = BENCH_wall(), c0 = BENCH_thread_cpu();
        level_frame();
        double w1 = BENCH_wall(), c1 = BENCH_thread_cpu();
        floor_frame(p, scaled);
        double w2 = BENCH_wall(), c2 = BENCH_thread_cpu();
        layer_wall += w1 - w0;
        floor_wall += w2 - w1;
        layer_cpu += c1 - c0;
        floor_cpu += c2 - c1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["layer_us"] = layer_wall / n * 1e6;
    state.counters["floor_us"] = floor_wall / n * 1e6;
    state.counters["ratio"] = layer_wall / floor_wall;
    state.counters["cpu_ratio"] = layer_cpu / floor_cpu;
    state.SetLabel(std::string(WINDOWS[which].name) + (p.layer_target ? " via target" : " direct"));
}

void print_counts(const char *who, const std::array<std::uint64_t, sdlrec::CALL_COUNT> &counts,
                  int frames) {
    std::printf("  %-6s", who);
    for (int c = 0; c < sdlrec::CALL_COUNT; c++)
        if (counts[c] != 0)
            std::printf(" %s %.0f", sdlrec::CALL_NAMES[c], static_cast<double>(counts[c]) / frames);
    std::printf("\n");
}

// Records one frame of the level in the given window: where the layer drew
// it and the drawing calls the floor replays; prints the calls per frame.
bool record_path(int which) {
    set_window(which);
    constexpr int FRAMES = 4;
    sdlrec::start();
    for (int i = 0; i < FRAMES - 1; i++)
        level_frame();
    sdlrec::stop();
    std::array<std::uint64_t, sdlrec::CALL_COUNT> layer_counts = sdlrec::counts();
    sdlrec::start();
    level_frame();
    sdlrec::stop();
    for (int c = 0; c < sdlrec::CALL_COUNT; c++)
        layer_counts[c] += sdlrec::counts()[c];
    const std::vector<sdlrec::Op> &all = sdlrec::ops();
    if (all.empty()) return false;
    Path &p = g_paths[which];
    p.layer_target = all.front().target;
    p.ops = sdlrec::frame_ops(all, p.layer_target);
    sdlrec::start();
    for (int i = 0; i < FRAMES; i++)
        floor_frame(p, which == 1);
    sdlrec::stop();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(g_renderer, &out_w, &out_h);
    std::printf("window %s (%dx%d): the layer drew %s; %zu drawing calls a frame\n",
                WINDOWS[which].name, out_w, out_h,
                p.layer_target ? "into its frame target, scaled at present"
                               : "straight into the window",
                p.ops.size());
    print_counts("layer", layer_counts, FRAMES);
    print_counts("floor", sdlrec::counts(), FRAMES);
    return true;
}

} // namespace

// For figures to quote: --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true, and read the medians.
BENCHMARK(BM_LevelSideBySide)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    const bool window = BENCH_take_window_flag(&argc, &argv);
    ShippedDir dir(PV_SOURCE_DIR);
    if (!BENCH_in_shipped_copy(dir)) return 1;
    if (!BENCH_open_game(window)) return 1;
    LP_trace = false;
    if (!LP_init_levelpack("levels.lvp") || lp->level_count == 0) {
        std::printf("the shipped pack does not load\n");
        return 1;
    }
    lp->current_level = static_cast<std::uint8_t>(lp->level_count - 1);
    game_status_new = GAME_STATUS_LEVEL;
    if (!level_frame() || game_status != GAME_STATUS_LEVEL) {
        std::printf("the level screen did not start\n");
        return 1;
    }
    g_renderer = static_cast<SDL_Renderer *>(RLT_GetSDLRenderer());
    g_floor_target = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, LOGICAL_W, LOGICAL_H);
    SDL_SetTextureBlendMode(g_floor_target, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(g_renderer, &info);
    std::printf("renderer: %s; level %d of %d: %s\n", info.name, lp->current_level + 1,
                lp->level_count,
                lp->entries[lp->current_level].name ? lp->entries[lp->current_level].name : "?");
    if (!record_path(0) || !record_path(1)) {
        std::printf("nothing was drawn\n");
        return 1;
    }
    const int status = BENCH_run_and_close(&argc, argv);
    SDL_DestroyTexture(g_floor_target);
    return status;
}
