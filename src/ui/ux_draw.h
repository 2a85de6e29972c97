// Drawing of button trees and of the sound indicator.
#pragma once

#include <cstddef>

#include "ui/ux_buttons.h"

inline constexpr float UX_AUDIO_DISPLAY_SECONDS = 1.0f;
// A list row's tab, drawn at the row's place.
inline constexpr float UX_ROW_WIDTH = 309.0f;
inline constexpr float UX_ROW_HEIGHT = 120.0f;

extern float _UX_audio_draw_ttl;

// selected is compared with the value of editor level rows (the loaded level).
void UX_draw_button_group(const ButtonGroup *root, std::size_t selected);
void _UX_draw_button_group_rec(const ButtonGroup *group, std::size_t index, Vector2 origin,
                               std::size_t selected);
// Shows the sound indicator for one second from now.
void UX_audio_enable_display(void);
// Draws the indicator while it shows and counts its time down.
void UX_audio_draw(void);
