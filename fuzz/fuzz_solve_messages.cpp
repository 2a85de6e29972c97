// The messages of the searches beside the frame loop, which the browser's
// worker takes as bytes: any bytes read as a request are written back the
// same, and the search they ask for (within small limits) answers with an
// answer that is read back as it was written. Requests whose state does not
// belong to their level, or levels that do not load, must be refused, never
// read past.
//
// Input: one byte for the kind (modulo 3: a hint, a verdict, the designer
// panel's measures), then the bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/levelpack.h"
#include "solve/solve_job_messages.h"
#include "solve/solve_job_work.h"

namespace {

constexpr std::uint64_t MAX_STATES = 2000;
constexpr double MAX_SECONDS = 2.0;

template <typename T> void check_round_trip(const T &m) {
    T back{};
    if (!solve_job_decode(solve_job_encode(m), &back) || !(back == m)) abort();
}

template <typename Request> bool read_back(const std::vector<std::uint8_t> &bytes, Request *m) {
    if (!solve_job_decode(bytes, m)) return false;
    // A request read is exactly its bytes: nothing dropped, nothing left over.
    if (solve_job_encode(*m) != bytes) abort();
    if (m->max_states > MAX_STATES) m->max_states = MAX_STATES;
    if (!(m->max_seconds >= 0.0 && m->max_seconds <= MAX_SECONDS)) m->max_seconds = MAX_SECONDS;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    // Answers as bytes too: what the page reads from the worker.
    SolveHintAnswer hint_answer;
    if (solve_job_decode(bytes, &hint_answer) && solve_job_encode(hint_answer) != bytes) abort();
    SolveVerdictAnswer verdict_answer;
    if (solve_job_decode(bytes, &verdict_answer) && solve_job_encode(verdict_answer) != bytes)
        abort();
    SolveMeasureAnswer measure_answer;
    if (solve_job_decode(bytes, &measure_answer) && solve_job_encode(measure_answer) != bytes)
        abort();
    if (data[0] % 3 == 0) {
        SolveHintRequest request;
        if (!read_back(bytes, &request)) return 0;
        const SolveHintAnswer answer = solve_job_hint(request, nullptr);
        check_round_trip(answer);
        // Every step of a route is a state of the level, with a move to make.
        if (answer.ended == SOLVE_ENDED_WINNABLE &&
            (answer.route.empty() || answer.route[0].state != request.state))
            abort();
    } else if (data[0] % 3 == 1) {
        SolveVerdictRequest request;
        if (!read_back(bytes, &request)) return 0;
        const SolveVerdictAnswer answer = solve_job_verdict(request, nullptr);
        check_round_trip(answer);
        if (answer.ended == SOLVE_ENDED_WINNABLE && answer.moves == 0) abort();
    } else {
        SolveMeasureRequest request;
        if (!read_back(bytes, &request)) return 0;
        check_round_trip(solve_job_measure(request, nullptr));
    }
    return 0;
}
