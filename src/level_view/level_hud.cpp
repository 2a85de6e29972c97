/*
 * Draws the level screen's side panel and the level-complete overlay, reading play state (l,
 * L_play, the goal_reached_* values) without writing it. _L_draw_hud draws the level name, the
 * move counter, and the boxes still to place. It also draws the gravity pictures and LED chosen by
 * L_play.gravity_dir, the keycard while it is held, the gamepad key row, touch controls and the
 * button group. _L_draw_goal_reached draws the splash, a blinking verdict, the counting total and
 * the vault record. All numbers are drawn from one digit strip after U_set_par_to_array splits a
 * capped count into DIGIT_SLOTS slots.
 */
#include "level_view/level_hud.h"

#include <cstdint>
#include <cstdio>

#include "data/level.h"
#include "data/savegame.h"
#include "data/vault_records.h"
#include "level_view/level_assets.h"
#include "platform/input.h"
#include "play/level_buttons.h"
#include "play/level_play.h"
#include "play/level_test_play.h"
#include "play/level_touch.h"
#include "play/solid.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"

// Caps on shown counts: moves fit four digits, and the overlay total fills all five slots.
static constexpr std::uint32_t MOVES_SHOWN_MAX = 9999;
static constexpr std::uint32_t TOTAL_SHOWN_MAX = 99999;
static constexpr int DIGIT_SLOTS = 5;

static void _L_draw_digit(std::uint8_t digit, float x, float y) {
    // The digit value indexes L_digits directly, so callers pass single decimal digits only.
    DrawTexturePro(L_digits_texture, *L_digits[digit],
                   Rectangle{x, y, L_DIGIT_WIDTH, L_DIGIT_HEIGHT}, Vector2{0.0f, 0.0f}, 0.0f,
                   WHITE);
}

static void _L_draw_picture(const Texture2D &texture, const Rectangle *source, Rectangle dest) {
    DrawTexturePro(texture, *source, dest, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
}

static void _L_draw_moves(void) {
    std::uint8_t digits[DIGIT_SLOTS] = {};
    // With the cap at 9999, slots 1 to 4 are drawn at the four move x positions.
    U_set_par_to_array(digits, l->moves, MOVES_SHOWN_MAX);
    // The first slot of four-digit counts is always 0 and is not shown.
    for (int i = 0; i < 4; i++)
        _L_draw_digit(digits[i + 1], L_HUD_MOVES_X[i], L_HUD_MOVES_Y);
}

// Boxes still to place. Counts beyond the field's two digits show 99: the
// digit strip has no frame for a first digit above 9.
static void _L_draw_boxes_left(void) {
    // Example: 7 goal boxes with 2 on a goal leaves 5, drawn as digit 0 and then digit 5.
    unsigned left = static_cast<std::uint8_t>(l->goal_boxes_count - L_play.boxes_on_goal);
    if (left > L_HUD_BOXES_MAX) left = L_HUD_BOXES_MAX;
    _L_draw_digit(static_cast<std::uint8_t>(left / 10), L_HUD_BOXES_X[0], L_HUD_BOXES_Y);
    _L_draw_digit(static_cast<std::uint8_t>(left % 10), L_HUD_BOXES_X[1], L_HUD_BOXES_Y);
}

// Behind the touch controls the panel is dimmed, so they read as one console.
static constexpr Color TOUCH_PANEL_SHADE{0, 0, 0, 170};
// A control under a finger is drawn darker, as a key pressed in.
static constexpr Color TOUCH_HELD_TINT{150, 150, 160, 255};

static void _L_draw_touch_controls(void) {
    DrawRectangleRec(L_TOUCH_PANEL, TOUCH_PANEL_SHADE);
    // The touch texture is a strip of L_TOUCH_COUNT equal cells, one for each control in the order
    // of L_touch_areas; the integer division drops any leftover pixels.
    const float cell_w = static_cast<float>(L_touch_texture.width / L_TOUCH_COUNT);
    const float cell_h = static_cast<float>(L_touch_texture.height);
    for (int c = 0; c < L_TOUCH_COUNT; c++) {
        const Rectangle source{cell_w * static_cast<float>(c), 0.0f, cell_w, cell_h};
        // Each cell is stretched to its touch area and tinted while L_touch_held marks it as
        // pressed.
        DrawTexturePro(L_touch_texture, source, L_touch_areas[c], Vector2{0.0f, 0.0f}, 0.0f,
                       L_touch_held[c] ? TOUCH_HELD_TINT : WHITE);
    }
}

void _L_draw_hud(void) {
    DrawTextEx(font2, L_level_name_display, L_HUD_NAME_POS, L_LEVEL_NAME_FONT_SIZE, 0.0f,
               INTERFACE_GREEN);
    _L_draw_moves();
    _L_draw_boxes_left();
    // Any gravity but -1 shows the "down" set.
    const bool up = L_play.gravity_dir == -1;
    // The gravity frames swap with direction: up uses frames 2 (upper) and 1 (lower), down uses 3
    // and 0. The LED uses frame 0 for up and 1 for down.
    _L_draw_picture(L_grav_texture, L_grav[up ? 2 : 3], L_HUD_GRAV_UPPER);
    _L_draw_picture(L_grav_texture, L_grav[up ? 1 : 0], L_HUD_GRAV_LOWER);
    _L_draw_picture(L_led_texture, L_led[up ? 0 : 1], L_HUD_LED);
    if (L_play.keycard_in_inventory) _L_draw_picture(L_spr_texture, L_frame_keycard, L_HUD_KEYCARD);
    if (input_on_gamepad()) {
        // The pad row's source is its whole texture, stretched over the key-hint row.
        const Rectangle whole{0.0f, 0.0f, static_cast<float>(L_hud_pad_texture.width),
                              static_cast<float>(L_hud_pad_texture.height)};
        _L_draw_picture(L_hud_pad_texture, &whole, L_HUD_PAD_ROW);
    }
    if (input_device == INPUT_DEVICE_TOUCH) _L_draw_touch_controls();
    // The button group is drawn last, so it sits over the rest of the panel.
    if (L_button_group != nullptr) UX_draw_button_group(L_button_group, 0);
}

// A level without a record (an edited one) leaves the readout dark.
static void _L_draw_vault_record(void) {
    if (goal_reached_vault_record == 0) return;
    char text[32];
    // %03u pads to three digits, so a record of 19 reads VAULT RECORD 019. The 13-character prefix
    // plus at most ten digits and the terminator fits in 32 bytes.
    std::snprintf(text, sizeof text, "VAULT RECORD %03u",
                  static_cast<unsigned>(goal_reached_vault_record));
    DrawTextEx(font2, text, L_OVERLAY_RECORD_POS, L_OVERLAY_RECORD_SIZE, 0.0f, INTERFACE_GREEN);
    // The seal shows only when VR_at_record accepts the current move count against the record, and
    // only if the marks strip has that frame.
    if (VR_at_record(l->moves, goal_reached_vault_record) &&
        UX_marks_frames[UX_MARK_RECORD] != nullptr)
        _L_draw_picture(UX_marks_texture, UX_marks_frames[UX_MARK_RECORD], L_OVERLAY_RECORD_MARK);
}

void _L_draw_goal_reached(void) {
    _L_draw_picture(L_end_level_splash_texture, L_end_level_splash, L_OVERLAY_SPLASH);
    // The verdict waits for the count to finish, then blinks.
    if (goal_reached_par_display >= goal_reached_total_par_display && goal_reached_blink_visible) {
        // Test play takes the text ahead of a new record, but the colour still follows
        // goal_reached_new_record.
        const char *text = L_test_play != nullptr    ? "TEST PLAY"
                           : goal_reached_new_record ? "NEW RECORD!"
                                                     : "WELL PLAYED!";
        const Color color =
            goal_reached_new_record ? L_OVERLAY_NEW_RECORD_COLOR : L_OVERLAY_WELL_PLAYED_COLOR;
        DrawTextEx(font2, text, L_OVERLAY_VERDICT_POS, L_OVERLAY_VERDICT_SIZE, 0.0f, color);
    }
    std::uint8_t digits[DIGIT_SLOTS] = {};
    // The overlay total uses all five slots, capped at 99999, while goal_reached_par_display
    // counts up toward its target.
    U_set_par_to_array(digits, goal_reached_par_display, TOTAL_SHOWN_MAX);
    for (int i = 0; i < DIGIT_SLOTS; i++)
        _L_draw_digit(digits[i], L_OVERLAY_TOTAL_X[i], L_OVERLAY_TOTAL_Y);
    _L_draw_vault_record();
}
