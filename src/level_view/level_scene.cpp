/*
 * Draws the play field each frame in a fixed back-to-front order: grid, exit, gravity switches,
 * goals, beams, switch plates, keycard, reader, then solids on top. Each moving thing owns a
 * count/frame clock that is advanced from delta only when that thing is drawn;
 * _L_anim_clocks_clear resets all of them. Gate cells and the exit show strips from the master
 * animation. Whether a type runs is asked of _L_draw_master_animation_active_type, but the frame
 * index comes from L_play.master_animation. When no animation runs, each thing shows its settled
 * frame, chosen from L_play's flags.
 */
#include "level_view/level_scene.h"

#include <cmath>

#include "app/game.h"
#include "data/level.h"
#include "level_view/level_assets.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"

float L_anim_player_count;
std::uint8_t L_anim_player_current_frame;
float L_anim_goals_count;
std::uint8_t L_anim_goals_current_frame;
float L_anim_gswitch_on_count;
std::uint8_t L_anim_gswitch_on_current_frame;
float L_anim_gbeams_count;
std::uint8_t L_anim_gbeams_current_frame;
float L_anim_exit_top_on_count;
std::uint8_t L_anim_exit_top_on_current_frame;
float L_anim_keycard_count;
float L_anim_keycard_current_offset;
float L_anim_keycard_reader_on_count;
std::uint8_t L_anim_keycard_reader_on_current_frame;

static constexpr float SPRITE_DRAWN =
    LEVEL_CELL_SIZE_F; // a 16-pixel sprite drawn three times its size
// The lowest row's y: a thing below it would stand in the margin under the grid.
static constexpr float LAST_ROW_Y =
    static_cast<float>((LEVEL_ROWS - 1) * LEVEL_CELL_SIZE + LEVEL_ORIGIN);
// The keycard bob has four phases, 0 to 3, passed to sin as radians. With 3 pixels of bob, the
// card sits 0, about 2.5, about 2.7 and about 0.4 pixels lower.
static constexpr int KEYCARD_PHASES = 4;
static constexpr float KEYCARD_BOB_PIXELS = 3.0f;

// Resets every scene clock to frame 0 and an empty count; the hint clock is not touched here.
void _L_anim_clocks_clear(void) {
    L_anim_player_count = 0.0f;
    L_anim_player_current_frame = 0;
    L_anim_goals_count = 0.0f;
    L_anim_goals_current_frame = 0;
    L_anim_gswitch_on_count = 0.0f;
    L_anim_gswitch_on_current_frame = 0;
    L_anim_gbeams_count = 0.0f;
    L_anim_gbeams_current_frame = 0;
    L_anim_exit_top_on_count = 0.0f;
    L_anim_exit_top_on_current_frame = 0;
    L_anim_keycard_count = 0.0f;
    L_anim_keycard_current_offset = 0.0f;
    L_anim_keycard_reader_on_count = 0.0f;
    L_anim_keycard_reader_on_current_frame = 0;
}

// One tick of a clock: the frame steps on each time the count reaches 1.
static void _L_anim_advance(float *count, std::uint8_t *frame, float rate, int frames) {
    *count += rate * delta;
    // At most one frame steps per call, however large delta is, and the overshoot is dropped.
    // Example: rate 10 with delta 0.05 adds 0.5 per call, so the frame steps every second call.
    if (*count < 1.0f) return;
    *count = 0.0f;
    *frame = static_cast<std::uint8_t>((*frame + 1) % frames);
}

static void _L_sprite(const Rectangle *source, Vector2 at) {
    // Every sprite is drawn one cell in size from its source frame, with no rotation or tint.
    DrawTexturePro(L_spr_texture, *source, Rectangle{at.x, at.y, SPRITE_DRAWN, SPRITE_DRAWN},
                   Vector2{0.0f, 0.0f}, 0.0f, WHITE);
}

// The same sprite mirrored (flip_x) or upside down (flip_y): a negative source size.
static void _L_sprite_flipped(const Rectangle *source, Vector2 at, bool flip_x, bool flip_y) {
    Rectangle s = *source;
    // DrawTexturePro mirrors the source when its width or height is negative; the destination cell
    // stays the same.
    if (flip_x) s.width = -s.width;
    if (flip_y) s.height = -s.height;
    _L_sprite(&s, at);
}

static bool _L_placed(Vector2 p) {
    // A position counts as placed only if it is at or past the grid origin on both axes and its
    // row and column are inside the grid; drawers skip unplaced things.
    const int row = L_position_row(p);
    const int col = L_position_col(p);
    return p.x >= LEVEL_ORIGIN && p.y >= LEVEL_ORIGIN && row < LEVEL_ROWS && col < LEVEL_COLS;
}

// Master-animation frames: things that open count from the start, things
// that close from the end.
static int _L_from_start(void) {
    // Example: a 4-frame animation with 3 frames left gives 1 counted from the start and 2 counted
    // from the end.
    return L_play.master_animation.frames - L_play.master_animation.frames_left;
}
static int _L_from_end(void) { return L_play.master_animation.frames_left - 1; }

// The frame of a gate cell while its master animation runs, or null.
static const Rectangle *_L_gate_animated(std::uint8_t code) {
    // Empty back cells play the strip forward and full floor cells play it backward. Each gate
    // kind follows only its own animation type.
    const bool plates = _L_draw_master_animation_active_type(MASTER_ANIMATION_SWITCH_PLATE);
    const bool keycard = _L_draw_master_animation_active_type(MASTER_ANIMATION_KEYCARD);
    switch (code) {
    case CELL_BACK_PLATE_EMPTY:
        return plates ? L_frame_gate_plate[_L_from_start()] : nullptr;
    case CELL_BACK_PLATE_EMPTY_OP:
        return plates ? L_frame_gate_plate_op[_L_from_start()] : nullptr;
    case CELL_BACK_KEYCARD_EMPTY:
        return keycard ? L_frame_gate_keycard[_L_from_start()] : nullptr;
    case CELL_BACK_KEYCARD_EMPTY_OP:
        return keycard ? L_frame_gate_keycard_op[_L_from_start()] : nullptr;
    case CELL_FLOOR_PLATE_FULL:
        return plates ? L_frame_gate_plate[_L_from_end()] : nullptr;
    case CELL_FLOOR_PLATE_FULL_OP:
        return plates ? L_frame_gate_plate_op[_L_from_end()] : nullptr;
    case CELL_FLOOR_KEYCARD_FULL:
        return keycard ? L_frame_gate_keycard[_L_from_end()] : nullptr;
    case CELL_FLOOR_KEYCARD_FULL_OP:
        return keycard ? L_frame_gate_keycard_op[_L_from_end()] : nullptr;
    default:
        return nullptr;
    }
}

static const Rectangle *_L_cell_frame(std::uint8_t code) {
    // An animated gate frame wins over the cell's settled frame; codes with no frame leave the
    // cell undrawn.
    if (const Rectangle *animated = _L_gate_animated(code)) return animated;
    switch (code) {
    case CELL_BACK_1:
        return L_frame_back_1;
    case CELL_BACK_2:
        return L_frame_back_2;
    case CELL_BACK_PLATE_EMPTY:
        return L_frame_back_plate_empty;
    case CELL_BACK_PLATE_EMPTY_OP:
        return L_frame_back_plate_empty_op;
    case CELL_BACK_KEYCARD_EMPTY:
        return L_frame_back_keycard_empty;
    case CELL_BACK_KEYCARD_EMPTY_OP:
        return L_frame_back_keycard_empty_op;
    case CELL_FLOOR_1:
        return L_frame_floor_1;
    case CELL_FLOOR_2:
        return L_frame_floor_2;
    case CELL_FLOOR_PLATE_FULL:
        return L_frame_floor_plate_full;
    case CELL_FLOOR_PLATE_FULL_OP:
        return L_frame_floor_plate_full_op;
    case CELL_FLOOR_KEYCARD_FULL:
        return L_frame_floor_keycard_full;
    case CELL_FLOOR_KEYCARD_FULL_OP:
        return L_frame_floor_keycard_full_op;
    case CELL_FLOOR_UP:
        return L_frame_floor_up;
    case CELL_FLOOR_DOWN:
        return L_frame_floor_down;
    default:
        return nullptr;
    }
}

static void _L_draw_grid(void) {
    for (int row = 0; row < LEVEL_ROWS; row++) {
        for (int col = 0; col < LEVEL_COLS; col++) {
            // Rows are the outer loop and columns the inner loop; each cell code is mapped to a
            // frame by _L_cell_frame.
            const Rectangle *frame = _L_cell_frame(l->grid[row][col]);
            if (frame != nullptr) _L_sprite(frame, L_cell_to_position(row, col));
        }
    }
}

static void _L_draw_exit(void) {
    if (!_L_placed(l->exit)) return;
    const bool animated = _L_draw_master_animation_active_type(MASTER_ANIMATION_EXIT);
    const Vector2 at = l->exit;
    // The exit's top part is one cell above it and is drawn only while that cell's y is not above
    // the window's top.
    const Vector2 top{at.x, at.y - LEVEL_CELL_SIZE_F};
    // Before the goal is activated, the opening strip plays from its end; after activation, it
    // plays from its start. When settled, off shows still frames and on cycles the top on its own
    // clock.
    if (!L_play.goal_activated) {
        _L_sprite(animated ? L_frame_exit_opening[_L_from_end()] : L_frame_exit_off, at);
        if (top.y >= 0.0f)
            _L_sprite(animated ? L_frame_exit_top_opening[_L_from_end()] : L_frame_exit_top_off,
                      top);
        return;
    }
    _L_sprite(animated ? L_frame_exit_opening[_L_from_start()] : L_frame_exit_on, at);
    if (top.y < 0.0f) return;
    if (animated) {
        _L_sprite(L_frame_exit_top_opening[_L_from_start()], top);
        return;
    }
    // The top's clock runs only while the exit is on and no exit animation plays, so it resumes
    // where it stopped.
    _L_anim_advance(&L_anim_exit_top_on_count, &L_anim_exit_top_on_current_frame,
                    L_ANIM_EXIT_TOP_ON_RATE, L_EXIT_TOP_ON_FRAMES);
    _L_sprite(L_frame_exit_top_on[L_anim_exit_top_on_current_frame], top);
}

// A switch is lit while using it would turn gravity toward its own side.
static void _L_draw_gravity_switches(void) {
    // One clock drives every lit switch, so they blink in step; it advances even when no switch is
    // lit.
    _L_anim_advance(&L_anim_gswitch_on_count, &L_anim_gswitch_on_current_frame,
                    L_ANIM_GSWITCH_ON_RATE, L_GSWITCH_ON_FRAMES);
    for (int i = 0; i < l->gravity_switches_count; i++) {
        const GravitySwitch &s = l->gravity_switches[i];
        const Vector2 at = s.position;
        // A dir -1 switch is lit while gravity is 1, and its extra piece goes in the cell above.
        // Any other dir is lit while gravity is -1, with its extra piece in the cell below, up to
        // the last row.
        if (s.dir == -1) {
            _L_sprite(L_play.gravity_dir == 1
                          ? L_frame_gswitch_up_on[L_anim_gswitch_on_current_frame]
                          : L_frame_gswitch_up_off,
                      at);
            if (at.y - LEVEL_CELL_SIZE_F >= 0.0f)
                _L_sprite(L_frame_gswitch_up_other, {at.x, at.y - LEVEL_CELL_SIZE_F});
        } else {
            _L_sprite(L_play.gravity_dir == -1
                          ? L_frame_gswitch_down_on[L_anim_gswitch_on_current_frame]
                          : L_frame_gswitch_down_off,
                      at);
            if (at.y + LEVEL_CELL_SIZE_F <= LAST_ROW_Y)
                _L_sprite(L_frame_gswitch_down_other, {at.x, at.y + LEVEL_CELL_SIZE_F});
        }
    }
}

static void _L_draw_goals(void) {
    // All goals share one frame, stepping once a second.
    _L_anim_advance(&L_anim_goals_count, &L_anim_goals_current_frame, L_ANIM_GOALS_RATE,
                    L_GOAL_FRAMES);
    for (int i = 0; i < l->goals_count; i++)
        _L_sprite(L_frame_goal[L_anim_goals_current_frame], l->goals[i]);
}

static void _L_draw_beams(void) {
    _L_anim_advance(&L_anim_gbeams_count, &L_anim_gbeams_current_frame, L_ANIM_GBEAMS_RATE,
                    L_BEAM_FRAMES);
    const int frame = L_anim_gbeams_current_frame;
    for (int i = 0; i < l->gravity_beams_count; i++) {
        const GravityBeam &b = l->gravity_beams[i];
        const bool rising = b.dir == 1;
        _L_sprite(rising ? L_frame_beam_emitter_up[frame] : L_frame_beam_emitter_down[frame],
                  b.position);
        // Neighbouring beams run out of step.
        const int cell_frame = (frame + i) % L_BEAM_FRAMES;
        const int own_row = L_position_row(b.position);
        // b.lit holds one flag per row in the beam's column; the emitter's own row never gets a
        // beam cell.
        for (int r = 0; r < LEVEL_ROWS; r++) {
            if (r == own_row || !b.lit[r]) continue;
            const Vector2 at{b.position.x, static_cast<float>(r * LEVEL_CELL_SIZE + LEVEL_ORIGIN)};
            _L_sprite(rising ? L_frame_beam_up[cell_frame] : L_frame_beam_down[cell_frame], at);
        }
    }
}

// A floor plate stands on its mount below; a ceiling plate hangs upside down
// from its mount above.
static void _L_draw_switch_plates(void) {
    // All plates share play's single pressed state, so they show on or off together.
    const Rectangle *plate =
        L_play.switch_plate_pressed ? L_frame_switch_plate_on : L_frame_switch_plate_off;
    for (int i = 0; i < l->switch_plates_count; i++) {
        const SwitchPlate &p = l->switch_plates[i];
        const Vector2 at = p.position;
        // dir 1 is a floor plate with its mount in the cell below, up to the last row. Any other
        // dir draws the mount above and the plate flipped upside down.
        if (p.dir == 1) {
            if (at.y + LEVEL_CELL_SIZE_F <= LAST_ROW_Y)
                _L_sprite(L_frame_switch_plate_mount, {at.x, at.y + LEVEL_CELL_SIZE_F});
            _L_sprite(plate, at);
        } else {
            if (at.y - LEVEL_CELL_SIZE_F >= 0.0f)
                _L_sprite_flipped(L_frame_switch_plate_mount, {at.x, at.y - LEVEL_CELL_SIZE_F},
                                  false, true);
            _L_sprite_flipped(plate, at, false, true);
        }
    }
}

static void _L_draw_keycard(void) {
    // The card is drawn only while it is placed and not yet picked up. Its clock is advanced
    // inline because its phase is a float passed to sin, not a frame index.
    if (!_L_placed(l->keycard) || L_play.keycard_in_inventory) return;
    L_anim_keycard_count += L_ANIM_KEYCARD_RATE * delta;
    if (L_anim_keycard_count >= 1.0f) {
        L_anim_keycard_count = 0.0f;
        L_anim_keycard_current_offset += 1.0f;
        // The phase wraps from 3 back to 0.
        if (L_anim_keycard_current_offset >= KEYCARD_PHASES) L_anim_keycard_current_offset = 0.0f;
    }
    const Vector2 at = l->keycard;
    _L_sprite(L_frame_keycard,
              {at.x, at.y + KEYCARD_BOB_PIXELS * std::sin(L_anim_keycard_current_offset)});
}

static void _L_draw_keycard_reader(void) {
    if (!_L_placed(l->keycard_reader)) return;
    // Once the card has been used, the reader shows its still off frame and its on clock stops.
    if (L_play.keycard_activated) {
        _L_sprite(L_frame_keycard_reader_off, l->keycard_reader);
        return;
    }
    _L_anim_advance(&L_anim_keycard_reader_on_count, &L_anim_keycard_reader_on_current_frame,
                    L_ANIM_KEYCARD_READER_ON_RATE, L_READER_ON_FRAMES);
    _L_sprite(L_frame_keycard_reader_on[L_anim_keycard_reader_on_current_frame], l->keycard_reader);
}

static void _L_draw_player(const Solid &s) {
    // Idle uses frames 0 and 1 only, at 5 steps a second; moving cycles through all
    // L_PLAYER_FRAMES at 10.
    if (s.state == SOLID_STATE_IDLE) {
        // A frame left over from walking has no place in the idle strip.
        if (L_anim_player_current_frame > 1) L_anim_player_current_frame = 0;
        _L_anim_advance(&L_anim_player_count, &L_anim_player_current_frame, L_ANIM_PLAYER_IDLE_RATE,
                        2);
    } else {
        _L_anim_advance(&L_anim_player_count, &L_anim_player_current_frame,
                        L_ANIM_PLAYER_MOVING_RATE, L_PLAYER_FRAMES);
    }
    // Facing -1 mirrors the sprite, and gravity -1 turns it upside down.
    _L_sprite_flipped(L_frame_player[L_anim_player_current_frame], s.position, s.facing == -1,
                      s.gravity == -1);
}

static void _L_draw_solids(void) {
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &s = l->solids[i];
        // Barrels use the box's non-goal frame; boxes change frame while on a goal; other solid
        // types draw nothing here.
        switch (s.type) {
        case SOLID_BARREL:
            _L_sprite(L_frame_box_non_goal, s.position);
            break;
        case SOLID_BOX:
            _L_sprite(s.on_goal ? L_frame_box_on_goal : L_frame_box, s.position);
            break;
        case SOLID_PLAYER:
            _L_draw_player(s);
            break;
        default:
            break;
        }
    }
}

void _L_draw_regular(void) {
    // Without a level nothing is drawn, so every helper below can read l.
    if (l == nullptr) return;
    _L_draw_grid();
    _L_draw_exit();
    _L_draw_gravity_switches();
    _L_draw_goals();
    _L_draw_beams();
    _L_draw_switch_plates();
    _L_draw_keycard();
    _L_draw_keycard_reader();
    _L_draw_solids();
}
