/*
 * Maps this frame's nav and game actions onto LevelRequests: presses only ever set flags to true,
 * while direction is overwritten each frame from the held keys or stick.
 */
#include "play/level_input.h"

#include "platform/input.h"

void L_input_read(LevelRequests *asked) {
    if (input_is_pressed_nav(INPUT_NAV_BACK)) asked->quit_question = true;
    if (input_is_pressed_game(INPUT_GAME_RESET)) asked->reset = true;
    if (input_is_pressed_game(INPUT_GAME_UNDO)) asked->undo = true;
    if (input_is_pressed_game(INPUT_GAME_HINT)) asked->hint = true;
    if (input_is_pressed_game(INPUT_GAME_ACTION)) asked->action = true;
    if (input_is_down_game(INPUT_GAME_LEFT))
        asked->direction = -1;
    else if (input_is_down_game(INPUT_GAME_RIGHT))
        asked->direction = 1;
    else
        asked->direction = 0;
}
