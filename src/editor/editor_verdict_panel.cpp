// The message panel of the editor: the solver's verdict on the open level,
// in the panel's own pixel font size, cut into two lines where the words are
// wider than the panel.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "ui/ux_assets.h"

char LE_verdict_lines[LE_VERDICT_LINES][LE_VERDICT_LINE_MAX] = {};

namespace {

// The panel's glyph pixels are three window pixels, like the picture's own:
// the font's pixel is 80 of its 1024 units.
constexpr float LE_VERDICT_SIZE = 38.4f;
// Where the capitals' line box starts for one line, and for each of two.
constexpr float LE_VERDICT_X = 1071.0f;
constexpr float LE_VERDICT_ONE_LINE_Y = 744.0f;
constexpr float LE_VERDICT_TWO_LINES_Y[LE_VERDICT_LINES] = {732.0f, 759.0f};
constexpr float LE_VERDICT_MAX_WIDTH = 234.0f;

LE_Verdict LE_verdict_displayed{0xFF, 0}; // none yet: the first verdict is always laid out

// A note of the editor's own (a copy, a paste) stands in the panel for a
// while in place of the verdict, then the verdict comes back.
constexpr float LE_NOTE_SECONDS = 3.0f;
float LE_note_ttl = 0.0f;

float _LE_width(const char *text) { return MeasureTextEx(font2, text, LE_VERDICT_SIZE, 0).x; }

// Cuts at the space that leaves the longer line shortest.
void _LE_wrap(const char *text) {
    std::size_t best = 0;
    float best_width = 0.0f;
    char first[LE_VERDICT_LINE_MAX];
    for (std::size_t i = 0; text[i] != '\0' && i + 1 < LE_VERDICT_LINE_MAX; i++) {
        if (text[i] != ' ') continue;
        std::memcpy(first, text, i);
        first[i] = '\0';
        const float wider = std::max(_LE_width(first), _LE_width(text + i + 1));
        if (best == 0 || wider < best_width) {
            best = i;
            best_width = wider;
        }
    }
    if (best == 0) return; // one word: it stays on one line, however wide
    std::memcpy(LE_verdict_lines[0], text, best);
    LE_verdict_lines[0][best] = '\0';
    std::snprintf(LE_verdict_lines[1], LE_VERDICT_LINE_MAX, "%s", text + best + 1);
}

} // namespace

static void _LE_lay_out(const char *text) {
    std::snprintf(LE_verdict_lines[0], LE_VERDICT_LINE_MAX, "%s", text);
    LE_verdict_lines[1][0] = '\0';
    if (_LE_width(text) > LE_VERDICT_MAX_WIDTH) _LE_wrap(text);
}

void LE_set_verdict_display(LE_Verdict verdict) {
    if (LE_note_ttl > 0.0f) {
        LE_note_ttl -= delta;
        if (LE_note_ttl > 0.0f) return;
        LE_verdict_displayed = LE_Verdict{0xFF, 0}; // the verdict is laid out again
    }
    if (verdict.kind == LE_verdict_displayed.kind && verdict.moves == LE_verdict_displayed.moves)
        return;
    LE_verdict_displayed = verdict;
    char text[LE_VERDICT_LINE_MAX];
    LE_verdict_text(verdict, text, sizeof text);
    _LE_lay_out(text);
}

void LE_panel_note(const char *text) {
    if (text == nullptr) {
        LE_note_ttl = 0.0f;
        LE_verdict_displayed = LE_Verdict{0xFF, 0};
        return;
    }
    LE_note_ttl = LE_NOTE_SECONDS;
    _LE_lay_out(text);
}

void _LE_draw_verdict() {
    const bool two = LE_verdict_lines[1][0] != '\0';
    for (int i = 0; i < (two ? LE_VERDICT_LINES : 1); i++) {
        const float y = two ? LE_VERDICT_TWO_LINES_Y[i] : LE_VERDICT_ONE_LINE_Y;
        DrawTextEx(font2, LE_verdict_lines[i], Vector2{LE_VERDICT_X, y}, LE_VERDICT_SIZE, 0,
                   INTERFACE_GREEN);
    }
}
