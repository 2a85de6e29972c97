// Solids: the player, boxes and barrels. Gravity, horizontal steps, pushing,
// and the player's own decisions each frame.
#pragma once

#include <cstdint>

#include "data/level.h"
#include "play/play_state.h"

// The play state belongs to the thread that plays the level (see data/level.h).

// -1, 0 or +1: the direction held this frame. The frame's input, set before
// each frame, so it is no part of the play state that frames compare.
extern thread_local constinit std::int8_t next_direction_requested;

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
