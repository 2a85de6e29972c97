// The designer panel over the palettes, in the message panel's own scanlined
// screen, and its marks on the grid.
#include <algorithm>
#include <cstddef>

#include "data/level.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor/editor_measures.h"
#include "raylib.h"
#include "ui/ux_assets.h"

namespace {

// Where the palettes and their scroll bar are, window pixels: the panel's
// screen covers them all.
constexpr Rectangle LE_DESIGNER_SCREEN{1074, 312, 438, 384};
// The message panel's screen in the editor's picture: a black edge, then
// scanlines two picture rows apart.
constexpr Rectangle LE_SCANLINES_EDGE{360, 244, 60, 1};
constexpr Rectangle LE_SCANLINES{360, 245, 60, 18};
constexpr float LE_PICTURE_SCALE = 3.0f;

constexpr float LE_DESIGNER_TEXT_SIZE = 38.4f; // three window pixels a font pixel, as the verdict
constexpr float LE_DESIGNER_LEFT = 1089.0f;
constexpr float LE_DESIGNER_RIGHT = 1497.0f;
constexpr float LE_DESIGNER_TOP = 322.0f;
constexpr float LE_DESIGNER_STEP = 26.0f;
constexpr Color LE_DESIGNER_LABEL{6, 255, 4, 150};
constexpr const char *LE_DESIGNER_KEYS = "D HIDES   P ROUTE";

// The marks' colours, from the game's palette: amber for what changes
// nothing, magenta for what falls, the route faint, its traps red.
constexpr Color LE_MARK_COLOURS[] = {
    {255, 176, 32, 255}, // inert
    {222, 64, 222, 255}, // settling
    {6, 255, 4, 90},     // route
    {255, 48, 48, 255},  // trap
};
constexpr float LE_MARK_THICKNESS = 3.0f;
constexpr float LE_ROUTE_DOT = 12.0f;

// Small pictures drawn a picture pixel (three window pixels) at a time, rows
// top down, 'X' for a pixel.
constexpr const char *LE_CHEVRON[] = {"X...X", ".X.X.", "..X.."};
constexpr const char *LE_CROSS[] = {"X.X", ".X.", "X.X"};

template <std::size_t N>
void _LE_draw_pixels(float x, float y, const char *const (&rows)[N], Color c) {
    for (std::size_t r = 0; r < N; r++)
        for (std::size_t k = 0; rows[r][k] != '\0'; k++)
            if (rows[r][k] == 'X')
                DrawRectangleRec(Rectangle{x + k * LE_PICTURE_SCALE, y + r * LE_PICTURE_SCALE,
                                           LE_PICTURE_SCALE, LE_PICTURE_SCALE},
                                 c);
}

void _LE_draw_screen() {
    const Rectangle s = LE_DESIGNER_SCREEN;
    const float edge = LE_PICTURE_SCALE;
    DrawTexturePro(LE_back_texture, LE_SCANLINES_EDGE, Rectangle{s.x, s.y, s.width, edge},
                   Vector2{0, 0}, 0.0f, WHITE);
    const float band = LE_SCANLINES.height * LE_PICTURE_SCALE;
    for (float y = s.y + edge; y < s.y + s.height; y += band) {
        const float h = std::min(band, s.y + s.height - y);
        Rectangle from = LE_SCANLINES;
        from.height = h / LE_PICTURE_SCALE;
        DrawTexturePro(LE_back_texture, from, Rectangle{s.x, y, s.width, h}, Vector2{0, 0}, 0.0f,
                       WHITE);
    }
}

} // namespace

void _LE_draw_designer() {
    _LE_draw_screen();
    float y = LE_DESIGNER_TOP;
    for (const LE_DesignerLine &line : LE_designer_lines()) {
        DrawTextEx(font2, line.label, Vector2{LE_DESIGNER_LEFT, y}, LE_DESIGNER_TEXT_SIZE, 0,
                   line.value[0] != '\0' ? LE_DESIGNER_LABEL : INTERFACE_GREEN);
        const float w = MeasureTextEx(font2, line.value, LE_DESIGNER_TEXT_SIZE, 0).x;
        DrawTextEx(font2, line.value, Vector2{LE_DESIGNER_RIGHT - w, y}, LE_DESIGNER_TEXT_SIZE, 0,
                   INTERFACE_GREEN);
        y += LE_DESIGNER_STEP;
    }
    const float bottom = LE_DESIGNER_SCREEN.y + LE_DESIGNER_SCREEN.height - LE_DESIGNER_STEP - 6;
    DrawTextEx(font2, LE_DESIGNER_KEYS, Vector2{LE_DESIGNER_LEFT, bottom}, LE_DESIGNER_TEXT_SIZE, 0,
               LE_DESIGNER_LABEL);
}

void _LE_draw_designer_marks() {
    if (LE_mode == LE_MODE_LEVELS) return;
    for (const LE_Mark &m : LE_designer_marks()) {
        const Vector2 at = L_cell_to_position(m.row, m.col);
        const Color c = LE_MARK_COLOURS[m.kind];
        const float cell = LEVEL_CELL_SIZE_F;
        if (m.kind == LE_MARK_ROUTE) {
            const float o = (cell - LE_ROUTE_DOT) / 2;
            DrawRectangleRec(Rectangle{at.x + o, at.y + o, LE_ROUTE_DOT, LE_ROUTE_DOT}, c);
            continue;
        }
        DrawRectangleLinesEx(Rectangle{at.x, at.y, cell, cell}, LE_MARK_THICKNESS, c);
        if (m.kind == LE_MARK_SETTLING) // a chevron: it falls from here
            _LE_draw_pixels(at.x + 17, at.y + cell - 15, LE_CHEVRON, c);
        else if (m.kind == LE_MARK_INERT) // a cross in the corner: this could go
            _LE_draw_pixels(at.x + cell - 15, at.y + 6, LE_CROSS, c);
    }
}
