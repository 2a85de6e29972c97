#include "play/level_hint.h"

#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "play/level_play.h"
#include "play/level_test_play.h"
#include "solve/solve.h"
#include "solve/solve_job.h"
#include "solve/solve_job_messages.h"

std::uint8_t L_hint_shown = HINT_NONE;
std::uint64_t L_hint_max_states = L_HINT_MAX_STATES;
double L_hint_max_seconds = L_HINT_MAX_SECONDS;

// Per level: answers by resting state, the state the hint is for, and
// whether the level rested at the end of the last frame.
static std::map<std::vector<std::uint8_t>, std::uint8_t> _L_hint_cache;
static std::vector<std::uint8_t> _L_hint_state;
static std::vector<std::uint8_t> _L_hint_now;
static bool _L_hint_rested = false;
// A search was asked for and its answer is still to come.
static bool _L_hint_searching = false;
static int _L_hint_searches = 0;

static std::uint8_t _L_hint_move_answer(char move) {
    return move == 'L' ? HINT_LEFT : move == 'R' ? HINT_RIGHT : HINT_ACTION;
}

// A level the solver refuses lacks a player or an exit: it cannot be won.
static std::uint8_t _L_hint_answer_of(const SolveHintAnswer &a) {
    switch (a.ended) {
    case SOLVE_ENDED_WINNABLE:
        if (a.route.empty()) return HINT_DEEP;
        return _L_hint_move_answer(a.route[0].move);
    case SOLVE_ENDED_UNWINNABLE:
    case SOLVE_ENDED_UNPLAYABLE:
        return HINT_DEAD;
    case SOLVE_ENDED_TOO_DEEP:
        return HINT_DEEP;
    default:
        return HINT_NONE;
    }
}

// The trace line of an answer, as the game's other trace lines go to
// standard output.
static void _L_hint_print(std::uint8_t answer) {
    static constexpr const char *names[] = {"", "", "L", "R", "A", "dead", "deep", "unavailable"};
    std::printf("hint: %s\n", names[answer]);
    std::fflush(stdout);
}

static void _L_hint_show(std::uint8_t answer) {
    L_hint_shown = answer;
    _L_hint_print(answer);
}

// The request for the resting state asked about; false without the memory
// for it.
static bool _L_hint_request(std::vector<std::uint8_t> *out) {
    // A test play searches the level it plays, edits and all.
    const std::uint8_t *raw = nullptr;
    std::uint32_t length = 0;
    if (L_test_play != nullptr) {
        raw = L_test_play->raw_data;
        length = L_test_play->raw_len;
    } else if (lp != nullptr && lp->current_level < lp->level_count) {
        raw = lp->entries[lp->current_level].raw_data;
        length = lp->entries[lp->current_level].raw_len;
    }
    try {
        SolveHintRequest request;
        request.max_states = L_hint_max_states;
        request.max_seconds = L_hint_max_seconds;
        if (raw != nullptr) request.raw.assign(raw, raw + length);
        request.state = _L_hint_state;
        *out = solve_job_encode(request);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

static void _L_hint_begin(void) {
    std::vector<std::uint8_t> request;
    if (!_L_hint_request(&request)) {
        _L_hint_show(HINT_UNAVAILABLE);
        return;
    }
    solve_job_ask(SOLVE_JOB_HINT, std::move(request));
    _L_hint_searching = true;
    _L_hint_searches++;
}

// Every resting state of the route is kept with its move; without the
// memory for them the answer is only shown.
static void _L_hint_keep(const SolveHintAnswer &a, std::uint8_t answer) {
    try {
        for (const SolveHintStep &step : a.route)
            _L_hint_cache[step.state] = _L_hint_move_answer(step.move);
        if (a.route.empty()) _L_hint_cache[_L_hint_state] = answer;
    } catch (const std::exception &) {
    }
}

// The search's answer is shown if its state is still the one asked about,
// and kept with its route. A search called off leaves nothing; one that
// failed says so while the player rests where it was asked.
static void _L_hint_take_answer(void) {
    if (!_L_hint_searching) return;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t polled = solve_job_poll(SOLVE_JOB_HINT, &bytes);
    if (polled == SOLVE_JOB_RUNNING) return;
    _L_hint_searching = false;
    SolveHintAnswer a;
    std::uint8_t answer = HINT_UNAVAILABLE;
    if (polled == SOLVE_JOB_ANSWERED && solve_job_decode(bytes, &a)) answer = _L_hint_answer_of(a);
    if (polled == SOLVE_JOB_IDLE) answer = HINT_NONE;
    if (answer != HINT_NONE && L_hint_shown == HINT_THINKING) _L_hint_show(answer);
    if (answer != HINT_NONE && answer != HINT_UNAVAILABLE) _L_hint_keep(a, answer);
}

void L_hint_start(void) {
    L_hint_stop();
    _L_hint_searches = 0;
}

void L_hint_stop(void) {
    solve_job_stop(SOLVE_JOB_HINT);
    _L_hint_searching = false;
    _L_hint_cache.clear();
    _L_hint_state.clear();
    _L_hint_rested = false;
    L_hint_shown = HINT_NONE;
}

// The answer for the state asked about from the cache, else a search for it.
static void _L_hint_answer_or_search(void) {
    const auto kept = _L_hint_cache.find(_L_hint_state);
    if (kept != _L_hint_cache.end()) {
        _L_hint_show(kept->second);
        return;
    }
    L_hint_shown = HINT_THINKING;
    _L_hint_begin();
}

void L_hint_ask(void) {
    if (!_L_hint_rested || l == nullptr || L_hint_shown != HINT_NONE) return;
    try {
        solve_state_capture(&_L_hint_state);
    } catch (const std::exception &) {
        _L_hint_show(HINT_UNAVAILABLE);
        return;
    }
    _L_hint_answer_or_search();
}

// A search still looking is called off: its state is left behind.
void L_hint_drop(void) {
    L_hint_shown = HINT_NONE;
    _L_hint_rested = false;
    if (_L_hint_searching) solve_job_cancel(SOLVE_JOB_HINT);
    _L_hint_searching = false;
}

void L_hint_update(void) {
    _L_hint_take_answer();
    _L_hint_rested = !L_play.goal_reached && L_level_rests();
    if (L_hint_shown == HINT_NONE) return;
    if (!_L_hint_rested) {
        L_hint_drop();
        return;
    }
    try {
        solve_state_capture(&_L_hint_now);
    } catch (const std::exception &) {
        _L_hint_now.clear();
    }
    if (_L_hint_now != _L_hint_state) L_hint_drop();
}

int L_hint_searches(void) { return _L_hint_searches; }

bool L_hint_busy(void) { return _L_hint_searching && solve_job_running(SOLVE_JOB_HINT); }
