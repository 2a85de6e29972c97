/*
 * Turns a worker's request bytes into answer bytes. solve_job_serve decodes the request by kind,
 * runs the hint, verdict or measure job, and encodes that job's answer. Hint and verdict searches
 * go through replaceable function pointers and run on one thread, watching the caller's cancel
 * flag. Each answer's ended code comes from solve_job_ended. A winning hint is replayed to pair
 * each resting state with its next move, and measuring spends any time the analysis leaves on the
 * inert objects.
 */
#include "solve/solve_job_work.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "data/level.h"
#include "solve/solve_analyse.h"
#include "solve/solve_job.h"
#include "solve/solve_play.h"

// The solver's own searches unless something assigns other functions here before a job runs.
SolveHintSearch solve_job_hint_search = solve_level_from_state;
SolveVerdictSearch solve_job_verdict_search = solve_verdict_level;

// Loads into a Level of its own, freed before returning, rather than into the thread's play state.
bool solve_job_playable(const std::uint8_t *raw, std::size_t length) {
    Level *level = nullptr;
    if (!L_load_level_from_raw_data(0, raw, length, &level)) return false;
    bool player = false;
    for (int i = 0; i < level->solids_count; i++)
        player = player || level->solids[i].type == SOLID_PLAYER;
    // The exit counts as placed only when its row and column fall inside the grid.
    const int exit_row = L_position_row(level->exit), exit_col = L_position_col(level->exit);
    const bool exit = exit_row < LEVEL_ROWS && exit_col < LEVEL_COLS;
    L_free_level(level);
    return player && exit;
}

bool solve_verdict_level(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                         SolveResult *result) {
    return solve_job_playable(raw, length) && solve_level(raw, length, limits, result);
}

// The order of tests decides the code: a solved result is WINNABLE even if other flags are set. A
// result that is neither solved, exhausted nor cancelled stopped on max_states or time, so it
// reads as TOO_DEEP.
std::uint8_t solve_job_ended(bool loaded, const SolveResult &result) {
    if (!loaded) return SOLVE_ENDED_UNPLAYABLE;
    if (result.solved) return SOLVE_ENDED_WINNABLE;
    if (result.exhausted) return SOLVE_ENDED_UNWINNABLE;
    if (result.cancelled) return SOLVE_ENDED_CALLED_OFF;
    return SOLVE_ENDED_TOO_DEEP;
}

static SolveLimits _solve_job_limits(std::uint64_t max_states, double max_seconds,
                                     const std::atomic<bool> *cancel) {
    SolveLimits limits;
    limits.max_states = max_states;
    limits.max_seconds = max_seconds;
    limits.threads = 1;
    limits.cancel = cancel;
    return limits;
}

// Plays the route found from the searched state and notes each resting state
// on it with its next move.
static void _solve_job_note_route(const SolveHintRequest &request, const std::string &solution,
                                  const std::atomic<bool> *cancel, SolveHintAnswer *answer) {
    // The requested state with the first move is recorded before play begins, so a won hint
    // carries at least this step even if the level then fails to begin.
    answer->route.push_back(SolveHintStep{request.state, solution[0]});
    if (!solve_play_begin(request.raw.data(), request.raw.size())) return;
    solve_state_restore(request.state.data());
    std::vector<std::uint8_t> state(solve_state_size());
    // Each move but the last is played, and the state it rests in is paired with the move after
    // it. For example, "LRA" gives the request state with L, the state after L with R, and the
    // state after R with A. Play stops early on cancel or on any outcome other than REST.
    for (std::size_t i = 0; i + 1 < solution.size(); i++) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) break;
        if (solve_play_move(solution[i]) != SOLVE_MOVE_REST) break;
        solve_state_encode(state.data());
        answer->route.push_back(SolveHintStep{state, solution[i + 1]});
    }
    solve_play_end();
}

SolveHintAnswer solve_job_hint(const SolveHintRequest &request, const std::atomic<bool> *cancel) {
    const SolveLimits limits = _solve_job_limits(request.max_states, request.max_seconds, cancel);
    SolveResult result;
    const bool loaded = solve_job_hint_search(request.raw.data(), request.raw.size(), request.state,
                                              limits, &result);
    SolveHintAnswer answer;
    answer.ended = solve_job_ended(loaded, result);
    // A win with an empty solution, where the start is already won, gets no route.
    if (answer.ended == SOLVE_ENDED_WINNABLE && !result.solution.empty())
        _solve_job_note_route(request, result.solution, cancel, &answer);
    return answer;
}

SolveVerdictAnswer solve_job_verdict(const SolveVerdictRequest &request,
                                     const std::atomic<bool> *cancel) {
    const SolveLimits limits = _solve_job_limits(request.max_states, request.max_seconds, cancel);
    SolveResult result;
    const bool loaded =
        solve_job_verdict_search(request.raw.data(), request.raw.size(), limits, &result);
    // The move count is reported only for a solved level; otherwise it is 0.
    return SolveVerdictAnswer{solve_job_ended(loaded, result), result.solved ? result.moves : 0};
}

SolveMeasureAnswer solve_job_measure(const SolveMeasureRequest &request,
                                     const std::atomic<bool> *cancel) {
    SolveMeasureAnswer answer;
    const std::uint8_t *raw = request.raw.data();
    const std::size_t length = request.raw.size();
    SolveAnalysis a;
    // UNPLAYABLE covers both a level without a player or placed exit and one the analyser refuses
    // to load.
    if (!solve_job_playable(raw, length) ||
        !solve_analyse(raw, length,
                       _solve_job_limits(request.max_states, request.max_seconds, cancel), &a)) {
        answer.ended = SOLVE_ENDED_UNPLAYABLE;
        return answer;
    }
    if (!a.complete) {
        // An incomplete analysis counts as called off only if the cancel flag is set now;
        // otherwise the state or time limit ended it.
        const bool called_off = cancel != nullptr && cancel->load(std::memory_order_relaxed);
        answer.ended = called_off ? SOLVE_ENDED_CALLED_OFF : SOLVE_ENDED_TOO_DEEP;
        answer.states = a.states;
        return answer;
    }
    // The objects are measured in what is left of the time.
    const double left = request.max_seconds - a.seconds;
    if (a.winnable && left > 0.0)
        solve_analyse_inert(raw, length, _solve_job_limits(request.max_states, left, cancel), &a);
    answer.ended = a.winnable ? SOLVE_ENDED_WINNABLE : SOLVE_ENDED_UNWINNABLE;
    answer.opt = a.opt;
    answer.states = a.states;
    answer.dead = a.dead;
    answer.traps = a.traps;
    answer.first_trap = a.first_trap;
    answer.random_win = a.random_win;
    answer.walks = a.walks;
    answer.walk_run = a.walk_run;
    answer.repeat_share = a.repeat_share;
    answer.decisions = a.decisions;
    answer.open_cells = a.open_cells;
    answer.unused_cells = a.unused_cells;
    answer.inert_measured = a.inert_measured;
    for (int solid : a.settling)
        answer.settling.push_back(static_cast<std::uint8_t>(solid));
    for (const SolveObject &o : a.inert)
        answer.inert.insert(answer.inert.end(), {o.kind, o.row, o.col});
    answer.route = a.route;
    answer.route_traps = a.route_traps;
    return answer;
}

bool solve_job_serve(std::uint8_t kind, const std::vector<std::uint8_t> &request,
                     const std::atomic<bool> *cancel, std::vector<std::uint8_t> *answer) noexcept {
    // Out of memory (or any other refusal from deep inside a search), the
    // player is told the search is unavailable: the game goes on.
    try {
        // An unknown kind, undecodable bytes or a thrown exception all return false, and *answer
        // is written only on success.
        if (kind == SOLVE_JOB_HINT) {
            SolveHintRequest hint;
            if (!solve_job_decode(request, &hint)) return false;
            *answer = solve_job_encode(solve_job_hint(hint, cancel));
            return true;
        }
        if (kind == SOLVE_JOB_VERDICT) {
            SolveVerdictRequest verdict;
            if (!solve_job_decode(request, &verdict)) return false;
            *answer = solve_job_encode(solve_job_verdict(verdict, cancel));
            return true;
        }
        if (kind == SOLVE_JOB_MEASURE) {
            SolveMeasureRequest measure;
            if (!solve_job_decode(request, &measure)) return false;
            *answer = solve_job_encode(solve_job_measure(measure, cancel));
            return true;
        }
    } catch (const std::exception &) {
    }
    return false;
}
