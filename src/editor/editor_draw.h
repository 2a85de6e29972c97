// The editor's own pictures, sprite frames and the shortened names it shows,
// alive from LE_draw_init to LE_draw_end.
#pragma once

#include <cstddef>

#include "editor/editor_verdict.h"
#include "raylib.h"

extern Texture2D LE_spr_texture;
extern Texture2D LE_back_texture;
extern Texture2D LE_back_2_texture;
extern Rectangle *LE_background;
extern Rectangle *LE_background_2;

// One 16 x 16 frame of the sprite sheet per thing, and per cell code.
extern Rectangle *LE_frame_player, *LE_frame_box, *LE_frame_no_goal_box, *LE_frame_goal;
extern Rectangle *LE_frame_floor_1, *LE_frame_floor_2, *LE_frame_floor_plate_full;
extern Rectangle *LE_frame_floor_keycard_full, *LE_frame_floor_up, *LE_frame_floor_down;
extern Rectangle *LE_frame_gswitch_down_off, *LE_frame_gswitch_down_other;
extern Rectangle *LE_frame_gswitch_up_off, *LE_frame_gswitch_up_other;
extern Rectangle *LE_frame_gbeam_down_emitter, *LE_frame_gbeam_down_beam;
extern Rectangle *LE_frame_gbeam_up_emitter, *LE_frame_gbeam_up_beam;
extern Rectangle *LE_frame_exit, *LE_frame_exit_top;
extern Rectangle *LE_frame_back_1, *LE_frame_back_2, *LE_frame_back_plate_empty_op;
extern Rectangle *LE_frame_switch_plate, *LE_frame_switch_plate_other;
extern Rectangle *LE_frame_back_keycard_empty_op, *LE_frame_keycard, *LE_frame_keycard_reader;

// The pack's name and author and the level's name, cut to 290 pixels.
extern char *LE_levelpack_name_display;
extern char *LE_levelpack_author_display;
extern char *LE_level_name_display;

// The verdict on the open level in the message panel beside Test, Save and
// Exit: one line, or two when it is wider than the panel.
inline constexpr int LE_VERDICT_LINES = 2;
inline constexpr std::size_t LE_VERDICT_LINE_MAX = 32;
extern char LE_verdict_lines[LE_VERDICT_LINES][LE_VERDICT_LINE_MAX];
// Rewraps the panel's lines when the verdict changed.
void LE_set_verdict_display(LE_Verdict verdict);
// Shows a short note of the editor's own in the panel for a few seconds in
// place of the verdict (in capitals, at most two lines); null takes it away.
void LE_panel_note(const char *text);
void _LE_draw_verdict();
