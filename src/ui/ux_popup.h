// The one modal popup: a message with one or two large buttons and an
// optional one-line text field. While open it takes every input; it calls
// back whoever opened it once it has closed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/ux_buttons.h"

inline constexpr std::size_t UX_POPUP_TEXT_MAX = 500;
inline constexpr std::size_t UX_POPUP_INPUT_MAX = 42;
inline constexpr std::size_t UX_popup_button_group_len = 2;

// button id: BUTTON_ID_POPUP_FIRST or BUTTON_ID_POPUP_SECOND (also cancel);
// input is valid only during the call.
using UX_popup_close_callback = void (*)(std::uint8_t button_id, bool has_input, const char *input);

extern bool _UX_popup_enabled;
extern bool _UX_popup_close;
extern char _UX_popup_buffer[UX_POPUP_TEXT_MAX + 1];
extern bool _UX_popup_has_input;
extern char _UX_popup_buffer_input[UX_POPUP_INPUT_MAX + 1];
extern UX_popup_close_callback _UX_popup_close_callback;
extern std::uint8_t _UX_popup_last_button_pressed;
extern std::int32_t _UX_popup_cursor_index;
extern std::int32_t _UX_popup_cursor_max_index;
extern ButtonGroup *UX_popup_button_group;

// Builds the popup's buttons; once, after the interface assets are loaded.
void UX_popup_init(void);
// Releases the popup's buttons (shutdown).
void UX_popup_quit(void);
// Dropped while another popup is open.
void UX_popup_show(const char *text, std::uint8_t buttons_count, const char *first_label,
                   const char *second_label, bool has_input, const char *initial_input,
                   UX_popup_close_callback callback);
// True while a popup is open (also in the frame it closes): the screen then
// does nothing else this frame.
bool UX_popup_update(void);
void UX_popup_draw(void);
void _UX_callback_popup_check_buttons(ButtonGroup *group, std::size_t button_index);
