// The level screen's pictures and the frames cut from them, loaded when the
// screen is entered and freed when it is left. Sprites are 16 x 16 pixel art
// drawn into 48 x 48 cells.
#pragma once

#include <cstdint>

#include "raylib.h"

inline constexpr int L_DIGIT_FRAMES = 11;
inline constexpr int L_GRAV_FRAMES = 4;
inline constexpr int L_LED_FRAMES = 2;
inline constexpr int L_PLAYER_FRAMES = 3;
inline constexpr int L_GOAL_FRAMES = 2;
inline constexpr int L_GSWITCH_ON_FRAMES = 2;
inline constexpr int L_BEAM_FRAMES = 8;
inline constexpr int L_EXIT_SEQUENCE_FRAMES = 3;
inline constexpr int L_EXIT_TOP_ON_FRAMES = 2;
inline constexpr int L_GATE_SEQUENCE_FRAMES = 4;
inline constexpr int L_READER_ON_FRAMES = 10;

extern Texture2D L_spr_texture;
extern Texture2D L_background_texture;
extern Texture2D L_digits_texture;
extern Texture2D L_grav_texture;
extern Texture2D L_led_texture;
extern Texture2D L_end_level_splash_texture;
// The row of hints under the HUD with a gamepad's buttons, drawn whole.
extern Texture2D L_hud_pad_texture;
// The touch screen's controls, one cell each (L_TOUCH_* order).
extern Texture2D L_touch_texture;

// Whole pictures and strips.
extern Rectangle *L_background;
extern Rectangle *L_end_level_splash;
extern Rectangle *L_digits[L_DIGIT_FRAMES];
extern Rectangle *L_grav[L_GRAV_FRAMES];
extern Rectangle *L_led[L_LED_FRAMES];

// Single sprites.
extern Rectangle *L_frame_box;
extern Rectangle *L_frame_box_on_goal;
extern Rectangle *L_frame_box_non_goal;
extern Rectangle *L_frame_floor_1;
extern Rectangle *L_frame_floor_2;
extern Rectangle *L_frame_floor_plate_full;
extern Rectangle *L_frame_floor_plate_full_op;
extern Rectangle *L_frame_floor_keycard_full;
extern Rectangle *L_frame_floor_keycard_full_op;
extern Rectangle *L_frame_floor_up;
extern Rectangle *L_frame_floor_down;
extern Rectangle *L_frame_gswitch_down_off;
extern Rectangle *L_frame_gswitch_down_other;
extern Rectangle *L_frame_gswitch_up_off;
extern Rectangle *L_frame_gswitch_up_other;
extern Rectangle *L_frame_exit_off;
extern Rectangle *L_frame_exit_on;
extern Rectangle *L_frame_exit_top_off;
extern Rectangle *L_frame_back_1;
extern Rectangle *L_frame_back_2;
extern Rectangle *L_frame_back_plate_empty;
extern Rectangle *L_frame_back_plate_empty_op;
extern Rectangle *L_frame_back_keycard_empty;
extern Rectangle *L_frame_back_keycard_empty_op;
extern Rectangle *L_frame_switch_plate_off;
extern Rectangle *L_frame_switch_plate_on;
extern Rectangle *L_frame_switch_plate_mount;
extern Rectangle *L_frame_keycard;
extern Rectangle *L_frame_keycard_reader_off;

// Animation strips and gate sequences (col 0 closed ... last col open).
extern Rectangle *L_frame_player[L_PLAYER_FRAMES];
extern Rectangle *L_frame_goal[L_GOAL_FRAMES];
extern Rectangle *L_frame_gswitch_down_on[L_GSWITCH_ON_FRAMES];
extern Rectangle *L_frame_gswitch_up_on[L_GSWITCH_ON_FRAMES];
extern Rectangle *L_frame_beam_emitter_up[L_BEAM_FRAMES]; // beam dir +1
extern Rectangle *L_frame_beam_up[L_BEAM_FRAMES];
extern Rectangle *L_frame_beam_emitter_down[L_BEAM_FRAMES]; // beam dir -1
extern Rectangle *L_frame_beam_down[L_BEAM_FRAMES];
extern Rectangle *L_frame_exit_opening[L_EXIT_SEQUENCE_FRAMES];
extern Rectangle *L_frame_exit_top_on[L_EXIT_TOP_ON_FRAMES];
extern Rectangle *L_frame_exit_top_opening[L_EXIT_SEQUENCE_FRAMES];
extern Rectangle *L_frame_gate_plate[L_GATE_SEQUENCE_FRAMES];
extern Rectangle *L_frame_gate_plate_op[L_GATE_SEQUENCE_FRAMES];
extern Rectangle *L_frame_gate_keycard[L_GATE_SEQUENCE_FRAMES];
extern Rectangle *L_frame_gate_keycard_op[L_GATE_SEQUENCE_FRAMES];
extern Rectangle *L_frame_keycard_reader_on[L_READER_ON_FRAMES];

// The level's name cut to the HUD's width; owned, null while not loaded.
extern char *L_level_name_display;
inline constexpr float L_LEVEL_NAME_FONT_SIZE = 31.0f;
inline constexpr float L_LEVEL_NAME_MAX_WIDTH = 257.0f;

// Fails with nothing loaded when there is no level or a picture is missing
// or of another size. On success the master animation and every animation
// clock start from zero.
bool L_draw_init(void);
void L_draw_end(void);

// A copy of text cut from its end, finished with "...", until it measures
// at most max_width in font2 at the given size. Owned by the caller.
char *_L_shorten_text(const char *text, float font_size, float max_width);
