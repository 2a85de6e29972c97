#include "app/game.h"

// Every screen the game is built with registers here. A state left out has
// no screen yet: entering it fails, and for the menu the game stops at the
// fatal screen.
void game_register_screens() {}
