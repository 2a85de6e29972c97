// The play field: grid, exit, gravity switches, goals, beams, plates, the
// keycard and its reader, and the solids, with the small animation clocks of
// these things. A clock advances only while its thing is drawn.
#pragma once

#include <cstdint>

extern float L_anim_player_count;
extern std::uint8_t L_anim_player_current_frame;
extern float L_anim_goals_count;
extern std::uint8_t L_anim_goals_current_frame;
extern float L_anim_gswitch_on_count;
extern std::uint8_t L_anim_gswitch_on_current_frame;
extern float L_anim_gbeams_count;
extern std::uint8_t L_anim_gbeams_current_frame;
extern float L_anim_exit_top_on_count;
extern std::uint8_t L_anim_exit_top_on_current_frame;
extern float L_anim_keycard_count;
extern float L_anim_keycard_current_offset; // the bob's phase, 0 to 3
extern float L_anim_keycard_reader_on_count;
extern std::uint8_t L_anim_keycard_reader_on_current_frame;

// Clocks in steps per second.
inline constexpr float L_ANIM_PLAYER_IDLE_RATE = 5.0f;
inline constexpr float L_ANIM_PLAYER_MOVING_RATE = 10.0f;
inline constexpr float L_ANIM_GOALS_RATE = 1.0f;
inline constexpr float L_ANIM_GSWITCH_ON_RATE = 3.0f;
inline constexpr float L_ANIM_GBEAMS_RATE = 10.0f;
inline constexpr float L_ANIM_EXIT_TOP_ON_RATE = 5.0f;
inline constexpr float L_ANIM_KEYCARD_RATE = 4.0f;
inline constexpr float L_ANIM_KEYCARD_READER_ON_RATE = 10.0f;

void _L_anim_clocks_clear(void);
void _L_draw_regular(void);
