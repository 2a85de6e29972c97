// What the player asked of the level screen in one frame, from the keys and
// the HUD's buttons alike. The screen's update gathers them first and carries
// them out afterwards, in one place and in a fixed order.
#pragma once

#include <cstdint>

struct LevelRequests {
    bool quit_question; // Escape, Start or the Quit button
    bool reset;         // R, X or the Reset button
    bool undo;
    bool hint;
    bool action;           // queue the player's action
    std::int8_t direction; // -1, 0 or +1: the direction held
};
