// Undo: the level as it stood at rest before each of the player's steps,
// pushes and actions, for the running attempt only.
#pragma once

#include <cstddef>

// The most states kept; the oldest is forgotten beyond it.
constexpr std::size_t L_UNDO_HISTORY_MAX = 1000;

// The level screen keeps a history from each start and restart of a level
// until it is left; the play frames of anything else (the solver) record none.
void L_undo_start(void);
void L_undo_stop(void);
// Right before the player's turn in a frame: notes the level as it stands,
// when it stands at rest.
void L_undo_before_player(void);
// Right after the player's turn: when the player began a step or acted, the
// state noted before it becomes the one an undo returns to.
void L_undo_after_player(bool switch_gravity);
// Puts the level back to the last kept state. Only at rest with no master
// animation running, and only with something to undo; true when it did.
bool L_undo(void);
// States kept.
std::size_t L_undo_count(void);
