// The searches beside the frame loop in the browser: a Web Worker for each
// kind of search (src/app/solve_worker_main_web.cpp), so the page's own
// thread only draws and no frame waits on a search. A search called off ends
// with its worker, and the next request starts a new one.
//
// A call carries the kind's byte and the request's bytes; the worker answers
// with the answer's bytes, or with nothing when the search failed.
#include "solve/solve_job.h"

#include <emscripten.h>

#include <cstdint>
#include <exception>

namespace {

// The worker's script, built beside the game's (cmake/web/web.cmake).
constexpr const char *SOLVE_JOB_WORKER_SCRIPT = "plumvault_solver.js";

// emscripten numbers workers from 0: the first one started is 0.
constexpr worker_handle SOLVE_JOB_NO_WORKER = -1;

struct SolveJobWorker {
    worker_handle worker = SOLVE_JOB_NO_WORKER;
    bool busy = false;          // the worker runs a call
    std::uint64_t numbered = 0; // requests handed over so far
    std::uint64_t awaited = 0;  // the newest request's number while its answer is awaited
    bool answered = false;      // the awaited answer is in
    bool answer_ok = false;
    bool failed = false; // the newest request could not be handed over
    std::vector<std::uint8_t> answer;
};

SolveJobWorker _solve_job_workers[SOLVE_JOB_KINDS];

void _solve_job_end_worker(SolveJobWorker &w) {
    if (w.worker != SOLVE_JOB_NO_WORKER) emscripten_destroy_worker(w.worker);
    w.worker = SOLVE_JOB_NO_WORKER;
    w.busy = false;
}

// The kind and the request's number ride along as the call's argument.
void _solve_job_answered(char *data, int size, void *arg) {
    const auto tag = reinterpret_cast<std::uintptr_t>(arg);
    SolveJobWorker &w = _solve_job_workers[tag % SOLVE_JOB_KINDS];
    w.busy = false;
    if (tag / SOLVE_JOB_KINDS != w.awaited) return;
    w.answered = true;
    w.answer_ok = false;
    try {
        w.answer.assign(data, data + (size > 0 ? size : 0));
        w.answer_ok = size > 0;
    } catch (const std::exception &) {
    }
}

} // namespace

void solve_job_ask(std::uint8_t kind, std::vector<std::uint8_t> &&request) noexcept {
    SolveJobWorker &w = _solve_job_workers[kind];
    w.failed = false;
    w.awaited = 0;
    w.answered = false;
    if (w.busy) _solve_job_end_worker(w);
    try {
        request.insert(request.begin(), kind);
    } catch (const std::exception &) {
        w.failed = true;
        return;
    }
    if (w.worker == SOLVE_JOB_NO_WORKER)
        w.worker = emscripten_create_worker(SOLVE_JOB_WORKER_SCRIPT);
    if (w.worker == SOLVE_JOB_NO_WORKER) {
        w.failed = true;
        return;
    }
    w.awaited = ++w.numbered;
    const std::uintptr_t tag = static_cast<std::uintptr_t>(w.awaited) * SOLVE_JOB_KINDS + kind;
    emscripten_call_worker(w.worker, "solve_worker_serve", reinterpret_cast<char *>(request.data()),
                           static_cast<int>(request.size()), _solve_job_answered,
                           reinterpret_cast<void *>(tag));
    w.busy = true;
}

std::uint8_t solve_job_poll(std::uint8_t kind, std::vector<std::uint8_t> *answer) {
    SolveJobWorker &w = _solve_job_workers[kind];
    if (w.failed) {
        w.failed = false;
        return SOLVE_JOB_FAILED;
    }
    if (w.awaited == 0) return SOLVE_JOB_IDLE;
    if (!w.answered) return SOLVE_JOB_RUNNING;
    w.awaited = 0;
    w.answered = false;
    if (!w.answer_ok) return SOLVE_JOB_FAILED;
    answer->swap(w.answer);
    w.answer.clear();
    return SOLVE_JOB_ANSWERED;
}

bool solve_job_waiting(std::uint8_t kind) {
    const SolveJobWorker &w = _solve_job_workers[kind];
    return !w.failed && w.awaited != 0 && !w.answered;
}

void solve_job_cancel(std::uint8_t kind) {
    SolveJobWorker &w = _solve_job_workers[kind];
    w.awaited = 0;
    w.answered = false;
    w.failed = false;
    if (w.busy) _solve_job_end_worker(w);
}

// An idle worker is kept for the next request: starting one loads the
// solver's script again.
void solve_job_stop(std::uint8_t kind) { solve_job_cancel(kind); }
