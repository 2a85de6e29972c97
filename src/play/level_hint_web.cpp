// In the browser a hint's search runs in a Web Worker (solve_worker_web.cpp):
// the page's own thread only draws, so no frame waits on a search. One worker
// is kept for the searches of a visit; a search called off ends with its
// worker, and the next search starts a new one.
#include <emscripten.h>

#include "play/level_hint_job.h"
#include "solve/solve_worker.h"

static worker_handle _L_hint_worker = 0;

static void _L_hint_worker_drop(void) {
    if (_L_hint_worker != 0) emscripten_destroy_worker(_L_hint_worker);
    _L_hint_worker = 0;
}

HintJob::~HintJob() {
    if (worker != 0) _L_hint_worker_drop();
}

static void _L_hint_job_answered(char *data, int size, void *arg) {
    auto *job = static_cast<HintJob *>(arg);
    SolveWire in(data, size);
    job->answer = in.get<std::uint8_t>();
    const std::uint32_t count = in.get<std::uint32_t>();
    for (std::uint32_t i = 0; i < count && in.ok; i++) {
        HintAnswer a;
        a.state = in.get_bytes();
        a.answer = in.get<std::uint8_t>();
        if (in.ok) job->route.push_back(std::move(a));
    }
    if (!in.ok) {
        job->answer = HINT_NONE;
        job->route.clear();
    }
    job->worker = 0;
    job->answered.store(true);
    job->done.store(true);
}

void L_hint_job_launch(HintJob *job) {
    SolveWire out;
    out.put(job->limits.max_states);
    out.put(job->limits.max_seconds);
    out.put_bytes(job->raw);
    out.put_bytes(job->state);
    if (_L_hint_worker == 0) _L_hint_worker = emscripten_create_worker(SOLVE_WORKER_SCRIPT);
    job->worker = _L_hint_worker;
    emscripten_call_worker(job->worker, "solve_worker_hint", out.data(), out.size(),
                           _L_hint_job_answered, job);
}

// A search called off ends now, with its worker: it answers nothing.
void L_hint_job_poll(HintJob *job) {
    if (job->worker == 0 || !job->cancel.load()) return;
    _L_hint_worker_drop();
    job->worker = 0;
    job->answer = HINT_NONE;
    job->answered.store(true);
    job->done.store(true);
}

void L_hint_job_join(HintJob *) {}
