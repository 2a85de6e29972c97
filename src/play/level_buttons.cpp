/*
 * Builds the level HUD's Reset and Quit buttons, turns their activations into LevelRequests flags,
 * and shows the quit question. L_buttons_check points a file-level pointer at the caller's
 * requests only while UX_check_buttons runs, so the activation callback can write to them. The
 * popup's first button changes the game status.
 */
#include "play/level_buttons.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "app/game.h"
#include "play/level_test_play.h"
#include "ui/ux_popup.h"

ButtonGroup *L_button_group = nullptr;

// Where the activation callback leaves its request during L_buttons_check.
static LevelRequests *_L_buttons_asked = nullptr;

struct _LButtonRow {
    const char *label;
    std::uint8_t id;
    std::uint8_t type;
    Vector2 position;
};

// Reset, then Quit one large button's width to its right.
static constexpr _LButtonRow _l_hud_buttons[] = {
    {"Reset", BUTTON_ID_RESET, BUTTON_LARGE, {0.0f, 0.0f}},
    {"Quit", BUTTON_ID_QUIT, BUTTON_LARGE, {216.0f, 0.0f}},
};

// Called by UX_button_groups_start with the root group's slot; its single child becomes the HUD
// group, and its buttons are filled from _l_hud_buttons in order.
static void _L_callback_button_groups_start(ButtonGroup **root_slot, std::size_t, std::size_t) {
    ButtonGroup *hud = &(*root_slot)->children[0];
    UX_set_button_group(hud, std::size(_l_hud_buttons), 0, GROUP_LEVEL_HUD, 0, L_HUD_BUTTONS_POS,
                        nullptr, nullptr);
    for (std::size_t i = 0; i < std::size(_l_hud_buttons); i++) {
        const _LButtonRow &row = _l_hud_buttons[i];
        UX_set_button(&hud->buttons[i], row.id, row.label, row.type, row.position);
    }
}

void L_buttons_start(void) {
    // Freeing first keeps a second start from overwriting a group that is still held.
    L_buttons_free();
    UX_button_groups_start(&L_button_group, 1, 0, _L_callback_button_groups_start);
}

void L_buttons_free(void) {
    if (L_button_group != nullptr) UX_button_groups_free(L_button_group);
    L_button_group = nullptr;
}

static void _L_callback_check_buttons(ButtonGroup *group, std::size_t button_index) {
    // Other groups are ignored, and so is any activation when no request pointer is set.
    if (group->kind != GROUP_LEVEL_HUD || _L_buttons_asked == nullptr) return;
    switch (group->buttons[button_index].id) {
    case BUTTON_ID_RESET:
        _L_buttons_asked->reset = true;
        break;
    case BUTTON_ID_QUIT:
        _L_buttons_asked->quit_question = true;
        break;
    default:
        break;
    }
}

void L_buttons_check(LevelRequests *asked) {
    if (L_button_group == nullptr) return;
    _L_buttons_asked = asked;
    UX_check_buttons(L_button_group, _L_callback_check_buttons);
    // Cleared so that an activation outside this call writes nowhere.
    _L_buttons_asked = nullptr;
}

// A test play returns to the editor it came from.
static void _L_quit_level(void) {
    game_status_new = L_test_play != nullptr ? GAME_STATUS_EDITOR : GAME_STATUS_MENU;
}

static void _L_callback_quit(std::uint8_t button_id, bool, const char *) {
    // Only the first popup button, labelled Exit, leaves the level; any other answer changes
    // nothing here.
    if (button_id == BUTTON_ID_POPUP_FIRST) _L_quit_level();
}

void L_buttons_ask_quit(void) {
    UX_popup_show("Are you sure you want to quit?", 2, "Exit", "No", false, nullptr,
                  _L_callback_quit);
}
