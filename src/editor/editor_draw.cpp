// Drawing of the editor: its own sprite frames (one picture per thing, no
// animation), the layer not being edited faded, the cell under the cursor,
// the names, and the toolkit's buttons and popup on top.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor/editor_measures.h"
#include "platform/input.h"
#include "raylib.h"
#include "ui/ux_assets.h"
#include "ui/ux_buttons.h"
#include "ui/ux_draw.h"
#include "ui/ux_picture.h"
#include "ui/ux_popup.h"

// Filled by UX_load_pictures from LE_pictures in LE_draw_init; LE_MODE_LEVELS draws the second
// background, every other mode the first.
Texture2D LE_spr_texture;
Texture2D LE_back_texture;
Texture2D LE_back_2_texture;
// Each covers its whole texture as the source rectangle in LE_draw; made by _LE_make_frames, freed
// and nulled by _LE_free_frames.
Rectangle *LE_background = nullptr;
Rectangle *LE_background_2 = nullptr;

// Each is malloc'd from its LE_frame_rows entry and stays null if that allocation fails, so
// _LE_free_frames can release them after a partial setup.
Rectangle *LE_frame_player, *LE_frame_box, *LE_frame_no_goal_box, *LE_frame_goal;
Rectangle *LE_frame_floor_1, *LE_frame_floor_2, *LE_frame_floor_plate_full;
Rectangle *LE_frame_floor_keycard_full, *LE_frame_floor_up, *LE_frame_floor_down;
Rectangle *LE_frame_gswitch_down_off, *LE_frame_gswitch_down_other;
Rectangle *LE_frame_gswitch_up_off, *LE_frame_gswitch_up_other;
Rectangle *LE_frame_gbeam_down_emitter, *LE_frame_gbeam_down_beam;
Rectangle *LE_frame_gbeam_up_emitter, *LE_frame_gbeam_up_beam;
Rectangle *LE_frame_exit, *LE_frame_exit_top;
Rectangle *LE_frame_back_1, *LE_frame_back_2, *LE_frame_back_plate_empty_op;
Rectangle *LE_frame_switch_plate, *LE_frame_switch_plate_other;
Rectangle *LE_frame_back_keycard_empty_op, *LE_frame_keycard, *LE_frame_keycard_reader;

// Heap strings from UX_shorten_text_sized, swapped by _LE_replace and released with delete[]; a
// null one is not drawn.
char *LE_levelpack_name_display = nullptr;
char *LE_levelpack_author_display = nullptr;
char *LE_level_name_display = nullptr;

namespace {

// Each entry ties a texture to its file with a pair of numbers; for the sheet, 160 and 368 equal
// 10 and 23 cells of 16 pixels.
constexpr UX_Picture LE_pictures[] = {
    {&LE_spr_texture, "assets/sprites.png", 160, 368},
    {&LE_back_texture, "assets/back_editor.png", 512, 272},
    {&LE_back_2_texture, "assets/back_editor_2.png", 512, 272},
};

// The sprite sheet is 10 x 23 cells of 16 x 16 pixels.
constexpr int LE_SHEET_COLS = 10;
constexpr int LE_SHEET_ROWS = 23;
constexpr float LE_SPRITE_SIZE = 16.0f;

// Where one frame comes from: the frame pointer to fill and the sheet column and row of its cell.
struct LE_FrameRow {
    Rectangle **frame;
    int col;
    int row;
};

// Making and freeing walk this one list. On a 160 x 368 sheet each cell is 16 x 16, so
// {&LE_frame_floor_2, 1, 3} starts at x 16, y 48.
constexpr LE_FrameRow LE_frame_rows[] = {
    {&LE_frame_player, 0, 0},
    {&LE_frame_box, 0, 1},
    {&LE_frame_no_goal_box, 2, 1},
    {&LE_frame_goal, 0, 2},
    {&LE_frame_floor_1, 0, 3},
    {&LE_frame_floor_2, 1, 3},
    {&LE_frame_floor_plate_full, 2, 3},
    {&LE_frame_floor_keycard_full, 4, 3},
    {&LE_frame_floor_up, 6, 3},
    {&LE_frame_floor_down, 7, 3},
    {&LE_frame_gswitch_down_off, 0, 4},
    {&LE_frame_gswitch_down_other, 3, 4},
    {&LE_frame_gswitch_up_off, 0, 5},
    {&LE_frame_gswitch_up_other, 3, 5},
    {&LE_frame_gbeam_down_emitter, 0, 6},
    {&LE_frame_gbeam_down_beam, 0, 7},
    {&LE_frame_gbeam_up_emitter, 0, 8},
    {&LE_frame_gbeam_up_beam, 0, 9},
    {&LE_frame_exit, 0, 10},
    {&LE_frame_exit_top, 0, 13},
    {&LE_frame_back_1, 0, 16},
    {&LE_frame_back_2, 1, 16},
    {&LE_frame_back_plate_empty_op, 6, 17},
    {&LE_frame_switch_plate, 0, 18},
    {&LE_frame_switch_plate_other, 2, 18},
    {&LE_frame_back_keycard_empty_op, 6, 19},
    {&LE_frame_keycard, 0, 20},
    {&LE_frame_keycard_reader, 0, 22},
};

// The frame of each cell code. Codes the palettes never paint show the same
// gate in its other state, and anything else open background.
constexpr Rectangle **LE_cell_frames[] = {
    &LE_frame_back_1,                // 0
    &LE_frame_back_2,                // 1
    &LE_frame_floor_plate_full,      // 2: open plate gate, shown closed
    &LE_frame_back_plate_empty_op,   // 3
    &LE_frame_floor_keycard_full,    // 4: open keycard gate, shown closed
    &LE_frame_back_keycard_empty_op, // 5
    &LE_frame_back_1,                // 6 to 9: not used
    &LE_frame_back_1,
    &LE_frame_back_1,
    &LE_frame_back_1,
    &LE_frame_floor_1,               // 10
    &LE_frame_floor_2,               // 11
    &LE_frame_floor_plate_full,      // 12
    &LE_frame_back_plate_empty_op,   // 13: closed inverse plate gate, shown open
    &LE_frame_floor_keycard_full,    // 14
    &LE_frame_back_keycard_empty_op, // 15: closed inverse keycard gate, shown open
    &LE_frame_floor_up,              // 16
    &LE_frame_floor_down,            // 17
};

// LE_FADED keeps the colour but halves alpha to 128, marking the layer not being edited.
constexpr Color LE_CLEAR_COLOUR{190, 190, 190, 255};
constexpr Color LE_OPAQUE{255, 255, 255, 255};
constexpr Color LE_FADED{255, 255, 255, 128};
constexpr Color LE_CURSOR_COLOUR{254, 0, 0, 255};
// The cursor box starts 3 pixels up and left of the cell's corner and is 55 pixels square, with 4
// pixel lines.
constexpr float LE_CURSOR_MARGIN = 3.0f;
constexpr float LE_CURSOR_SIZE = 55.0f;
constexpr float LE_CURSOR_THICKNESS = 4.0f;
// Both backgrounds are stretched to the whole window, whatever their size.
constexpr Rectangle LE_SCREEN{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT};
// Painting cells needs a pointer that hovers and drags: opened by a finger,
// the editor says so on a plate over the grid's top.
constexpr const char *LE_MOUSE_ONLY_TEXT = "THE EDITOR NEEDS A MOUSE";
constexpr Rectangle LE_MOUSE_ONLY_PLATE{288, 60, 480, 54};
constexpr float LE_MOUSE_ONLY_SIZE = 31.0f;

constexpr float LE_NAME_SIZE = 31.0f;
// Names wider than 290 pixels at size 31 are cut; the three positions share x 1211 and step down
// the panel.
constexpr float LE_NAME_MAX_WIDTH = 290.0f;
constexpr Vector2 LE_PACK_NAME_POSITION{1211, 44};
constexpr Vector2 LE_PACK_AUTHOR_POSITION{1211, 97};
constexpr Vector2 LE_LEVEL_NAME_POSITION{1211, 149};

// The lowest y at which a neighbour below the grid is still drawn.
constexpr float LE_LAST_ROW_Y = 720.0f;

Rectangle *_LE_new_rect(Rectangle r) {
    Rectangle *rect = static_cast<Rectangle *>(std::malloc(sizeof(Rectangle)));
    if (rect) *rect = r;
    return rect;
}

// Takes the pointer by reference so the global itself becomes null; freeing null does nothing, so
// unmade or already freed frames are harmless.
void _LE_free_rect(Rectangle *&rect) {
    std::free(rect);
    rect = nullptr;
}

// Cell spacing comes from the loaded texture by integer division, while each frame is always 16 x
// 16. Allocation goes on after a failure so every pointer ends valid or null, and the caller frees
// them all on false.
bool _LE_make_frames() {
    const float cell_w = float(LE_spr_texture.width / LE_SHEET_COLS);
    const float cell_h = float(LE_spr_texture.height / LE_SHEET_ROWS);
    bool ok = true;
    for (const LE_FrameRow &row : LE_frame_rows) {
        *row.frame = _LE_new_rect(
            Rectangle{cell_w * row.col, cell_h * row.row, LE_SPRITE_SIZE, LE_SPRITE_SIZE});
        ok = ok && *row.frame;
    }
    LE_background =
        _LE_new_rect(Rectangle{0, 0, float(LE_back_texture.width), float(LE_back_texture.height)});
    LE_background_2 = _LE_new_rect(
        Rectangle{0, 0, float(LE_back_2_texture.width), float(LE_back_2_texture.height)});
    return ok && LE_background && LE_background_2;
}

void _LE_free_frames() {
    for (const LE_FrameRow &row : LE_frame_rows)
        _LE_free_rect(*row.frame);
    _LE_free_rect(LE_background);
    _LE_free_rect(LE_background_2);
}

// Deletes the old display first, so it must be null or an earlier shortened string; LE_draw_init
// nulls all three before its first call.
void _LE_replace(char *&display, const char *text) {
    delete[] display;
    display = UX_shorten_text_sized(text, LE_NAME_SIZE, LE_NAME_MAX_WIDTH);
}

// Scales a 16 pixel frame to a LEVEL_CELL_SIZE square at x, y; a negative source height makes
// DrawTexturePro draw it upside down.
void _LE_draw_sprite(const Rectangle *frame, float x, float y, Color tint, bool flipped = false) {
    Rectangle source = *frame;
    if (flipped) source.height = -source.height;
    DrawTexturePro(LE_spr_texture, source, Rectangle{x, y, LEVEL_CELL_SIZE, LEVEL_CELL_SIZE},
                   Vector2{0, 0}, 0.0f, tint);
}

// Only upper bounds of the derived row and column are tested; positions failing them are skipped
// by the object drawing.
bool _LE_on_grid(Vector2 p) {
    return L_position_row(p) <= LEVEL_ROWS - 1 && L_position_col(p) <= LEVEL_COLS - 1;
}

// Codes past the table fall back to open background: code 13 gives LE_frame_back_plate_empty_op,
// code 18 or 200 gives LE_frame_back_1.
const Rectangle *_LE_cell_frame(std::uint8_t code) {
    return code < std::size(LE_cell_frames) ? *LE_cell_frames[code] : LE_frame_back_1;
}

void _LE_draw_grid(Color tint) {
    for (int row = 0; row < LEVEL_ROWS; row++) {
        for (int col = 0; col < LEVEL_COLS; col++) {
            const Vector2 at = L_cell_to_position(row, col);
            _LE_draw_sprite(_LE_cell_frame(l->grid[row][col]), at.x, at.y, tint);
        }
    }
}

// A floor thing shows its mount in the cell below, a ceiling thing above.
void _LE_draw_mounted(const Rectangle *thing, const Rectangle *mount, Vector2 p, std::int8_t dir,
                      Color tint, bool flip_ceiling) {
    // Only dir -1 counts as ceiling; any other dir is drawn as floor. The flip covers both sprites
    // and happens only when flip_ceiling is set.
    const bool ceiling = dir == -1;
    const bool flipped = ceiling && flip_ceiling;
    _LE_draw_sprite(thing, p.x, p.y, tint, flipped);
    // The mount is skipped when its cell would start above y 0 or below LE_LAST_ROW_Y, so nothing
    // is drawn past the grid's edge.
    if (ceiling && p.y - LEVEL_CELL_SIZE >= 0)
        _LE_draw_sprite(mount, p.x, p.y - LEVEL_CELL_SIZE, tint, flipped);
    if (!ceiling && p.y + LEVEL_CELL_SIZE <= LE_LAST_ROW_Y)
        _LE_draw_sprite(mount, p.x, p.y + LEVEL_CELL_SIZE, tint, flipped);
}

// Later sprites cover earlier ones in the same cell: switches, goals, beams, plates, keycard,
// reader, exit, then solids.
void _LE_draw_objects(Color tint) {
    for (int i = 0; i < l->gravity_switches_count; i++) {
        const GravitySwitch &s = l->gravity_switches[i];
        if (!_LE_on_grid(s.position)) continue;
        if (s.dir == -1)
            _LE_draw_mounted(LE_frame_gswitch_up_off, LE_frame_gswitch_up_other, s.position, s.dir,
                             tint, false);
        else
            _LE_draw_mounted(LE_frame_gswitch_down_off, LE_frame_gswitch_down_other, s.position,
                             s.dir, tint, false);
    }
    for (int i = 0; i < l->goals_count; i++)
        if (_LE_on_grid(l->goals[i]))
            _LE_draw_sprite(LE_frame_goal, l->goals[i].x, l->goals[i].y, tint);
    for (int i = 0; i < l->gravity_beams_count; i++) {
        const GravityBeam &b = l->gravity_beams[i];
        if (!_LE_on_grid(b.position)) continue;
        // Only dir 1 takes the down frames; any other value is drawn as an up beam.
        const bool down = b.dir == 1;
        _LE_draw_sprite(down ? LE_frame_gbeam_down_emitter : LE_frame_gbeam_up_emitter,
                        b.position.x, b.position.y, tint);
        // A segment goes in each row whose lit flag is set, in the emitter's column, except the
        // emitter's own row, which already shows the emitter.
        const int own_row = L_position_row(b.position);
        for (int r = 0; r < LEVEL_ROWS; r++) {
            if (!b.lit[r] || r == own_row) continue;
            _LE_draw_sprite(down ? LE_frame_gbeam_down_beam : LE_frame_gbeam_up_beam, b.position.x,
                            L_cell_to_position(r, 0).y, tint);
        }
    }
    for (int i = 0; i < l->switch_plates_count; i++) {
        const SwitchPlate &p = l->switch_plates[i];
        // Plates use one pair of frames for both directions, so a ceiling plate and its mount are
        // drawn flipped.
        if (_LE_on_grid(p.position))
            _LE_draw_mounted(LE_frame_switch_plate, LE_frame_switch_plate_other, p.position, p.dir,
                             tint, true);
    }
    if (_LE_on_grid(l->keycard))
        _LE_draw_sprite(LE_frame_keycard, l->keycard.x, l->keycard.y, tint);
    if (_LE_on_grid(l->keycard_reader))
        _LE_draw_sprite(LE_frame_keycard_reader, l->keycard_reader.x, l->keycard_reader.y, tint);
    if (_LE_on_grid(l->exit)) {
        _LE_draw_sprite(LE_frame_exit, l->exit.x, l->exit.y, tint);
        _LE_draw_sprite(LE_frame_exit_top, l->exit.x, l->exit.y - LEVEL_CELL_SIZE, tint);
    }
    // Solids last: a player or box covers the goal, plate or beam it stands on.
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &s = l->solids[i];
        // A solid type other than player, box or barrel gets no frame and is not drawn.
        const Rectangle *frame = s.type == SOLID_PLAYER   ? LE_frame_player
                                 : s.type == SOLID_BOX    ? LE_frame_box
                                 : s.type == SOLID_BARREL ? LE_frame_no_goal_box
                                                          : nullptr;
        if (frame && _LE_on_grid(s.position))
            _LE_draw_sprite(frame, s.position.x, s.position.y, tint);
    }
}

// The layer being edited is opaque and the other faded; in LE_MODE_LEVELS both are faded.
void _LE_draw_regular() {
    _LE_draw_grid(LE_mode == LE_MODE_TILES ? LE_OPAQUE : LE_FADED);
    _LE_draw_objects(LE_mode == LE_MODE_OBJECTS ? LE_OPAQUE : LE_FADED);
}

} // namespace

void LE_set_display_names() {
    if (!lp || !l) return;
    _LE_replace(LE_levelpack_name_display, lp->name);
    _LE_replace(LE_levelpack_author_display, lp->author);
    _LE_replace(LE_level_name_display, l->name);
}

// Fails without a level or its pictures; when frames cannot be made, partial frames and pictures
// are released, so false leaves nothing loaded.
bool LE_draw_init() {
    if (!l) return false;
    if (!UX_load_pictures(LE_pictures)) return false;
    if (!_LE_make_frames()) {
        _LE_free_frames();
        UX_unload_pictures(LE_pictures);
        return false;
    }
    LE_levelpack_name_display = nullptr;
    LE_levelpack_author_display = nullptr;
    LE_level_name_display = nullptr;
    LE_set_display_names();
    return true;
}

void LE_draw_end() {
    UX_unload_pictures(LE_pictures);
    _LE_free_frames();
    for (char **name :
         {&LE_levelpack_name_display, &LE_levelpack_author_display, &LE_level_name_display}) {
        delete[] * name;
        *name = nullptr;
    }
}

// The text is centred on the plate: with a measured width of 400, x is 288 + (480 - 400) / 2 =
// 328.
static void _LE_draw_mouse_only() {
    DrawTexturePro(UX_message_plate_texture, *UX_message_plate, LE_MOUSE_ONLY_PLATE, Vector2{0, 0},
                   0.0f, LE_OPAQUE);
    const Vector2 size = MeasureTextEx(font2, LE_MOUSE_ONLY_TEXT, LE_MOUSE_ONLY_SIZE, 0);
    const Vector2 at{LE_MOUSE_ONLY_PLATE.x + (LE_MOUSE_ONLY_PLATE.width - size.x) / 2,
                     LE_MOUSE_ONLY_PLATE.y + (LE_MOUSE_ONLY_PLATE.height - size.y) / 2};
    DrawTextEx(font2, LE_MOUSE_ONLY_TEXT, at, LE_MOUSE_ONLY_SIZE, 0, INTERFACE_GREEN);
}

// Draws back to front: background, grid and objects, designer marks, cursor, names, verdict and
// designer outside the level list, buttons, touch plate, popup, audio.
void LE_draw() {
    if (!lp || !l) return;
    BeginDrawing();
    ClearBackground(LE_CLEAR_COLOUR);
    if (LE_mode == LE_MODE_LEVELS)
        DrawTexturePro(LE_back_2_texture, *LE_background_2, LE_SCREEN, Vector2{0, 0}, 0.0f,
                       LE_OPAQUE);
    else
        DrawTexturePro(LE_back_texture, *LE_background, LE_SCREEN, Vector2{0, 0}, 0.0f, LE_OPAQUE);
    _LE_draw_regular();
    _LE_draw_designer_marks();
    if (LE_mouse_on_grid) {
        const Vector2 cell = L_cell_to_position(LE_mouse_row, LE_mouse_col);
        DrawRectangleLinesEx(Rectangle{cell.x - LE_CURSOR_MARGIN, cell.y - LE_CURSOR_MARGIN,
                                       LE_CURSOR_SIZE, LE_CURSOR_SIZE},
                             LE_CURSOR_THICKNESS, LE_CURSOR_COLOUR);
    }
    for (auto [text, at] : {std::pair{LE_levelpack_name_display, LE_PACK_NAME_POSITION},
                            {LE_levelpack_author_display, LE_PACK_AUTHOR_POSITION},
                            {LE_level_name_display, LE_LEVEL_NAME_POSITION}})
        if (text) DrawTextEx(font2, text, at, LE_NAME_SIZE, 0, INTERFACE_GREEN);
    // The level list's picture has no message panel.
    if (LE_mode != LE_MODE_LEVELS) _LE_draw_verdict();
    if (LE_mode != LE_MODE_LEVELS && LE_designer_shown) _LE_draw_designer();
    UX_draw_button_group(LE_button_groups, LE_loaded_level_id);
    // After the buttons but before the popup, so the plate covers buttons yet never a popup.
    if (input_device == INPUT_DEVICE_TOUCH) _LE_draw_mouse_only();
    UX_popup_draw();
    UX_audio_draw();
    EndDrawing();
}
