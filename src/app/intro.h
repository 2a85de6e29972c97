// The maker's intro shown once before the menu.
#pragma once

// Runs its own frames until the intro is over; needs font2 (UX_init before).
void intro_play();
