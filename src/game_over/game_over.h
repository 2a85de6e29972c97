// The game-over screen: the pack's total of best move counts counted up from
// zero, then a blinking prompt; a key returns to the menu.
#pragma once

#include <cstdint>

#include "raylib.h"

inline constexpr int GO_DIGIT_GLYPHS = 11;

extern Texture2D GO_background_game_over_texture;
extern Rectangle GO_background_game_over;
extern Texture2D GO_digits_texture;
extern Rectangle GO_digits[GO_DIGIT_GLYPHS];
extern std::uint32_t GO_total_par;
extern std::uint32_t GO_current_par_display;
extern std::uint32_t GO_increment_par;
extern float GO_par_interval_ttl;
extern float GO_blink_ttl;
extern bool GO_blink_visible;
// Levels of the pack won at their vault record.
extern int GO_records;

// The count-up lasts about this long, in steps at least this far apart (seconds).
inline constexpr float GO_COUNT_SECONDS = 5.0f;
inline constexpr float GO_MIN_STEP_SECONDS = 0.05f;
// Half the prompt's blink period, in seconds.
inline constexpr float GO_BLINK_SECONDS = 0.5f;
// The total shows four digits at most.
inline constexpr std::uint32_t GO_DISPLAY_MAX = 9999;

bool GO_enter(void);
bool GO_draw_init(void);
void GO_leave(void);
void GO_draw_end(void);
void GO_update(void);
void GO_draw(void);
