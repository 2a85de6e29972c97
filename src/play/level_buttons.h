// The level screen's Reset and Quit buttons and its quit question.
#pragma once

#include "play/level_requests.h"
#include "ui/ux_buttons.h"

extern ButtonGroup *L_button_group;

// Where the HUD's button group sits: its two large buttons end at the
// window's bottom-right corner.
inline constexpr Vector2 L_HUD_BUTTONS_POS{1104.0f, 744.0f};
// A focus point over no button of the level screen.
inline constexpr Vector2 L_HUD_NO_FOCUS{0.0f, 0.0f};

// Builds L_button_group (null before); frees it (null after).
void L_buttons_start(void);
void L_buttons_free(void);
// Runs the buttons for this frame; an activated one adds its request to *asked.
void L_buttons_check(LevelRequests *asked);
// Shows "Are you sure you want to quit?"; its "Exit" asks for the menu.
void L_buttons_ask_quit(void);
