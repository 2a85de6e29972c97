// The hint over the play field: its mark just above the player's head, or
// its message on a readout over the grid.
#pragma once

#include <cstdint>

#include "raylib.h"

// The thinking mark's clock, in steps per second over its frames.
extern float L_anim_hint_count;
extern std::uint8_t L_anim_hint_current_frame;
inline constexpr float L_ANIM_HINT_THINKING_RATE = 8.0f;

// The message readout: centred over the grid, near its top, or near its
// bottom while the player is in the top rows it would cover.
inline constexpr float L_HINT_MESSAGE_WIDTH = 480.0f;
inline constexpr float L_HINT_MESSAGE_HEIGHT = 54.0f;
inline constexpr float L_HINT_MESSAGE_TOP_Y = 66.0f;
inline constexpr float L_HINT_MESSAGE_BOTTOM_Y = 696.0f;
inline constexpr int L_HINT_MESSAGE_TOP_ROWS = 3; // player rows that move it down
inline constexpr float L_HINT_MESSAGE_TEXT_SIZE = 31.0f;

inline constexpr const char *L_HINT_DEAD_TEXT = "NO WAY OUT: UNDO (S) OR RESET (R)";
inline constexpr const char *L_HINT_DEAD_TEXT_PAD = "NO WAY OUT: UNDO (B) OR RESET (X)";
inline constexpr const char *L_HINT_DEEP_TEXT = "TOO DEEP TO SEE FROM HERE";
inline constexpr const char *L_HINT_UNAVAILABLE_TEXT = "HINT UNAVAILABLE";

// Where the readout stands for the player's row.
Rectangle L_hint_message_rect(int player_row);
// Where a mark stands for a player at `player` with its own gravity: the
// cell above its head, or below it when it hangs upside down.
Vector2 L_hint_mark_position(Vector2 player, std::int8_t gravity);
void _L_draw_hint(void);
