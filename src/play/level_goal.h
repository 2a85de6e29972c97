// The end of a level: the result is recorded and saved, the pack total counts
// up on the level-complete overlay, and play moves on.
#pragma once

// The frame the player reached the open exit: records the result, saves the
// pack's progress and starts the count-up.
void L_goal_start(void);
// Every frame after that: the count-up, the blink, and the move to the next
// level or to the game-over screen.
void L_goal_update(void);
