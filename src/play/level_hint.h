// The hint: asked for while the level rests, the solver looks for the best
// next move from the resting state beside the frame loop (solve_job.h) while
// the level runs on. Answers are kept per level, by resting state.
#pragma once

#include <cstdint>

// What the level screen shows for the hint.
enum : std::uint8_t {
    HINT_NONE = 0,
    HINT_THINKING = 1, // a search for this resting state runs
    HINT_LEFT = 2,     // the best next move
    HINT_RIGHT = 3,
    HINT_ACTION = 4,
    HINT_DEAD = 5,        // the level cannot be won from here any more
    HINT_DEEP = 6,        // the search reached its limits
    HINT_UNAVAILABLE = 7, // no search could run (no thread, or no memory for it)
};

// The search's limits: far beyond the resting states any shipped level has
// (tens of thousands), so that only a level much larger than those is too
// deep to see; on one core a search of this size takes a few seconds.
inline constexpr std::uint64_t L_HINT_MAX_STATES = 1000000;
inline constexpr double L_HINT_MAX_SECONDS = 8.0;

extern std::uint8_t L_hint_shown;
// The limits the next search starts with; these values unless a test or tool
// changes them.
extern std::uint64_t L_hint_max_states;
extern double L_hint_max_seconds;
// A level started (the cache starts empty) and left (a running search is
// stopped and waited for, and everything kept is let go).
void L_hint_start(void);
void L_hint_stop(void);
// E pressed: ignored unless the level rested at the end of the last frame
// and no hint for this resting state is shown or thought about already.
void L_hint_ask(void);
// A move, undo or reset: the hint goes and a running search is called off.
void L_hint_drop(void);
// Once a frame after play: takes a finished search's answer, and lets the
// hint go when the level no longer rests in the state it was asked in.
void L_hint_update(void);
// Searches started since the level screen was entered (cached answers start none).
int L_hint_searches(void);
// A worker is still at work (searching, or noting the route it found); what
// it found is kept at the next frame after it has finished.
bool L_hint_busy(void);
