// The Web Worker that runs the game's searches in the browser: the hint's and
// the editor's verdict, each a call with its request and one answer back.
#include <emscripten.h>

#include "editor/editor_verdict.h"
#include "play/level_hint_job.h"
#include "solve/solve_worker.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void solve_worker_hint(char *data, int size) {
    SolveWire in(data, size);
    HintJob job;
    job.limits.max_states = in.get<std::uint64_t>();
    job.limits.max_seconds = in.get<double>();
    job.limits.threads = 1;
    job.raw = in.get_bytes();
    job.state = in.get_bytes();
    job.search = solve_level_from_state;
    if (in.ok) L_hint_job_run(&job);
    SolveWire out;
    out.put(in.ok ? job.answer : std::uint8_t(HINT_NONE));
    out.put(static_cast<std::uint32_t>(job.route.size()));
    for (const HintAnswer &a : job.route) {
        out.put_bytes(a.state);
        out.put(a.answer);
    }
    emscripten_worker_respond(out.data(), out.size());
}

EMSCRIPTEN_KEEPALIVE void solve_worker_verdict(char *data, int size) {
    SolveWire in(data, size);
    const std::vector<std::uint8_t> raw = in.get_bytes();
    const LE_Verdict verdict = in.ok ? LE_verdict_judge(raw, LE_verdict_solve, nullptr)
                                     : LE_Verdict{LE_VERDICT_UNPLAYABLE, 0};
    SolveWire out;
    out.put(verdict.kind);
    out.put(verdict.moves);
    emscripten_worker_respond(out.data(), out.size());
}
}
