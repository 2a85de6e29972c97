// Switch plates and the keycard: the things that change the gates of a level.
#pragma once

// Their flags are in the play state (play/play_state.h).
#include "play/play_state.h"

void marker_init_level(void);
bool _marker_check_switch_plates_pressed(void);
// Returns whether the plates changed since the last call.
bool marker_update_switch_plates(void);
// True once per attempt: at the first call after the keycard was used at the reader.
bool marker_check_keycard_was_activated_now(void);
