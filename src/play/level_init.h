// Starting a level of the current levelpack.
#pragma once

#include <cstdint>

// Loads entry `index` of lp into l and checks it (then resets the play state).
// Fails with l null when there is no pack, no such entry, or the level does not
// load or pass the check.
bool L_init_level(uint8_t index);
