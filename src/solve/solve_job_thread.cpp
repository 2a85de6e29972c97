// The searches beside the frame loop on the desktop: a thread for each kind
// of search, started at its first request, that waits for a request, serves
// it and keeps the answer for the frame loop to pick up. The lock is held
// only to hand a request over or an answer back, never during a search, and
// the frame loop's poll never waits on it.
#include "solve/solve_job.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "solve/solve_job_work.h"

namespace {

// A worker's niceness: below the game's thread, above nothing else.
constexpr int SOLVE_JOB_NICE = 10;

struct SolveJobWorker {
    std::thread thread;
    // Set to end the search under way; cleared by the worker when it takes
    // the next request.
    std::atomic<bool> cancel{false};

    // Guarded by lock.
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    bool waiting = false; // a request waits for the worker
    std::vector<std::uint8_t> request;
    std::uint64_t request_number = 0;
    std::uint64_t done_number = 0; // the request the kept answer is for
    bool done_ok = false;
    std::vector<std::uint8_t> done;

    // The frame loop's only.
    std::uint64_t numbered = 0; // requests handed over so far
    std::uint64_t awaited = 0;  // the newest request's number while its answer is awaited
    bool failed = false;        // the newest request could not be handed over
};

void _solve_job_work(SolveJobWorker *w, std::uint8_t kind);

// The workers end with the program: a search still running is called off
// and waited for rather than left to a thread the program no longer owns.
struct SolveJobWorkers {
    SolveJobWorker kinds[SOLVE_JOB_KINDS];
    ~SolveJobWorkers() {
        for (std::uint8_t kind = 0; kind < SOLVE_JOB_KINDS; kind++)
            solve_job_stop(kind);
    }
};
SolveJobWorkers _solve_job_workers;

std::thread _solve_job_start_thread(void (*run)(std::uint8_t), std::uint8_t kind) {
    return std::thread(run, kind);
}

void _solve_job_run(std::uint8_t kind) { _solve_job_work(&_solve_job_workers.kinds[kind], kind); }

void _solve_job_work(SolveJobWorker *w, std::uint8_t kind) {
    // Where both want the same core, the game's frame goes first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), SOLVE_JOB_NICE);
    std::unique_lock<std::mutex> hold(w->lock);
    for (;;) {
        w->wake.wait(hold, [w] { return w->stopping || w->waiting; });
        if (w->stopping) return;
        const std::vector<std::uint8_t> request = std::move(w->request);
        const std::uint64_t number = w->request_number;
        w->waiting = false;
        w->cancel.store(false);
        hold.unlock();
        std::vector<std::uint8_t> answer;
        const bool ok = solve_job_serve(kind, request, &w->cancel, &answer);
        hold.lock();
        w->done = std::move(answer);
        w->done_ok = ok;
        w->done_number = number;
    }
}

} // namespace

std::thread (*solve_job_start_thread)(void (*run)(std::uint8_t),
                                      std::uint8_t kind) = _solve_job_start_thread;

void solve_job_ask(std::uint8_t kind, std::vector<std::uint8_t> &&request) noexcept {
    SolveJobWorker &w = _solve_job_workers.kinds[kind];
    w.failed = false;
    w.awaited = 0;
    if (!w.thread.joinable()) {
        try {
            w.thread = solve_job_start_thread(_solve_job_run, kind);
        } catch (const std::exception &) {
            w.failed = true;
            return;
        }
    }
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.request = std::move(request);
        w.request_number = w.awaited = ++w.numbered;
        w.waiting = true;
        w.cancel.store(true);
    }
    w.wake.notify_one();
}

std::uint8_t solve_job_poll(std::uint8_t kind, std::vector<std::uint8_t> *answer) {
    SolveJobWorker &w = _solve_job_workers.kinds[kind];
    if (w.failed) {
        w.failed = false;
        return SOLVE_JOB_FAILED;
    }
    if (w.awaited == 0) return SOLVE_JOB_IDLE;
    // Busy only while the worker takes a request or hands an answer back: the
    // answer waits a frame.
    std::unique_lock<std::mutex> hold(w.lock, std::try_to_lock);
    if (!hold.owns_lock() || w.done_number != w.awaited) return SOLVE_JOB_RUNNING;
    w.awaited = 0;
    if (!w.done_ok) return SOLVE_JOB_FAILED;
    answer->swap(w.done);
    w.done.clear();
    return SOLVE_JOB_ANSWERED;
}

bool solve_job_waiting(std::uint8_t kind) {
    SolveJobWorker &w = _solve_job_workers.kinds[kind];
    if (w.failed || w.awaited == 0) return false;
    std::unique_lock<std::mutex> hold(w.lock, std::try_to_lock);
    return !hold.owns_lock() || w.done_number != w.awaited;
}

void solve_job_cancel(std::uint8_t kind) {
    SolveJobWorker &w = _solve_job_workers.kinds[kind];
    w.awaited = 0;
    w.failed = false;
    if (!w.thread.joinable()) return;
    std::lock_guard<std::mutex> hold(w.lock);
    w.waiting = false;
    w.cancel.store(true);
}

void solve_job_stop(std::uint8_t kind) {
    SolveJobWorker &w = _solve_job_workers.kinds[kind];
    solve_job_cancel(kind);
    if (!w.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(w.lock);
        w.stopping = true;
    }
    w.wake.notify_one();
    w.thread.join();
    // The worker is gone: nothing else touches its state now.
    w.stopping = false;
    w.request.clear();
    w.done.clear();
    w.done_number = 0;
}
