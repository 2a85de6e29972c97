// The level screen's entry points for the frame loop: entering a level of the
// current pack, one frame of it, and leaving it.
#pragma once

// Fails when there is no pack or the current level does not start.
bool L_enter(void);
void L_leave(void);
void L_update_level(void);
