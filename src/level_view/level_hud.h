// The right-hand panel of the level screen, the gravity LED under the grid,
// the level-complete overlay, and the frame that puts them together.
#pragma once

#include "raylib.h"

// HUD positions (window pixels, top-left corners).
inline constexpr Vector2 L_HUD_NAME_POS{1208.0f, 54.0f};
inline constexpr float L_HUD_MOVES_X[4] = {1293.0f, 1338.0f, 1383.0f, 1428.0f};
inline constexpr float L_HUD_MOVES_Y = 165.0f;
inline constexpr float L_HUD_BOXES_X[2] = {1395.0f, 1440.0f};
inline constexpr float L_HUD_BOXES_Y = 597.0f;
inline constexpr Rectangle L_HUD_GRAV_UPPER{1257.0f, 300.0f, 216.0f, 51.0f};
inline constexpr Rectangle L_HUD_GRAV_LOWER{1257.0f, 414.0f, 216.0f, 51.0f};
inline constexpr Rectangle L_HUD_LED{984.0f, 792.0f, 48.0f, 24.0f};
inline constexpr Rectangle L_HUD_KEYCARD{1175.0f, 616.0f, 48.0f, 48.0f};
// The row of key hints over the buttons, covered by the pad's row while the
// player is on a gamepad.
inline constexpr Rectangle L_HUD_PAD_ROW{1104.0f, 675.0f, 411.0f, 54.0f};
inline constexpr float L_DIGIT_WIDTH = 36.0f;
inline constexpr float L_DIGIT_HEIGHT = 54.0f;

// Overlay positions.
inline constexpr Rectangle L_OVERLAY_SPLASH{48.0f, 48.0f, 960.0f, 720.0f};
inline constexpr Vector2 L_OVERLAY_VERDICT_POS{558.0f, 289.0f};
inline constexpr float L_OVERLAY_VERDICT_SIZE = 95.0f;
inline constexpr Color L_OVERLAY_NEW_RECORD_COLOR{254, 0, 0, 255};
inline constexpr Color L_OVERLAY_WELL_PLAYED_COLOR{0, 0, 126, 255};
inline constexpr float L_OVERLAY_TOTAL_X[5] = {281.0f, 326.0f, 371.0f, 416.0f, 461.0f};
inline constexpr float L_OVERLAY_TOTAL_Y = 303.0f;
// The level's vault record under the verdict, "VAULT RECORD 019", and its
// seal beside it when the count is at the record.
inline constexpr Vector2 L_OVERLAY_RECORD_POS{600.0f, 392.0f};
inline constexpr float L_OVERLAY_RECORD_SIZE = 31.0f;
inline constexpr Rectangle L_OVERLAY_RECORD_MARK{861.0f, 384.0f, 48.0f, 48.0f};

// The boxes field has two digits.
inline constexpr unsigned L_HUD_BOXES_MAX = 99;

void _L_draw_hud(void);
void _L_draw_goal_reached(void);
// One whole frame of the level screen; nothing while no level is loaded.
void L_draw(void);
