// The designer panel: the analyser's figures on the open level, worked out
// beside the frame loop after each change while the panel is shown, and the
// marks they put on the grid (objects that change nothing, solids that fall
// before the first move, and on request the optimal route with its traps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/solve_job_messages.h"

enum : std::uint8_t {
    LE_MEASURES_THINKING = 0,    // the newest level's measuring has not ended
    LE_MEASURES_KNOWN = 1,       // the figures below are the open level's
    LE_MEASURES_TOO_DEEP = 2,    // the limits were reached first
    LE_MEASURES_UNPLAYABLE = 3,  // no player or no exit
    LE_MEASURES_UNAVAILABLE = 4, // the search could not run
};

extern bool LE_designer_shown; // D shows and hides the panel
extern bool LE_route_shown;    // P shows and hides the route while it is shown
extern std::uint8_t LE_measures_state;
extern SolveMeasureAnswer LE_measures; // when KNOWN
// The open level changed since it was last measured; it is measured again
// once the panel is shown and the mouse button is up.
extern bool LE_measures_stale;

// False while the figures are the open level's as it stands now.
bool LE_designer_marks_stale();

// Measuring stops with the editor's limits (as the verdict's).
void LE_measures_ask(const std::uint8_t *raw, std::size_t length);
// Takes in an answer when one has come; never waits.
void LE_measures_poll();
// Calls the measuring off and waits for it (leaving the editor).
void LE_measures_stop();
// D and P.
void _LE_designer_keys();

// What the grid shows of the figures, while the panel is shown and the
// figures are the open level's.
enum : std::uint8_t {
    LE_MARK_INERT = 0,    // an object whose removal changes nothing
    LE_MARK_SETTLING = 1, // a solid that falls before the first move
    LE_MARK_ROUTE = 2,    // the player's place in a state of the optimal route
    LE_MARK_TRAP = 3,     // ... where one move loses the level
};
struct LE_Mark {
    std::uint8_t kind;
    std::uint8_t row, col;
    bool operator==(const LE_Mark &) const = default;
};
std::vector<LE_Mark> LE_designer_marks();

// The panel's lines, label and value (the panel draws them in two columns).
struct LE_DesignerLine {
    char label[24];
    char value[16];
};
std::vector<LE_DesignerLine> LE_designer_lines();

void _LE_draw_designer();
void _LE_draw_designer_marks();
