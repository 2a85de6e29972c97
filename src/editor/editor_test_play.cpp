// Test play: the open level, with its unsaved edits, goes to the level screen,
// and the editor comes back from it on the same level, in the same mode, with
// the same palette entry and list page. The pack itself is left alone by the
// level screen during a test, so only what the editor held apart from the pack
// is kept here.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_verdict.h"
#include "play/level_test_play.h"

namespace {

struct LE_TestReturn {
    bool armed;
    std::vector<std::uint8_t> raw; // the open level as it was left
    std::uint8_t loaded_level_id;
    std::uint8_t mode;
    std::uint8_t selected_tile_id;
    std::uint8_t level_offset;
    LE_Verdict verdict; // as the panel showed it; "thinking" for an unjudged edit
};

LE_TestReturn LE_test_return{};

// Whether the level screen will take the raw data: a level it cannot start
// would send the game to the menu and lose the edits.
bool _LE_level_plays(const std::uint8_t *raw, std::uint32_t length) {
    Level *trial = nullptr;
    if (!L_load_level_from_raw_data(LE_loaded_level_id, raw, length, &trial)) return false;
    Level *open = l;
    l = trial;
    const bool checked = L_check();
    l = open;
    L_unload_level(trial);
    std::free(trial);
    return checked;
}

ButtonGroup *_LE_palette_of(std::uint8_t mode) {
    if (!LE_button_groups) return nullptr;
    if (mode == LE_MODE_TILES) return &LE_button_groups->children[LE_GROUP_TILES];
    if (mode == LE_MODE_OBJECTS) return &LE_button_groups->children[LE_GROUP_OBJECTS];
    return nullptr;
}

} // namespace

void _LE_start_test_play() {
    std::uint8_t *data = nullptr;
    std::uint32_t length = 0;
    char *name = nullptr;
    std::int32_t extra_value = 0;
    L_set_to_raw(&data, &length, &name, &extra_value);
    const bool ready = data && name && _LE_level_plays(data, length) &&
                       L_test_play_start(data, length, LE_loaded_level_id);
    if (ready) {
        // An edit not yet asked about (the button still held) has no verdict:
        // the one shown is the level's before it.
        const LE_Verdict verdict =
            LE_verdict_stale ? LE_Verdict{LE_VERDICT_THINKING, 0} : LE_verdict_poll();
        LE_test_return = LE_TestReturn{true,    {data, data + length}, LE_loaded_level_id,
                                       LE_mode, LE_selected_tile_id,   LE_level_offset,
                                       verdict};
        std::printf("test level %d - %s\n", LE_loaded_level_id, name);
        game_status_new = GAME_STATUS_LEVEL;
    } else {
        _LE_show_message("Error while loading level data");
    }
    L_free_raw_data(data, name);
}

bool _LE_test_return_ready() {
    // Only the level screen of the test leads here; any other way in (the
    // menu, a failed test that went to the menu) starts the editor afresh.
    if (LE_test_return.armed && game_status_prev == GAME_STATUS_LEVEL && lp &&
        LE_test_return.loaded_level_id < lp->level_count)
        return true;
    _LE_test_return_drop();
    return false;
}

void _LE_test_return_ids() {
    LE_loaded_level_id = LE_test_return.loaded_level_id;
    LE_level_offset = LE_test_return.level_offset;
}

bool _LE_test_return_load() {
    return L_load_from_raw_data(LE_test_return.loaded_level_id, LE_test_return.raw.data(),
                                std::uint32_t(LE_test_return.raw.size()));
}

void _LE_test_return_mode() {
    _LE_set_mode(LE_test_return.mode);
    LE_selected_tile_id = LE_test_return.selected_tile_id;
    ButtonGroup *palette = _LE_palette_of(LE_test_return.mode);
    for (std::size_t i = 0; palette && i < palette->buttons_count; i++)
        if (palette->buttons[i].id == LE_test_return.selected_tile_id)
            _LE_callback_check_buttons(palette, i);
    // The level is the one judged before the test: a search ended then needs
    // no second run, one under way starts again.
    if (LE_test_return.verdict.kind == LE_VERDICT_THINKING) {
        LE_verdict_stale = true;
    } else {
        LE_verdict_show(LE_test_return.verdict);
        LE_verdict_stale = false;
    }
    _LE_test_return_drop();
}

void _LE_test_return_drop() { LE_test_return = LE_TestReturn{}; }
