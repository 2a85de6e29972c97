// The verdict asked of the searches beside the frame loop, and its words.
#include "editor/editor_verdict.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "solve/solve_job.h"
#include "solve/solve_job_messages.h"

namespace {

// LE_THINKING is the verdict shown before any answer and after a stop.
constexpr LE_Verdict LE_THINKING{LE_VERDICT_THINKING, 0};
constexpr LE_Verdict LE_UNAVAILABLE{LE_VERDICT_UNAVAILABLE, 0};

// Until a search is started the ask and show calls do nothing, and poll returns the shown verdict.
bool _LE_verdict_started = false;
bool _LE_verdict_waiting = false; // the newest level's answer is still to come
LE_Verdict _LE_verdict_shown = LE_THINKING;

// How the search ended, as the panel says it (by SOLVE_ENDED_ value).
constexpr std::uint8_t LE_VERDICT_OF_ENDED[] = {LE_VERDICT_THINKING, LE_VERDICT_WINNABLE,
                                                LE_VERDICT_UNWINNABLE, LE_VERDICT_UNPLAYABLE,
                                                LE_VERDICT_TOO_DEEP};
// The table is indexed by answer.ended, so it needs one entry for each SOLVE_ENDED_ value up to
// TOO_DEEP.
static_assert(sizeof LE_VERDICT_OF_ENDED == SOLVE_ENDED_TOO_DEEP + 1);

} // namespace

// A second start is ignored and keeps the first search.
void LE_verdict_start(SolveVerdictSearch search) {
    if (_LE_verdict_started) return;
    solve_job_verdict_search = search;
    _LE_verdict_started = true;
}

// Clears the started flag, so a later start can install a search again.
void LE_verdict_stop() {
    if (!_LE_verdict_started) return;
    solve_job_stop(SOLVE_JOB_VERDICT);
    _LE_verdict_started = false;
    _LE_verdict_waiting = false;
    _LE_verdict_shown = LE_THINKING;
}

// A null level is ignored and keeps the shown verdict; a request that cannot be built reads
// UNAVAILABLE.
void LE_verdict_ask(const std::uint8_t *raw, std::size_t length) {
    if (!_LE_verdict_started || raw == nullptr) return;
    std::vector<std::uint8_t> bytes;
    try {
        SolveVerdictRequest request;
        request.max_states = LE_VERDICT_MAX_STATES;
        request.max_seconds = LE_VERDICT_MAX_SECONDS;
        request.raw.assign(raw, raw + length);
        bytes = solve_job_encode(request);
    } catch (const std::exception &) {
        solve_job_cancel(SOLVE_JOB_VERDICT);
        _LE_verdict_waiting = false;
        _LE_verdict_shown = LE_UNAVAILABLE;
        return;
    }
    solve_job_ask(SOLVE_JOB_VERDICT, std::move(bytes));
    _LE_verdict_waiting = true;
    _LE_verdict_shown = LE_THINKING;
}

// Shows a verdict found without a search, the test-play return among them, and cancels any request
// still out so its answer cannot replace this one.
void LE_verdict_show(LE_Verdict verdict) {
    if (!_LE_verdict_started) return;
    solve_job_cancel(SOLVE_JOB_VERDICT);
    _LE_verdict_waiting = false;
    _LE_verdict_shown = verdict;
}

// Until an answer comes the last shown verdict is returned; a failed, cancelled or undecodable job
// reads UNAVAILABLE.
LE_Verdict LE_verdict_poll() {
    if (!_LE_verdict_waiting) return _LE_verdict_shown;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t polled = solve_job_poll(SOLVE_JOB_VERDICT, &bytes);
    if (polled == SOLVE_JOB_RUNNING) return _LE_verdict_shown;
    _LE_verdict_waiting = false;
    SolveVerdictAnswer answer;
    if (polled == SOLVE_JOB_ANSWERED && solve_job_decode(bytes, &answer))
        _LE_verdict_shown = LE_Verdict{LE_VERDICT_OF_ENDED[answer.ended], answer.moves};
    else
        _LE_verdict_shown = LE_UNAVAILABLE;
    return _LE_verdict_shown;
}

// A winnable verdict gives the move count, singular for one: "WINNABLE IN 1 MOVE", "WINNABLE IN 3
// MOVES". Any unknown kind reads as still thinking.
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
    case LE_VERDICT_UNAVAILABLE:
        std::snprintf(out, size, "VERDICT UNAVAILABLE");
        break;
    default:
        std::snprintf(out, size, "STILL THINKING");
        break;
    }
}
