// The verdict's worker: one thread that waits for a level, searches it and
// keeps the answer for the editor to pick up. The lock is held only to hand a
// level over or an answer back, never during a search, so the editor's frame
// never waits on it.
#include "editor/editor_verdict.h"

#include "data/level.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

// The verdict on one level; "still thinking" when the search was cancelled.
LE_Verdict _LE_verdict_judge(const std::vector<std::uint8_t> &raw) {
    SolveLimits limits;
    limits.max_states = LE_VERDICT_MAX_STATES;
    limits.max_seconds = LE_VERDICT_MAX_SECONDS;
    limits.threads = 1; // the other core draws the editor
    limits.cancel = &LE_verdict_cancel;
    SolveResult result;
    if (!LE_verdict_search(raw.data(), raw.size(), limits, &result))
        return LE_Verdict{LE_VERDICT_UNPLAYABLE, 0};
    if (result.solved) return LE_Verdict{LE_VERDICT_WINNABLE, result.moves};
    if (result.exhausted) return LE_Verdict{LE_VERDICT_UNWINNABLE, 0};
    if (result.cancelled) return LE_THINKING;
    return LE_Verdict{LE_VERDICT_TOO_DEEP, 0};
}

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
        const LE_Verdict verdict = _LE_verdict_judge(job.raw);
        hold.lock();
        // A cancelled search answers for a level older than the newest one
        // asked about, so the editor never shows its "still thinking".
        LE_verdict_done = verdict;
        LE_verdict_done_number = job.number;
    }
}

} // namespace

bool LE_verdict_solve(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                      SolveResult *result) {
    Level *level = nullptr;
    if (!L_load_level_from_raw_data(0, raw, length, &level)) return false;
    bool player = false;
    for (int i = 0; i < level->solids_count; i++)
        player = player || level->solids[i].type == SOLID_PLAYER;
    const int exit_row = L_position_row(level->exit), exit_col = L_position_col(level->exit);
    const bool exit = exit_row < LEVEL_ROWS && exit_col < LEVEL_COLS;
    L_unload_level(level);
    std::free(level);
    return player && exit && solve_level(raw, length, limits, result);
}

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

void LE_verdict_text(LE_Verdict verdict, char *out, std::size_t size) {
    switch (verdict.kind) {
    case LE_VERDICT_WINNABLE:
        std::snprintf(out, size, "WINNABLE IN %u MOVE%s", unsigned(verdict.moves),
                      verdict.moves == 1 ? "" : "S");
        break;
    case LE_VERDICT_UNWINNABLE:
        std::snprintf(out, size, "CANNOT BE WON");
        break;
    case LE_VERDICT_UNPLAYABLE:
        std::snprintf(out, size, "NO PLAYER OR NO EXIT");
        break;
    case LE_VERDICT_TOO_DEEP:
        std::snprintf(out, size, "TOO DEEP TO TELL");
        break;
    default:
        std::snprintf(out, size, "STILL THINKING");
        break;
    }
}
