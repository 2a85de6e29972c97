// Cell states that follow the plates and the keycard, and the beams that the
// grid shapes. The editor walks the beams too.
#pragma once

// Moves every gate one step toward the state the plates and keycard ask for.
void _L_grid_update(void);
// Recomputes the lit rows of every beam; returns the number of beams.
int L_beams_update(void);
