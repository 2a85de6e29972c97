// The play simulation: any level that loads, played headless with a random
// stream of held keys for a bounded number of frames. After every frame each
// solid must stay inside the grid, the counts must still match what was loaded
// and no position or speed may turn into NaN or infinity.
//
// Input: two bytes (little-endian) giving the length n of the raw level, the n
// bytes of raw level data, then one byte per frame whose low bits hold the
// right, left, action, reset and undo keys down during that frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "fuzz_level_checks.h"
#include "fuzz_scratch.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "rl_test.h"

namespace {

constexpr size_t MAX_FRAMES = 1500; // 25 s of play, enough to cross the grid many times
constexpr float FRAME_TIME = 1.0f / 60.0f;
// Keys a frame byte can hold down, bit by bit.
constexpr int FRAME_KEYS[] = {INPUT_GAME_RIGHT, INPUT_GAME_LEFT, INPUT_GAME_ACTION,
                              INPUT_GAME_RESET, INPUT_GAME_UNDO};
constexpr int KEY_COUNT = sizeof(FRAME_KEYS) / sizeof(FRAME_KEYS[0]);

struct Counts {
    uint8_t solids, goals, switches, beams, plates;
};

Counts counts_of(const Level *lv) {
    return {lv->solids_count, lv->goals_count, lv->gravity_switches_count, lv->gravity_beams_count,
            lv->switch_plates_count};
}

void check_level(const Counts &loaded, bool apart) {
    if (l == nullptr) return; // a failed reset leaves the level; nothing to check
    const Counts now = counts_of(l);
    if (now.solids != loaded.solids || now.goals != loaded.goals ||
        now.switches != loaded.switches || now.beams != loaded.beams || now.plates != loaded.plates)
        abort();
    // Reading every element lets AddressSanitizer catch an array shorter than its count.
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &s = l->solids[i];
        if (!FZ_solid_sound(s)) abort();
        if (s.type < SOLID_PLAYER || s.type > SOLID_BARREL) abort();
    }
    if (apart && solid_overlap()) abort();
    for (int i = 0; i < l->goals_count; i++)
        if (!FZ_finite(l->goals[i])) abort();
    for (int i = 0; i < l->gravity_switches_count; i++)
        if (!FZ_finite(l->gravity_switches[i].position)) abort();
    for (int i = 0; i < l->gravity_beams_count; i++)
        if (!FZ_finite(l->gravity_beams[i].position)) abort();
    for (int i = 0; i < l->switch_plates_count; i++)
        if (!FZ_finite(l->switch_plates[i].position)) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    RLT_SetHeadless(true);
    audio_set_mode(false, false);
    // A won level records its result; keep that out of the working directory.
    FZ_enter_scratch_dir("play");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const size_t raw_len = size_t(data[0]) | size_t(data[1]) << 8;
    if (raw_len > size - 2) return 0;
    const uint8_t *raw = data + 2;
    const uint8_t *frames = raw + raw_len;
    const size_t frame_count = std::min(size - 2 - raw_len, MAX_FRAMES);

    // A pack of one entry holding the input's level, as the level screen finds it.
    LevelpackEntry entry{};
    entry.raw_len = uint32_t(raw_len);
    entry.raw_data = static_cast<uint8_t *>(malloc(raw_len ? raw_len : 1));
    std::copy(raw, raw + raw_len, entry.raw_data);
    Levelpack pack{};
    pack.level_count = 1;
    pack.entries = &entry;
    lp = &pack;
    if (!L_enter()) {
        L_leave();
        lp = nullptr;
        free(entry.raw_data);
        if (l != nullptr) abort();
        return 0;
    }
    L_draw_master_animation_clear();
    const Counts loaded = counts_of(l);
    // A level may be drawn with two solids in one cell; the rules only promise
    // never to bring two together.
    const bool apart = !solid_overlap();
    check_level(loaded, apart);

    bool down[KEY_COUNT] = {};
    for (size_t f = 0; f < frame_count && l != nullptr && !L_play.goal_reached; f++) {
        for (int k = 0; k < KEY_COUNT; k++) {
            const bool want = (frames[f] >> k) & 1;
            if (want != down[k]) RLT_PushKey(input_game_keyboard[FRAME_KEYS[k]], want);
            down[k] = want;
        }
        RLT_PollInput();
        delta = FRAME_TIME;
        L_update_level();
        check_level(loaded, apart);
    }
    for (int k = 0; k < KEY_COUNT; k++)
        if (down[k]) RLT_PushKey(input_game_keyboard[FRAME_KEYS[k]], false);
    RLT_PollInput();
    L_leave();
    lp = nullptr;
    free(entry.raw_data);
    free(entry.name);
    return 0;
}
