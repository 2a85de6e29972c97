// What a worker does with a request (solve_job.h): the same on the desktop's
// threads and in the browser's Web Worker.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/solve.h"
#include "solve/solve_job_messages.h"

using SolveHintSearch = bool (*)(const std::uint8_t *raw, std::size_t length,
                                 const std::vector<std::uint8_t> &state, const SolveLimits &limits,
                                 SolveResult *result);
using SolveVerdictSearch = bool (*)(const std::uint8_t *raw, std::size_t length,
                                    const SolveLimits &limits, SolveResult *result);

// The searches behind the hint and the verdict: the solver's, unless a test
// puts a stand-in in their place before it asks (the browser's worker has
// memory of its own and always runs the solver's).
extern SolveHintSearch solve_job_hint_search;
extern SolveVerdictSearch solve_job_verdict_search;

// Whether a level's raw data loads with a player and a placed exit.
bool solve_job_playable(const std::uint8_t *raw, std::size_t length);
// solve_level for a level that has a player and a placed exit; false for one
// that lacks either (the solver would search it and find no way to win).
bool solve_verdict_level(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                         SolveResult *result);

// How a search ended: SOLVE_ENDED_UNPLAYABLE when it refused the level.
std::uint8_t solve_job_ended(bool loaded, const SolveResult &result);

// The two searches, on one core each: the other one draws the game.
SolveHintAnswer solve_job_hint(const SolveHintRequest &request, const std::atomic<bool> *cancel);
SolveVerdictAnswer solve_job_verdict(const SolveVerdictRequest &request,
                                     const std::atomic<bool> *cancel);

// The analyser's figures on a level, and the objects whose removal changes
// nothing, within the request's limits (all of it together).
SolveMeasureAnswer solve_job_measure(const SolveMeasureRequest &request,
                                     const std::atomic<bool> *cancel);

// A request's bytes to its answer's bytes; false when the bytes are not a
// request of that kind, or the search ran out of memory.
bool solve_job_serve(std::uint8_t kind, const std::vector<std::uint8_t> &request,
                     const std::atomic<bool> *cancel, std::vector<std::uint8_t> *answer) noexcept;
