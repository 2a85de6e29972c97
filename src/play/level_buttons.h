// The level screen's Reset and Quit buttons and its quit question.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ux_buttons.h"

extern ButtonGroup *L_button_group;

// Where the HUD's button group sits: its two large buttons end at the
// window's bottom-right corner.
inline constexpr Vector2 L_HUD_BUTTONS_POS{1104.0f, 744.0f};

// Builds L_button_group (null before); frees it (null after).
void _L_buttons_start(void);
void _L_buttons_free(void);

void _L_callback_button_groups_start(ButtonGroup **root_slot, std::size_t children_count,
                                     std::size_t buttons_count);
void _L_callback_check_buttons(ButtonGroup *group, std::size_t button_index);
void _L_show_popup_quit_level(void);
void _L_callback_quit(std::uint8_t button_id, bool has_input, const char *input);
void _L_quit_level(void);
