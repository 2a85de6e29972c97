// The solver's verdict on the open level: worked out beside the editor's frame
// loop after each change (solve_job.h), so that the editor never waits for
// it. A newer level calls the search of an older one off; only the newest
// level's verdict is shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "solve/solve_job_work.h"

enum : std::uint8_t {
    LE_VERDICT_THINKING = 0,    // the newest level's search has not ended
    LE_VERDICT_WINNABLE = 1,    // with `moves` moves at best
    LE_VERDICT_UNWINNABLE = 2,  // every resting state was seen and none wins
    LE_VERDICT_UNPLAYABLE = 3,  // no player or no exit
    LE_VERDICT_TOO_DEEP = 4,    // the search reached its limits first
    LE_VERDICT_UNAVAILABLE = 5, // the search could not run (no thread, or no memory for it)
};

struct LE_Verdict {
    std::uint8_t kind;
    std::uint32_t moves;
};

// An editor session's search stops there: enough for any level built by hand
// to be answered, little enough memory beside the game (about 50 MB).
inline constexpr std::uint64_t LE_VERDICT_MAX_STATES = 1000000;
inline constexpr double LE_VERDICT_MAX_SECONDS = 20.0;

// An editor session's verdicts, judged by the given search (a test's
// stand-in, or the solver's); does nothing when a session runs.
void LE_verdict_start(SolveVerdictSearch search = solve_verdict_level);
// Calls the search under way off and waits for it; nothing is asked after.
void LE_verdict_stop();
// A new level to judge, copied: the search of any older one is called off.
void LE_verdict_ask(const std::uint8_t *raw, std::size_t length);
// A verdict already known for the open level (it came back unchanged from a
// test play): shown at once, and any search under way is called off.
void LE_verdict_show(LE_Verdict verdict);
// The newest level's verdict, or LE_VERDICT_THINKING while its search runs.
// Never waits for the search: a verdict arrives at a later call.
LE_Verdict LE_verdict_poll();
// The words shown for a verdict, in capitals (at most LE_VERDICT_TEXT_MAX
// bytes with the terminating zero).
inline constexpr std::size_t LE_VERDICT_TEXT_MAX = 32;
void LE_verdict_text(LE_Verdict verdict, char *out, std::size_t size);
