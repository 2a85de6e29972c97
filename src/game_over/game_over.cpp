/*
 * Runs the game-over screen. GO_enter sums the pack's par values and picks a count-up step.
 * GO_update raises the shown total by that step on a timer; once the total is reached, it blinks
 * the prompt and waits for a key. GO_draw paints the background, five digit glyphs, the prompt and
 * the records line. GO_draw_init must cut the digit frames before GO_draw indexes them, and
 * GO_draw_end releases both pictures.
 */
#include "game_over/game_over.h"

#include <cstdio>

#include "app/game.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "data/vault_records.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"
#include "ui/ux_picture.h"
#include "ui/ux_popup.h"

Texture2D GO_background_game_over_texture = {};
Rectangle GO_background_game_over = {};
Texture2D GO_digits_texture = {};
Rectangle GO_digits[GO_DIGIT_GLYPHS] = {};
std::uint32_t GO_total_par = 0;
std::uint32_t GO_current_par_display = 0;
std::uint32_t GO_increment_par = 0;
float GO_par_interval_ttl = 0;
float GO_blink_ttl = GO_BLINK_SECONDS;
bool GO_blink_visible = true;
int GO_records = 0;

namespace {

constexpr int BACKGROUND_WIDTH = 512;
constexpr int BACKGROUND_HEIGHT = 272;
constexpr int DIGIT_WIDTH = 12;
constexpr int DIGIT_HEIGHT = 18;
constexpr int DIGITS_COUNT = 5;
// The total, five glyphs three times their size, 45 pixels apart.
constexpr float DIGITS_X = 732;
constexpr float DIGITS_Y = 456;
constexpr float DIGITS_STEP = 45;
constexpr float DIGIT_SCALE = 3;
constexpr Rectangle GO_WINDOW = {0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT};
constexpr const char *PROMPT = "Press any key";
constexpr Vector2 PROMPT_POSITION = {1023, 436};
constexpr float PROMPT_SIZE = 74;
constexpr Color PROMPT_COLOR = {0, 0, 126, 255};
// "RECORDS 12 / 60" with the vault record's seal before it.
constexpr Vector2 RECORDS_POSITION = {762, 600};
constexpr float RECORDS_SIZE = 31;
constexpr Rectangle RECORDS_MARK = {702, 591, 48, 48};

constexpr UX_Picture GO_PICTURES[] = {
    {&GO_background_game_over_texture, "assets/back_game_over.png", BACKGROUND_WIDTH,
     BACKGROUND_HEIGHT},
    {&GO_digits_texture, "assets/digits.png", DIGIT_WIDTH *GO_DIGIT_GLYPHS, DIGIT_HEIGHT},
};

} // namespace

bool GO_enter(void) {
    // Without a loaded pack there is nothing to total, and the screen is not entered.
    if (lp == nullptr) return false;
    GO_blink_ttl = GO_BLINK_SECONDS;
    GO_blink_visible = true;
    GO_current_par_display = 0;
    GO_increment_par = 0;
    GO_total_par = 0;
    for (int i = 0; i < lp->level_count; i++)
        GO_total_par += lp->entries[i].par;
    GO_records = VR_count_at_record(lp);
    // The smallest step that keeps the count-up to about five seconds
    // without stepping faster than the minimum interval.
    do {
        // Worked for a total of 301: steps of 1, 2 and 3 give intervals of about 0.017, 0.033 and
        // 0.0498 seconds, all under 0.05, so the loop stops at 4 with about 0.066. With a total of
        // zero the step stays 1 and the float division by zero gives infinity, which ends the
        // loop; GO_update then skips the count-up.
        GO_increment_par++;
        GO_par_interval_ttl = GO_COUNT_SECONDS / (static_cast<float>(GO_total_par) /
                                                  static_cast<float>(GO_increment_par));
    } while (GO_par_interval_ttl < GO_MIN_STEP_SECONDS && GO_increment_par < GO_total_par);
    return true;
}

bool GO_draw_init(void) {
    if (!UX_load_pictures(GO_PICTURES)) return false;
    GO_background_game_over = Rectangle{0, 0, BACKGROUND_WIDTH, BACKGROUND_HEIGHT};
    // Cuts the digit strip into GO_DIGIT_GLYPHS frames of 12 by 18 pixels side by side; glyph 3,
    // for instance, starts at x 36.
    for (int i = 0; i < GO_DIGIT_GLYPHS; i++)
        GO_digits[i] = Rectangle{static_cast<float>(DIGIT_WIDTH * i), 0, DIGIT_WIDTH, DIGIT_HEIGHT};
    return true;
}

void GO_leave(void) {}

void GO_draw_end(void) { UX_unload_pictures(GO_PICTURES); }

void GO_update(void) {
    if (GO_current_par_display < GO_total_par) {
        GO_par_interval_ttl -= delta;
        // The quotient in the reset below is at least 1, because this branch runs only with a
        // non-zero total and the step never grows past it.
        if (GO_par_interval_ttl <= 0) {
            // Whole-number division on purpose: once the quotient passes five
            // the interval is 0 and the count steps once a frame.
            GO_par_interval_ttl = static_cast<float>(static_cast<std::uint32_t>(GO_COUNT_SECONDS) /
                                                     (GO_total_par / GO_increment_par));
            GO_current_par_display += GO_increment_par;
        }
        return;
    }
    // Keyboard only: a key pressed during the count-up was never read.
    if (GetKeyPressed() != 0) game_status_new = GAME_STATUS_MENU;
    // Sets back a last step that went past the total, such as 304 for a total of 301 counted in
    // steps of 4.
    GO_current_par_display = GO_total_par;
    GO_blink_ttl -= delta;
    if (GO_blink_ttl <= 0) {
        // Each 0.5-second half period flips the prompt, so it shows for half a second and hides
        // for half a second.
        GO_blink_ttl = GO_BLINK_SECONDS;
        GO_blink_visible = !GO_blink_visible;
    }
}

static void _GO_draw_records(void) {
    // The seal is drawn only when its frame is loaded; the count text is drawn either way.
    if (UX_marks_frames[UX_MARK_RECORD] != nullptr)
        DrawTexturePro(UX_marks_texture, *UX_marks_frames[UX_MARK_RECORD], RECORDS_MARK,
                       Vector2{0, 0}, 0, WHITE);
    char text[40];
    std::snprintf(text, sizeof text, "RECORDS %d / %d", GO_records,
                  lp != nullptr ? static_cast<int>(lp->level_count) : 0);
    DrawTextEx(font2, text, RECORDS_POSITION, RECORDS_SIZE, 0, INTERFACE_GREEN);
}

void GO_draw(void) {
    BeginDrawing();
    DrawTexturePro(GO_background_game_over_texture, GO_background_game_over, GO_WINDOW,
                   Vector2{0, 0}, 0, WHITE);
    // Five slots are filled from the shown count, capped by GO_DISPLAY_MAX, and each slot's value
    // is used as an index into GO_digits.
    std::uint8_t digits[DIGITS_COUNT] = {};
    U_set_par_to_array(digits, GO_current_par_display, GO_DISPLAY_MAX);
    for (int i = 0; i < DIGITS_COUNT; i++) {
        Rectangle dest = {DIGITS_X + DIGITS_STEP * i, DIGITS_Y, DIGIT_WIDTH * DIGIT_SCALE,
                          DIGIT_HEIGHT * DIGIT_SCALE};
        DrawTexturePro(GO_digits_texture, GO_digits[digits[i]], dest, Vector2{0, 0}, 0, WHITE);
    }
    // The prompt appears only after the count-up has ended, and then only during the visible half
    // of each blink.
    if (GO_current_par_display >= GO_total_par && GO_blink_visible)
        DrawTextEx(font2, PROMPT, PROMPT_POSITION, PROMPT_SIZE, 0, PROMPT_COLOR);
    _GO_draw_records();
    UX_popup_draw();
    UX_audio_draw();
    EndDrawing();
}
