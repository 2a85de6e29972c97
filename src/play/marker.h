// Switch plates and the keycard: the things that change the gates of a level.
#pragma once

extern thread_local bool switch_plate_pressed;
extern thread_local bool switch_plate_pressed_previous;
extern thread_local bool keycard_activated_previous;
// keycard_activated lives with the solids (play/solid.h): the player sets it.

void marker_init_level(void);
bool _marker_check_switch_plates_pressed(void);
// Returns whether the plates changed since the last call.
bool marker_update_switch_plates(void);
// True once per attempt: at the first call after the keycard was used at the reader.
bool marker_check_keycard_was_activated_now(void);
