// What the benches that run the whole game share: the clocks of their side by
// side timing and the game opened as a player starts it, without its intro.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>

#include <benchmark/benchmark.h>

#include "app/game.h"
#include "data/levelpack.h"
#include "platform/audio.h"
#include "rl_test.h"
#include "shipped_dir.h"

inline double BENCH_thread_cpu() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double BENCH_wall() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Says why and answers false when the copy of the shipped folders is missing.
inline bool BENCH_in_shipped_copy(const ShippedDir &dir) {
    if (dir.ok()) return true;
    std::printf("cannot copy assets/ and data/ into a temporary directory\n");
    return false;
}

// Opens the game in the working directory, headless on the software renderer
// or in a real window, at a fixed 60 frames a second and without sound (it
// plays on the mixer's thread and is no part of a frame's work). Says why
// and answers false when the game does not start.
inline bool BENCH_open_game(bool window) {
    RLT_SetHeadless(!window);
    RLT_SetFixedFrameTime(1.0f / 60.0f);
    game_register_screens();
    if (!game_open()) {
        std::printf("the game did not start\n");
        return false;
    }
    audio_set_mode(false, false);
    return true;
}

// Runs the benchmarks asked for on the command line, then leaves the screen,
// ends the pack and closes the game opened by BENCH_open_game.
inline int BENCH_run_and_close(int *argc, char **argv) {
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    game_leave_screen();
    LP_end_levelpack();
    game_shutdown();
    return 0;
}
