// The verdict's worker in the browser: a Web Worker (solve_worker_web.cpp)
// that judges one level at a time. A newer level calls the older search off
// by ending its worker; the next level starts a new one.
#include <emscripten.h>

#include <cstdint>

#include "editor/editor_verdict.h"
#include "solve/solve_worker.h"

static bool _LE_verdict_started = false;
static worker_handle _LE_verdict_worker = 0;
static bool _LE_verdict_busy = false;
static std::uint64_t _LE_verdict_asked = 0;
static std::uint64_t _LE_verdict_done_number = 0;
static LE_Verdict _LE_verdict_done = {LE_VERDICT_THINKING, 0};
static LE_Verdict _LE_verdict_shown = {LE_VERDICT_THINKING, 0};

static void _LE_verdict_call_off(void) {
    if (!_LE_verdict_busy) return;
    emscripten_destroy_worker(_LE_verdict_worker);
    _LE_verdict_worker = 0;
    _LE_verdict_busy = false;
}

// The number of the level asked about rides along as the call's argument.
static void _LE_verdict_answered(char *data, int size, void *arg) {
    SolveWire in(data, size);
    const auto kind = in.get<std::uint8_t>();
    const auto moves = in.get<std::uint32_t>();
    _LE_verdict_busy = false;
    _LE_verdict_done = in.ok ? LE_Verdict{kind, moves} : LE_Verdict{LE_VERDICT_TOO_DEEP, 0};
    _LE_verdict_done_number = reinterpret_cast<std::uintptr_t>(arg);
}

// The search is always the real one here: the stand-ins of the tests run on
// the desktop.
void LE_verdict_start(LE_verdict_search_fn) { _LE_verdict_started = true; }

void LE_verdict_stop() {
    if (!_LE_verdict_started) return;
    _LE_verdict_call_off();
    if (_LE_verdict_worker != 0) emscripten_destroy_worker(_LE_verdict_worker);
    _LE_verdict_worker = 0;
    _LE_verdict_started = false;
    _LE_verdict_asked = _LE_verdict_done_number = 0;
    _LE_verdict_done = _LE_verdict_shown = LE_Verdict{LE_VERDICT_THINKING, 0};
}

void LE_verdict_ask(const std::uint8_t *raw, std::size_t length) {
    if (!_LE_verdict_started || raw == nullptr) return;
    _LE_verdict_call_off();
    SolveWire out;
    out.put_bytes(std::vector<std::uint8_t>(raw, raw + length));
    if (_LE_verdict_worker == 0) _LE_verdict_worker = emscripten_create_worker(SOLVE_WORKER_SCRIPT);
    const std::uintptr_t number = static_cast<std::uintptr_t>(++_LE_verdict_asked);
    emscripten_call_worker(_LE_verdict_worker, "solve_worker_verdict", out.data(), out.size(),
                           _LE_verdict_answered, reinterpret_cast<void *>(number));
    _LE_verdict_busy = true;
    _LE_verdict_shown = LE_Verdict{LE_VERDICT_THINKING, 0};
}

void LE_verdict_show(LE_Verdict verdict) {
    if (!_LE_verdict_started) return;
    _LE_verdict_call_off();
    _LE_verdict_done = verdict;
    _LE_verdict_done_number = ++_LE_verdict_asked;
    _LE_verdict_shown = verdict;
}

LE_Verdict LE_verdict_poll() {
    if (_LE_verdict_asked != 0 && _LE_verdict_done_number == _LE_verdict_asked)
        _LE_verdict_shown = _LE_verdict_done;
    return _LE_verdict_shown;
}
