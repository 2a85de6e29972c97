// Levels move between the editor and the clipboard as level text, the form
// designers post in forums and chats. A paste is checked as the pack tool
// checks a level text; one that is not a level leaves the open level as it was.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/level.h"
#include "data/level_text.h"
#include "editor/editor.h"
#include "editor/editor_clipboard.h"
#include "editor/editor_draw.h"
#include "editor/editor_measures.h"
#include "editor/editor_verdict.h"
#include "platform/input.h"
#include "play/cells.h"
#include "raylib.h"

// A level text is under a kilobyte; anything far beyond that is not one.
static constexpr std::size_t LE_PASTE_MAX = 64 * 1024;

bool LE_level_text(std::string *out) {
    out->clear();
    if (l == nullptr) return false;
    std::uint8_t *data = nullptr;
    std::uint32_t length = 0;
    char *name = nullptr;
    std::int32_t extra_value = 0;
    L_set_to_raw(&data, &length, &name, &extra_value);
    const LE_Verdict verdict = LE_verdict_poll();
    const int optimal = verdict.kind == LE_VERDICT_WINNABLE ? static_cast<int>(verdict.moves) : -1;
    // The designer panel's figures go along when they are the open level's.
    long long states = -1;
    int dead_tenths = -1, traps = -1;
    if (!LE_designer_marks_stale()) {
        const SolveMeasureAnswer &m = LE_measures;
        states = static_cast<long long>(m.states);
        dead_tenths = m.states == 0 ? 0 : static_cast<int>(std::lround(1000.0 * m.dead / m.states));
        traps = static_cast<int>(m.traps);
    }
    std::string error;
    const bool written = data != nullptr && L_text_write(data, length, "", out, &error, optimal,
                                                         states, dead_tenths, traps);
    L_free_raw_data(data, name);
    return written;
}

// Whether the bytes can be text at all: no NUL, no control bytes but line
// breaks and tabs.
static bool _LE_looks_like_text(const char *text, std::size_t length) {
    for (std::size_t i = 0; i < length; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
        if (c == 0x7f) return false;
    }
    return true;
}

static bool _LE_has_player(const Level *level) {
    for (int i = 0; i < level->solids_count; i++)
        if (level->solids[i].type == SOLID_PLAYER) return true;
    return false;
}

bool LE_paste_level_text(const char *text, char *why, std::size_t why_size) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    const auto refuse = [&](const char *reason) {
        std::snprintf(why, why_size, "%s", reason);
        return false;
    };
    if (l == nullptr) return refuse("NO LEVEL OPEN");
    if (length == 0) return refuse("NOTHING TO PASTE");
    if (length > LE_PASTE_MAX) return refuse("TOO LONG FOR A LEVEL");
    if (!_LE_looks_like_text(text, length)) return refuse("NOT A LEVEL TEXT");
    LevelText parsed;
    std::string error;
    if (!L_text_parse(std::string(text, length), &parsed, &error)) {
        // "line 7, column 12: ...": the panel has room for where, not what.
        const std::size_t comma = error.find(',');
        if (error.rfind("line ", 0) == 0 && comma != std::string::npos) {
            std::snprintf(why, why_size, "NOT A LEVEL: LINE %s",
                          error.substr(5, comma - 5).c_str());
            return false;
        }
        return refuse("NOT A LEVEL TEXT");
    }
    Level *level = nullptr;
    if (!L_load_level_from_raw_data(l->id, parsed.raw.data(), parsed.raw.size(), &level))
        return refuse("NOT A LEVEL TEXT");
    if (!_LE_has_player(level)) {
        L_free_level(level);
        return refuse("NO PLAYER IN THAT LEVEL");
    }
    // The open level gives way only now that its replacement is known good.
    _LE_unload_level();
    l = level;
    L_beams_update();
    LE_set_display_names();
    LE_verdict_stale = true;
    return true;
}

void _LE_clipboard_keys() {
    const bool control = IsKeyDown(KEY_LEFT_CONTROL) || IsKeyDown(KEY_RIGHT_CONTROL);
    if (!control) return;
    if (input_is_key_pressed(KEY_C)) {
        std::string text;
        if (!LE_level_text(&text)) {
            LE_panel_note("CANNOT COPY THIS LEVEL");
            return;
        }
        SetClipboardText(text.c_str());
        LE_panel_note("LEVEL COPIED AS TEXT");
    } else if (input_is_key_pressed(KEY_V)) {
        char why[64];
        LE_panel_note(LE_paste_level_text(GetClipboardText(), why, sizeof why) ? "LEVEL PASTED"
                                                                               : why);
    }
}
