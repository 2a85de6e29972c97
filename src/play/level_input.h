// The level screen's keys and gamepad buttons, read into requests.
#pragma once

#include "play/level_requests.h"

// Adds this frame's game actions to *asked; left wins when both directions are held.
void L_input_read(LevelRequests *asked);
