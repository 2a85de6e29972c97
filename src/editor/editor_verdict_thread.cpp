// The verdict's worker on the desktop: one thread that waits for a level,
// searches it and keeps the answer for the editor to pick up. The lock is held
// only to hand a level over or an answer back, never during a search, so the
// editor's frame never waits on it.
#include "editor/editor_verdict.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

struct LE_VerdictJob {
    std::vector<std::uint8_t> raw;
    std::uint64_t number; // the how-manieth level asked about
};

constexpr LE_Verdict LE_THINKING{LE_VERDICT_THINKING, 0};
// The worker's niceness: below the game's thread, above nothing else.
constexpr int LE_VERDICT_NICE = 10;

std::thread LE_verdict_worker;
LE_verdict_search_fn LE_verdict_search = nullptr;
// Set by the editor to end the search under way; cleared by the worker when
// it takes the next level.
std::atomic<bool> LE_verdict_cancel{false};

// Guarded by LE_verdict_lock.
std::mutex LE_verdict_lock;
std::condition_variable LE_verdict_wake;
bool LE_verdict_stopping = false;
bool LE_verdict_job_waiting = false;
LE_VerdictJob LE_verdict_job;
LE_Verdict LE_verdict_done = LE_THINKING;
std::uint64_t LE_verdict_done_number = 0;

// The editor's thread only.
std::uint64_t LE_verdict_asked = 0;
LE_Verdict LE_verdict_shown = LE_THINKING;

void _LE_verdict_work() {
    // Where both want the same core, the editor's frame goes first.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), LE_VERDICT_NICE);
    std::unique_lock<std::mutex> hold(LE_verdict_lock);
    for (;;) {
        LE_verdict_wake.wait(hold, [] { return LE_verdict_stopping || LE_verdict_job_waiting; });
        if (LE_verdict_stopping) return;
        LE_VerdictJob job = std::move(LE_verdict_job);
        LE_verdict_job_waiting = false;
        LE_verdict_cancel.store(false);
        hold.unlock();
        const LE_Verdict verdict = LE_verdict_judge(job.raw, LE_verdict_search, &LE_verdict_cancel);
        hold.lock();
        // A cancelled search answers for a level older than the newest one
        // asked about, so the editor never shows its "still thinking".
        LE_verdict_done = verdict;
        LE_verdict_done_number = job.number;
    }
}

} // namespace

void LE_verdict_start(LE_verdict_search_fn search) {
    if (LE_verdict_worker.joinable()) return;
    LE_verdict_search = search;
    LE_verdict_worker = std::thread(_LE_verdict_work);
}

void LE_verdict_stop() {
    if (!LE_verdict_worker.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(LE_verdict_lock);
        LE_verdict_stopping = true;
        LE_verdict_cancel.store(true);
    }
    LE_verdict_wake.notify_one();
    LE_verdict_worker.join();
    // The worker is gone: nothing else touches the shared state now.
    LE_verdict_stopping = false;
    LE_verdict_job_waiting = false;
    LE_verdict_job = LE_VerdictJob{};
    LE_verdict_done = LE_THINKING;
    LE_verdict_done_number = 0;
    LE_verdict_asked = 0;
    LE_verdict_shown = LE_THINKING;
}

void LE_verdict_ask(const std::uint8_t *raw, std::size_t length) {
    if (!LE_verdict_worker.joinable() || raw == nullptr) return;
    {
        std::lock_guard<std::mutex> hold(LE_verdict_lock);
        LE_verdict_job.raw.assign(raw, raw + length);
        LE_verdict_job.number = ++LE_verdict_asked;
        LE_verdict_job_waiting = true;
        LE_verdict_cancel.store(true);
    }
    LE_verdict_wake.notify_one();
    LE_verdict_shown = LE_THINKING;
}

void LE_verdict_show(LE_Verdict verdict) {
    if (!LE_verdict_worker.joinable()) return;
    std::lock_guard<std::mutex> hold(LE_verdict_lock);
    LE_verdict_job_waiting = false;
    LE_verdict_cancel.store(true);
    LE_verdict_done = verdict;
    LE_verdict_done_number = ++LE_verdict_asked;
    LE_verdict_shown = verdict;
}

LE_Verdict LE_verdict_poll() {
    // Busy only while the worker hands a level over: the answer waits a frame.
    std::unique_lock<std::mutex> hold(LE_verdict_lock, std::try_to_lock);
    if (!hold.owns_lock()) return LE_verdict_shown;
    if (LE_verdict_asked != 0 && LE_verdict_done_number == LE_verdict_asked)
        LE_verdict_shown = LE_verdict_done;
    return LE_verdict_shown;
}
