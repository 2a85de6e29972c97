// The maker's intro shown once before the menu.
#pragma once

// Runs its own frames until the intro is over; needs font2 (UX_init before).
void intro_play();

// The same intro a frame at a time, for a frame loop the browser drives:
// intro_begin (false: no intro to show), intro_frame until it answers false,
// then intro_end.
bool intro_begin();
bool intro_frame();
void intro_end();
