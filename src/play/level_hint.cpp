#include "play/level_hint.h"
#include "play/level_hint_job.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "play/level_play.h"
#include "play/level_test.h"
#include "solve/solve.h"
#include "solve/solve_play.h"

std::uint8_t L_hint_shown = HINT_NONE;
std::uint64_t L_hint_max_states = L_HINT_MAX_STATES;
double L_hint_max_seconds = L_HINT_MAX_SECONDS;
L_HintSearch L_hint_search = solve_level_from_state;

// Per level: answers by resting state, the state the hint is for, and
// whether the level rested at the end of the last frame.
static std::map<std::vector<std::uint8_t>, std::uint8_t> _L_hint_cache;
static std::vector<std::uint8_t> _L_hint_state;
static std::vector<std::uint8_t> _L_hint_now;
static bool _L_hint_rested = false;
static std::unique_ptr<HintJob> _L_hint_job;
static int _L_hint_searches = 0;

static std::uint8_t _L_hint_move_answer(char move) {
    return move == 'L' ? HINT_LEFT : move == 'R' ? HINT_RIGHT : HINT_ACTION;
}

static std::uint8_t _L_hint_answer_of(bool loaded, const SolveResult &r) {
    // A level the solver refuses lacks a player or an exit: it cannot be won.
    if (!loaded) return HINT_DEAD;
    if (r.solved && !r.solution.empty()) return _L_hint_move_answer(r.solution[0]);
    if (r.exhausted && !r.solved) return HINT_DEAD;
    if (r.cancelled) return HINT_NONE;
    return HINT_DEEP;
}

// Plays the route found from the searched state and notes each resting state
// on it with its next move, so that a player who follows the hints finds the
// next one waiting.
static void _L_hint_note_route(HintJob *job, const std::string &solution) {
    if (!solve_play_begin(job->raw.data(), job->raw.size())) return;
    solve_state_restore(job->state.data());
    std::vector<std::uint8_t> state(solve_state_size());
    for (std::size_t i = 0; i + 1 < solution.size(); i++) {
        if (job->cancel.load(std::memory_order_relaxed)) break;
        if (solve_play_move(solution[i]) != SOLVE_MOVE_REST) break;
        solve_state_encode(state.data());
        job->route.push_back(HintAnswer{state, _L_hint_move_answer(solution[i + 1])});
    }
    solve_play_end();
}

void L_hint_job_run(HintJob *job) {
    SolveLimits limits = job->limits;
    limits.cancel = &job->cancel;
    SolveResult result;
    const bool loaded = job->search(job->raw.data(), job->raw.size(), job->state, limits, &result);
    job->answer = _L_hint_answer_of(loaded, result);
    job->answered.store(true, std::memory_order_release);
    if (loaded && result.solved) _L_hint_note_route(job, result.solution);
    job->done.store(true, std::memory_order_release);
}

// The trace line of an answer, as the game's other trace lines go to
// standard output.
static void _L_hint_print(std::uint8_t answer) {
    static constexpr const char *names[] = {"", "", "L", "R", "A", "dead", "deep"};
    std::printf("hint: %s\n", names[answer]);
    std::fflush(stdout);
}

static void _L_hint_show(std::uint8_t answer) {
    L_hint_shown = answer;
    _L_hint_print(answer);
}

static void _L_hint_begin(void) {
    // A test play searches the level it plays, edits and all.
    auto job = std::make_unique<HintJob>();
    if (L_test_play != nullptr) {
        job->raw.assign(L_test_play->raw_data, L_test_play->raw_data + L_test_play->raw_len);
    } else {
        if (lp == nullptr || lp->current_level >= lp->level_count) return;
        const LevelpackEntry &entry = lp->entries[lp->current_level];
        job->raw.assign(entry.raw_data, entry.raw_data + entry.raw_len);
    }
    job->state = _L_hint_state;
    job->limits.max_states = L_hint_max_states;
    job->limits.max_seconds = L_hint_max_seconds;
    // One core for the search, the other for the frame loop.
    job->limits.threads = 1;
    job->search = L_hint_search;
    L_hint_job_launch(job.get());
    _L_hint_job = std::move(job);
    _L_hint_searches++;
}

// The search's answer is shown as soon as it is there, if its state is still
// the one asked about; once the worker is done, the answer and the route are
// kept. A search called off leaves nothing.
static void _L_hint_take_answer(void) {
    if (_L_hint_job == nullptr) return;
    L_hint_job_poll(_L_hint_job.get());
    if (!_L_hint_job->answered.load(std::memory_order_acquire)) return;
    HintJob &job = *_L_hint_job;
    if (job.answer != HINT_NONE && L_hint_shown == HINT_THINKING && job.state == _L_hint_state)
        _L_hint_show(job.answer);
    if (!job.done.load(std::memory_order_acquire)) return;
    L_hint_job_join(&job);
    for (const HintAnswer &a : job.route)
        _L_hint_cache[a.state] = a.answer;
    if (job.answer != HINT_NONE) _L_hint_cache[job.state] = job.answer;
    _L_hint_job.reset();
}

void L_hint_start(void) {
    L_hint_stop();
    _L_hint_searches = 0;
}

void L_hint_stop(void) {
    _L_hint_job.reset();
    _L_hint_cache.clear();
    _L_hint_state.clear();
    _L_hint_rested = false;
    L_hint_shown = HINT_NONE;
}

// The answer for the state asked about from the cache, else a search for it.
// While an earlier search still winds down (called off, or noting its route)
// the new one waits for it, thinking.
static void _L_hint_answer_or_search(void) {
    const auto kept = _L_hint_cache.find(_L_hint_state);
    if (kept != _L_hint_cache.end()) {
        _L_hint_show(kept->second);
        return;
    }
    L_hint_shown = HINT_THINKING;
    if (_L_hint_job == nullptr) _L_hint_begin();
}

void L_hint_ask(void) {
    if (!_L_hint_rested || l == nullptr || L_hint_shown != HINT_NONE) return;
    solve_state_capture(&_L_hint_state);
    _L_hint_answer_or_search();
}

// A search still looking is called off; one that has answered is left to
// note its route, which the player who follows the hint is about to need.
void L_hint_drop(void) {
    L_hint_shown = HINT_NONE;
    _L_hint_rested = false;
    if (_L_hint_job != nullptr && !_L_hint_job->answered.load(std::memory_order_acquire))
        _L_hint_job->cancel.store(true);
}

void L_hint_update(void) {
    _L_hint_take_answer();
    _L_hint_rested = !goal_reached && L_level_rests();
    if (L_hint_shown == HINT_NONE) return;
    if (!_L_hint_rested) {
        L_hint_drop();
        return;
    }
    solve_state_capture(&_L_hint_now);
    if (_L_hint_now != _L_hint_state) {
        L_hint_drop();
        return;
    }
    if (L_hint_shown == HINT_THINKING && _L_hint_job == nullptr) _L_hint_answer_or_search();
}

int L_hint_searches(void) { return _L_hint_searches; }

bool L_hint_busy(void) {
    return _L_hint_job != nullptr && !_L_hint_job->done.load(std::memory_order_acquire);
}
