// A hint's search as a record handed to whatever runs it: a thread beside
// the frame loop on the desktop, a Web Worker in the browser.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "play/level_hint.h"
#include "solve/solve.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

// A resting state and the hint for it.
struct HintAnswer {
    std::vector<std::uint8_t> state;
    std::uint8_t answer;
};

// The hand-over record: the frame loop fills the inputs before the search
// starts; the search writes `answer` and sets `answered`, then notes the
// route and sets `done`. The frame loop reads `answer` only after it has seen
// `answered`, and the route only after `done`, and may set `cancel` at any
// time. Nothing else is shared.
struct HintJob {
    std::vector<std::uint8_t> raw;   // the level's raw data
    std::vector<std::uint8_t> state; // the resting state searched from
    SolveLimits limits;              // all but the cancel flag, which the search points at
    L_HintSearch search;
    std::atomic<bool> cancel{false};
    std::atomic<bool> answered{false};
    std::atomic<bool> done{false};
    std::uint8_t answer = HINT_NONE; // for `state`; HINT_NONE when called off
    // Every later resting state of the route found, with its next move: the
    // rest of a shortest route is a shortest route from each of its states.
    std::vector<HintAnswer> route;
#ifdef __EMSCRIPTEN__
    int worker = 0; // the Web Worker searching; 0 once it has answered
#else
    std::thread thread;
#endif

    // A job let go of calls its search off: no search outlives the record it
    // writes to, even when a program ends with a search running.
    ~HintJob();
};

// The search and the route, as the worker runs them.
void L_hint_job_run(HintJob *job);
// Starts the job's search beside the frame loop.
void L_hint_job_launch(HintJob *job);
// Once `done` is seen: lets the search's runner go.
void L_hint_job_join(HintJob *job);
// Once a frame while the job runs: a search called off ends here where its
// runner cannot see the cancel flag (the browser's worker).
void L_hint_job_poll(HintJob *job);
