// The benches' one option of their own, taken off the command line before
// Google Benchmark reads the rest.
#pragma once

#include <cstring>

// --window first: a real window with the renderer SDL picks for the display
// (run under xvfb-run, or on a desktop); without it, headless and software.
inline bool BENCH_take_window_flag(int *argc, char ***argv) {
    if (*argc < 2 || std::strcmp((*argv)[1], "--window") != 0) return false;
    (*argv)[1] = (*argv)[0];
    (*argc)--;
    (*argv)++;
    return true;
}
