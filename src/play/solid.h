// Solids: the player, boxes and barrels. Gravity, horizontal steps, pushing,
// and the player's own decisions each frame.
#pragma once

#include <cstdint>

#include "data/level.h"

// The play state belongs to the thread that plays the level (see data/level.h).

extern thread_local std::int8_t gravity_dir; // +1 down, -1 up
extern thread_local bool gravity_switched;   // gravity flipped since the last pass over the solids
extern thread_local std::int8_t
    next_direction_requested;                // -1, 0 or +1: the direction held this frame
extern thread_local bool next_action_queued; // the action waits until the player can carry it out
extern thread_local bool keycard_in_inventory;
extern thread_local bool keycard_activated;

void solid_update(int index);
// Both outputs must be cleared by the caller.
void solid_check_player(bool *exit_reached, bool *switch_gravity);
bool solid_something_no_idle(void);
// True when two solids hold one cell, which the rules never allow; `a` and `b`
// (either may be null) then name the first such pair in array order.
bool solid_overlap(int *a = nullptr, int *b = nullptr);

bool _solid_check_move(int index, std::int8_t dir);
bool _solid_get_id(int row, int col, int skip, int *index);
void _solid_check_set_beams_gravity_dir(Solid *solid);

// Cells beyond the 15 x 20 grid are firm, so no rule ever reads or moves a
// solid outside it.
bool _solid_cell_is_firm(int row, int col, std::int8_t gravity, int skip);
