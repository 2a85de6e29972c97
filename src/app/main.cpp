/*
 * Starts the program by running game_main, whose result becomes the exit status.
 */
#include "app/game.h"

int main() { return game_main(); }
