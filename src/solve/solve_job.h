// Searches beside the frame loop: a screen asks, polls once a frame, may call
// its search off, and stops when it is left; it never sees what runs the
// search (a thread on the desktop, solve_job_thread.cpp; a Web Worker in the
// browser, solve_job_web.cpp). Requests and answers travel as the bytes of
// solve_job_messages.h on both, so the browser's messages are the desktop's.
#pragma once

#include <cstdint>
#include <vector>

// One search of each kind at a time; each kind has a worker of its own, so a
// hint never waits for the editor's verdict or the other way round.
enum : std::uint8_t {
    SOLVE_JOB_HINT = 0,
    SOLVE_JOB_VERDICT = 1,
    SOLVE_JOB_KINDS = 2,
};

// What a poll finds for the newest request of a kind.
enum : std::uint8_t {
    SOLVE_JOB_IDLE = 0,     // nothing asked, or its answer taken, or called off
    SOLVE_JOB_RUNNING = 1,  // asked, not yet answered
    SOLVE_JOB_ANSWERED = 2, // the answer's bytes are handed over
    SOLVE_JOB_FAILED = 3,   // no worker could start, or the search ran out of memory
};

// Hands a request over; the older search of the same kind is called off and
// its answer never handed over. Never throws: a request that cannot be handed
// over is polled as failed.
void solve_job_ask(std::uint8_t kind, std::vector<std::uint8_t> &&request) noexcept;
// Never waits for the worker. ANSWERED moves the answer into *answer; an
// answer or a failure is handed over once, then the kind is idle.
std::uint8_t solve_job_poll(std::uint8_t kind, std::vector<std::uint8_t> *answer);
// Whether the newest request of a kind is still without its answer; unlike a
// poll, it takes nothing, so the next poll still hands the answer over.
bool solve_job_waiting(std::uint8_t kind);
// The search under way is told to end and its answer is never handed over.
void solve_job_cancel(std::uint8_t kind);
// Calls the kind's search off and waits until its worker has let go of
// everything (the desktop joins its thread); the next ask starts a new one.
// The workers still there when the program ends are stopped the same way.
void solve_job_stop(std::uint8_t kind);

#ifndef __EMSCRIPTEN__
#include <thread>
// How a desktop worker's thread is started: as std::thread starts one, unless
// a test makes it fail the way a system out of threads or memory does.
extern std::thread (*solve_job_start_thread)(void (*run)(std::uint8_t), std::uint8_t kind);
#endif
