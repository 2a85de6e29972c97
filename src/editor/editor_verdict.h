// The solver's verdict on the open level: worked out on a worker thread after
// each change, so that the editor never waits for it. A newer level cancels
// the search of an older one; only the newest level's verdict is shown.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "solve/solve.h"

#include <vector>

enum : std::uint8_t {
    LE_VERDICT_THINKING = 0,   // the newest level's search has not ended
    LE_VERDICT_WINNABLE = 1,   // with `moves` moves at best
    LE_VERDICT_UNWINNABLE = 2, // every resting state was seen and none wins
    LE_VERDICT_UNPLAYABLE = 3, // no player or no exit
    LE_VERDICT_TOO_DEEP = 4,   // the search reached its limits first
};

struct LE_Verdict {
    std::uint8_t kind;
    std::uint32_t moves;
};

// What the worker runs: LE_verdict_solve, or a stand-in given by a test.
using LE_verdict_search_fn = bool (*)(const std::uint8_t *raw, std::size_t length,
                                      const SolveLimits &limits, SolveResult *result);
// solve_level for a level that has a player and a placed exit; false for one
// that lacks either (the solver would search it and find no way to win).
bool LE_verdict_solve(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                      SolveResult *result);

// An editor session's search stops there: enough for any level built by hand
// to be answered, little enough memory beside the game (about 50 MB).
inline constexpr std::uint64_t LE_VERDICT_MAX_STATES = 1000000;
inline constexpr double LE_VERDICT_MAX_SECONDS = 20.0;

// The verdict on one level by the given search: "still thinking" when the
// search was called off through cancel.
LE_Verdict LE_verdict_judge(const std::vector<std::uint8_t> &raw, LE_verdict_search_fn search,
                            const std::atomic<bool> *cancel);

// Starts the worker thread (it waits for a level); does nothing when it runs.
void LE_verdict_start(LE_verdict_search_fn search = LE_verdict_solve);
// Cancels the search under way and joins the worker; nothing is asked after.
void LE_verdict_stop();
// A new level to judge, copied: the search of any older one is cancelled.
void LE_verdict_ask(const std::uint8_t *raw, std::size_t length);
// A verdict already known for the open level (it came back unchanged from a
// test play): shown at once, and any search under way is cancelled.
void LE_verdict_show(LE_Verdict verdict);
// The newest level's verdict, or LE_VERDICT_THINKING while its search runs.
// Never waits for the worker: a verdict arrives at a later call.
LE_Verdict LE_verdict_poll();
// The words shown for a verdict, in capitals (at most LE_VERDICT_TEXT_MAX
// bytes with the terminating zero).
inline constexpr std::size_t LE_VERDICT_TEXT_MAX = 32;
void LE_verdict_text(LE_Verdict verdict, char *out, std::size_t size);
