/*
 * Loads the level screen's pictures and cuts them into heap-allocated frame rectangles that the
 * level view draws with. Two tables drive the cutting: sprite runs give a row and a first column
 * in the 10 by 23 sprite atlas, and strips split a whole picture into equal cells. L_draw_init
 * builds both only after the pictures load, since every cell size is read from the loaded
 * textures. L_draw_end walks the same tables to delete each frame and null its pointer, and it
 * releases the shortened level name made at init.
 */
#include "level_view/level_assets.h"

#include <cstring>
#include <span>

#include "data/level.h"
#include "level_view/level_hint_draw.h"
#include "level_view/level_scene.h"
#include "play/master_animation.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"
#include "ui/ux_picture.h"

Texture2D L_spr_texture;
Texture2D L_background_texture;
Texture2D L_digits_texture;
Texture2D L_grav_texture;
Texture2D L_led_texture;
Texture2D L_end_level_splash_texture;
Texture2D L_hud_pad_texture;
Texture2D L_touch_texture;

Rectangle *L_background;
Rectangle *L_end_level_splash;
Rectangle *L_digits[L_DIGIT_FRAMES];
Rectangle *L_grav[L_GRAV_FRAMES];
Rectangle *L_led[L_LED_FRAMES];

Rectangle *L_frame_box;
Rectangle *L_frame_box_on_goal;
Rectangle *L_frame_box_non_goal;
Rectangle *L_frame_floor_1;
Rectangle *L_frame_floor_2;
Rectangle *L_frame_floor_plate_full;
Rectangle *L_frame_floor_plate_full_op;
Rectangle *L_frame_floor_keycard_full;
Rectangle *L_frame_floor_keycard_full_op;
Rectangle *L_frame_floor_up;
Rectangle *L_frame_floor_down;
Rectangle *L_frame_gswitch_down_off;
Rectangle *L_frame_gswitch_down_other;
Rectangle *L_frame_gswitch_up_off;
Rectangle *L_frame_gswitch_up_other;
Rectangle *L_frame_exit_off;
Rectangle *L_frame_exit_on;
Rectangle *L_frame_exit_top_off;
Rectangle *L_frame_back_1;
Rectangle *L_frame_back_2;
Rectangle *L_frame_back_plate_empty;
Rectangle *L_frame_back_plate_empty_op;
Rectangle *L_frame_back_keycard_empty;
Rectangle *L_frame_back_keycard_empty_op;
Rectangle *L_frame_switch_plate_off;
Rectangle *L_frame_switch_plate_on;
Rectangle *L_frame_switch_plate_mount;
Rectangle *L_frame_keycard;
Rectangle *L_frame_keycard_reader_off;

Rectangle *L_frame_player[L_PLAYER_FRAMES];
Rectangle *L_frame_goal[L_GOAL_FRAMES];
Rectangle *L_frame_gswitch_down_on[L_GSWITCH_ON_FRAMES];
Rectangle *L_frame_gswitch_up_on[L_GSWITCH_ON_FRAMES];
Rectangle *L_frame_beam_emitter_up[L_BEAM_FRAMES];
Rectangle *L_frame_beam_up[L_BEAM_FRAMES];
Rectangle *L_frame_beam_emitter_down[L_BEAM_FRAMES];
Rectangle *L_frame_beam_down[L_BEAM_FRAMES];
Rectangle *L_frame_exit_opening[L_EXIT_SEQUENCE_FRAMES];
Rectangle *L_frame_exit_top_on[L_EXIT_TOP_ON_FRAMES];
Rectangle *L_frame_exit_top_opening[L_EXIT_SEQUENCE_FRAMES];
Rectangle *L_frame_gate_plate[L_GATE_SEQUENCE_FRAMES];
Rectangle *L_frame_gate_plate_op[L_GATE_SEQUENCE_FRAMES];
Rectangle *L_frame_gate_keycard[L_GATE_SEQUENCE_FRAMES];
Rectangle *L_frame_gate_keycard_op[L_GATE_SEQUENCE_FRAMES];
Rectangle *L_frame_keycard_reader_on[L_READER_ON_FRAMES];

char *L_level_name_display;

// Each entry names the texture to fill, its file, and the pixel width and height the picture is
// expected to have.
static const UX_Picture _l_pictures[] = {
    {&L_spr_texture, "assets/sprites.png", 160, 368},
    {&L_background_texture, "assets/back_lvl.png", 512, 272},
    {&L_digits_texture, "assets/digits.png", 132, 18},
    {&L_grav_texture, "assets/grav.png", 288, 17},
    {&L_led_texture, "assets/led.png", 32, 8},
    {&L_end_level_splash_texture, "assets/end_level_splash.png", 320, 240},
    {&L_hud_pad_texture, "assets/hud_pad.png", 137, 18},
    {&L_touch_texture, "assets/touch_controls.png", 200, 38},
};

// The sprite atlas: 10 columns by 23 rows of 16-pixel cells.
static constexpr int SPRITE_ATLAS_COLS = 10;
static constexpr int SPRITE_ATLAS_ROWS = 23;
static constexpr float SPRITE_SIZE = 16.0f;

// Frames side by side in one row of the atlas, from a first column on.
struct _LSpriteRun {
    // A single sprite is a span of one over its pointer, while an array converts to a span over
    // the whole array, so a run's length is its array's frame count.
    std::span<Rectangle *> frames;
    int col;
    int row;
};

// Multi-frame runs continue rightward from their column. The down switch's two lit frames take
// columns 1 and 2 of row 4, leaving column 3 for its other state. Each gate's plain sequence takes
// columns 0 to 3, with its op sequence at 4 to 7.
static const _LSpriteRun _l_sprite_runs[] = {
    {L_frame_player, 0, 0},
    {{&L_frame_box, 1}, 0, 1},
    {{&L_frame_box_on_goal, 1}, 1, 1},
    {{&L_frame_box_non_goal, 1}, 2, 1},
    {L_frame_goal, 0, 2},
    {{&L_frame_floor_1, 1}, 0, 3},
    {{&L_frame_floor_2, 1}, 1, 3},
    {{&L_frame_floor_plate_full, 1}, 2, 3},
    {{&L_frame_floor_plate_full_op, 1}, 3, 3},
    {{&L_frame_floor_keycard_full, 1}, 4, 3},
    {{&L_frame_floor_keycard_full_op, 1}, 5, 3},
    {{&L_frame_floor_up, 1}, 6, 3},
    {{&L_frame_floor_down, 1}, 7, 3},
    {{&L_frame_gswitch_down_off, 1}, 0, 4},
    {L_frame_gswitch_down_on, 1, 4},
    {{&L_frame_gswitch_down_other, 1}, 3, 4},
    {{&L_frame_gswitch_up_off, 1}, 0, 5},
    {L_frame_gswitch_up_on, 1, 5},
    {{&L_frame_gswitch_up_other, 1}, 3, 5},
    {L_frame_beam_emitter_up, 0, 6},
    {L_frame_beam_up, 0, 7},
    {L_frame_beam_emitter_down, 0, 8},
    {L_frame_beam_down, 0, 9},
    {{&L_frame_exit_off, 1}, 0, 10},
    {{&L_frame_exit_on, 1}, 0, 11},
    {L_frame_exit_opening, 0, 12},
    {{&L_frame_exit_top_off, 1}, 0, 13},
    {L_frame_exit_top_on, 0, 14},
    {L_frame_exit_top_opening, 0, 15},
    {{&L_frame_back_1, 1}, 0, 16},
    {{&L_frame_back_2, 1}, 1, 16},
    {{&L_frame_back_plate_empty, 1}, 2, 16},
    {{&L_frame_back_plate_empty_op, 1}, 3, 16},
    {{&L_frame_back_keycard_empty, 1}, 4, 16},
    {{&L_frame_back_keycard_empty_op, 1}, 5, 16},
    {L_frame_gate_plate, 0, 17},
    {L_frame_gate_plate_op, 4, 17},
    {{&L_frame_switch_plate_off, 1}, 0, 18},
    {{&L_frame_switch_plate_on, 1}, 1, 18},
    {{&L_frame_switch_plate_mount, 1}, 2, 18},
    {L_frame_gate_keycard, 0, 19},
    {L_frame_gate_keycard_op, 4, 19},
    {{&L_frame_keycard, 1}, 0, 20},
    {{&L_frame_keycard_reader_off, 1}, 0, 21},
    {L_frame_keycard_reader_on, 0, 22},
};

// Equal cells side by side in one row of a strip.
struct _LStrip {
    const Texture2D *texture;
    std::span<Rectangle *> frames;
};

// Cell width is the picture's width divided by the frame count: 132 / 11 gives 12-pixel digits,
// 288 / 4 gives 72-pixel gravity frames, and 32 / 2 gives 16-pixel LEDs.
static const _LStrip _l_strips[] = {
    {&L_digits_texture, L_digits},
    {&L_grav_texture, L_grav},
    {&L_led_texture, L_led},
};

// Returns a new rectangle covering the whole texture; _L_free_all_frames deletes it with the other
// frames.
static Rectangle *_L_whole(const Texture2D &texture) {
    return new Rectangle{0.0f, 0.0f, static_cast<float>(texture.width),
                         static_cast<float>(texture.height)};
}

// Each pointer is nulled after it is deleted, so a second pass over the same frames deletes
// nothing.
static void _L_free_frames(std::span<Rectangle *> frames) {
    for (Rectangle *&frame : frames) {
        delete frame;
        frame = nullptr;
    }
}

static void _L_build_frames(void) {
    L_background = _L_whole(L_background_texture);
    L_end_level_splash = _L_whole(L_end_level_splash_texture);
    for (const _LStrip &strip : _l_strips) {
        // Integer division: when the width is not a multiple of the frame count, the leftover
        // pixels at the right edge belong to no cell.
        const float width =
            static_cast<float>(strip.texture->width / static_cast<int>(strip.frames.size()));
        const float height = static_cast<float>(strip.texture->height);
        for (size_t i = 0; i < strip.frames.size(); i++)
            strip.frames[i] = new Rectangle{static_cast<float>(i) * width, 0.0f, width, height};
    }
    // The cell size comes from the loaded atlas (160 / 10 and 368 / 23, giving 16 each), while
    // every frame is SPRITE_SIZE wide and high. The last reader frame, at column 9 of row 22,
    // starts at x 144, y 352.
    const int cell_w = L_spr_texture.width / SPRITE_ATLAS_COLS;
    const int cell_h = L_spr_texture.height / SPRITE_ATLAS_ROWS;
    for (const _LSpriteRun &run : _l_sprite_runs) {
        for (size_t i = 0; i < run.frames.size(); i++) {
            const int col = run.col + static_cast<int>(i);
            run.frames[i] =
                new Rectangle{static_cast<float>(col * cell_w),
                              static_cast<float>(run.row * cell_h), SPRITE_SIZE, SPRITE_SIZE};
        }
    }
}

static void _L_free_all_frames(void) {
    // Walks the same tables that _L_build_frames filled, so every pointer it created is deleted
    // exactly once.
    _L_free_frames({&L_background, 1});
    _L_free_frames({&L_end_level_splash, 1});
    for (const _LStrip &strip : _l_strips)
        _L_free_frames(strip.frames);
    for (const _LSpriteRun &run : _l_sprite_runs)
        _L_free_frames(run.frames);
}

// Forwards unchanged to the shared UI helper.
char *_L_shorten_text(const char *text, float font_size, float max_width) {
    return UX_shorten_text_sized(text, font_size, max_width);
}

bool L_draw_init(void) {
    if (l == nullptr) return false;
    // Pictures must load before frames are built, because the strip and atlas cell sizes are read
    // from the loaded textures.
    if (!UX_load_pictures(_l_pictures)) return false;
    L_draw_master_animation_clear();
    _L_build_frames();
    _L_anim_clocks_clear();
    // The hint's counter and frame restart along with the other animation state.
    L_anim_hint_count = 0.0f;
    L_anim_hint_current_frame = 0;
    // A level without a name gets an empty display name rather than passing null on.
    L_level_name_display = _L_shorten_text(l->name != nullptr ? l->name : "",
                                           L_LEVEL_NAME_FONT_SIZE, L_LEVEL_NAME_MAX_WIDTH);
    return true;
}

void L_draw_end(void) {
    UX_unload_pictures(_l_pictures);
    _L_free_all_frames();
    // Released with delete[] and then nulled, so the pointer is null again while nothing is
    // loaded.
    delete[] L_level_name_display;
    L_level_name_display = nullptr;
}
