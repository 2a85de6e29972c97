// The acceptance of a levelpack for play, with the input's own seal taken as
// the expected one so that the fuzzer reaches what lies behind that check: the
// catalogue row, every level's start with the play state's set-up, and a few
// frames of play with no key held.
//
// Input: a levelpack file without its last four bytes. The target appends the
// CRC-32 of the input as the seal, writes the result to data/levels.lvp and
// makes that CRC-32 the one the game expects.
//
// A pack is expected to be accepted exactly when it reads and each of its
// levels loads on its own. Every level start must then give the level its raw
// data describes: the counts and places read here straight from the raw bytes,
// the gates in their closed or open start state, no lit beam where no beam can
// shine. During the frames every solid stays inside the grid and nothing turns
// into NaN or infinity.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/catalogue.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "fuzz_level_checks.h"
#include "fuzz_scratch.h"
#include "platform/audio.h"
#include "platform/crc.h"
#include "play/level_init.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "rl_test.h"

namespace {

const char *const PACK_FILE = "levels.lvp";
const char *const PACK_PATH = "data/levels.lvp";
constexpr int FRAMES_PER_LEVEL = 30; // half a second: long enough for solids to start falling
constexpr float FRAME_TIME = 1.0f / 60.0f;

bool same_text(const char *a, const char *b) {
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

// A cell of the grid, or the cell beyond it that means "not placed".
bool on_cell(Vector2 p, int row, int col) {
    const Vector2 want = L_cell_to_position(row, col);
    return p.x == want.x && p.y == want.y;
}

// What a level's raw bytes hold, read here without the game's loader. Only
// used on data the loader has accepted, so every offset is inside.
struct RawLevel {
    const uint8_t *grid;
    const uint8_t *records[5]; // solids, goals, switches, beams, plates
    uint8_t counts[5];
    const uint8_t *fixed; // keycard, reader, exit: row and column each
};

constexpr int RECORD_SIZE[5] = {3, 2, 3, 3, 3};

RawLevel read_raw(const uint8_t *raw) {
    RawLevel r{};
    size_t pos = 1 + size_t(raw[0]) + 4;
    r.grid = raw + pos;
    pos += LEVEL_ROWS * LEVEL_COLS;
    for (int k = 0; k < 5; k++) {
        r.counts[k] = raw[pos++];
        r.records[k] = raw + pos;
        pos += size_t(r.counts[k]) * RECORD_SIZE[k];
    }
    r.fixed = raw + pos;
    return r;
}

// The gates as the level start leaves them: no plate pressed, no keycard used.
uint8_t start_code(uint8_t code) {
    switch (code) {
    case CELL_BACK_PLATE_EMPTY:
        return CELL_FLOOR_PLATE_FULL;
    case CELL_FLOOR_PLATE_FULL_OP:
        return CELL_BACK_PLATE_EMPTY_OP;
    case CELL_BACK_KEYCARD_EMPTY:
        return CELL_FLOOR_KEYCARD_FULL;
    case CELL_FLOOR_KEYCARD_FULL_OP:
        return CELL_BACK_KEYCARD_EMPTY_OP;
    default:
        return code;
    }
}

int8_t dir_of(uint8_t byte) { return int8_t(byte); }

void check_start(uint8_t index, const LevelpackEntry &e) {
    if (l == nullptr || l->id != index || l->moves != 0) abort();
    if (!same_text(l->name, e.name) || l->extra_value != e.level_value) abort();
    const RawLevel r = read_raw(e.raw_data);
    if (l->solids_count != r.counts[0] || l->goals_count != r.counts[1] ||
        l->gravity_switches_count != r.counts[2] || l->gravity_beams_count != r.counts[3] ||
        l->switch_plates_count != r.counts[4])
        abort();
    for (int row = 0; row < LEVEL_ROWS; row++)
        for (int col = 0; col < LEVEL_COLS; col++)
            if (l->grid[row][col] != start_code(r.grid[row * LEVEL_COLS + col])) abort();

    int boxes = 0;
    for (int i = 0; i < l->solids_count; i++) {
        const Solid &s = l->solids[i];
        const uint8_t *rec = r.records[0] + 3 * i;
        if (!on_cell(s.position, rec[0], rec[1]) || s.type != rec[2]) abort();
        if (s.state != SOLID_STATE_IDLE || s.speed_y != 0 || s.move_dir != 0 || s.gravity != 1)
            abort();
        boxes += s.type == SOLID_BOX;
    }
    if (l->goal_boxes_count != boxes) abort();
    for (int i = 0; i < l->goals_count; i++)
        if (!on_cell(l->goals[i], r.records[1][2 * i], r.records[1][2 * i + 1])) abort();
    for (int i = 0; i < l->gravity_switches_count; i++) {
        const uint8_t *rec = r.records[2] + 3 * i;
        const GravitySwitch &w = l->gravity_switches[i];
        if (!on_cell(w.position, rec[0], rec[1]) || w.dir != dir_of(rec[2])) abort();
    }
    for (int i = 0; i < l->gravity_beams_count; i++) {
        const uint8_t *rec = r.records[3] + 3 * i;
        const GravityBeam &b = l->gravity_beams[i];
        if (!on_cell(b.position, rec[0], rec[1]) || b.dir != dir_of(rec[2])) abort();
        // Lit from the emitter's own cell on, away from its support, up to the first
        // solid cell of the start grid; nothing at all for any other direction byte.
        uint8_t lit[LEVEL_ROWS] = {};
        if (b.dir == 1 || b.dir == -1)
            for (int row = rec[0]; row >= 0 && row < LEVEL_ROWS; row -= b.dir) {
                const uint8_t code = l->grid[row][rec[1]];
                if (code >= CELL_FLOOR_1 && code <= CELL_FLOOR_DOWN) break;
                lit[row] = 1;
            }
        if (memcmp(lit, b.lit, sizeof lit) != 0) abort();
    }
    for (int i = 0; i < l->switch_plates_count; i++) {
        const uint8_t *rec = r.records[4] + 3 * i;
        const SwitchPlate &p = l->switch_plates[i];
        if (!on_cell(p.position, rec[0], rec[1]) || p.dir != dir_of(rec[2])) abort();
    }
    if (!on_cell(l->keycard, r.fixed[0], r.fixed[1]) ||
        !on_cell(l->keycard_reader, r.fixed[2], r.fixed[3]) ||
        !on_cell(l->exit, r.fixed[4], r.fixed[5]))
        abort();

    // The play state of a fresh start.
    if (L_play.gravity_dir != 1 || L_play.gravity_switched || L_play.switch_plate_pressed ||
        L_play.keycard_in_inventory || L_play.keycard_activated || L_play.goal_activated ||
        L_play.goal_reached || goal_reached_new_record || L_play.next_action_queued ||
        !goal_reached_blink_visible || goal_reached_blink_ttl != 0.5f ||
        L_play.master_animation.type != MASTER_ANIMATION_NONE)
        abort();
}

void check_frame(const RawLevel &r) {
    if (l == nullptr) return; // a failed restart leaves no level; nothing to check
    if (l->solids_count != r.counts[0] || l->goals_count != r.counts[1] ||
        l->gravity_switches_count != r.counts[2] || l->gravity_beams_count != r.counts[3] ||
        l->switch_plates_count != r.counts[4])
        abort();
    for (int i = 0; i < l->solids_count; i++) {
        if (!FZ_solid_sound(l->solids[i])) abort();
    }
}

// Plays a few frames of the level screen with nothing pressed.
void play_frames(const LevelpackEntry &e) {
    const RawLevel r = read_raw(e.raw_data);
    L_draw_master_animation_clear();
    for (int f = 0; f < FRAMES_PER_LEVEL && l != nullptr; f++) {
        RLT_PollInput();
        delta = FRAME_TIME;
        L_update_level();
        check_frame(r);
    }
}

// Whether the pack reads and every level of it loads, judged apart from the
// acceptance step.
bool loads_whole(const std::vector<uint8_t> &file, Levelpack **pack) {
    if (!_LP_load_levelpack(PACK_FILE, file.data(), file.size(), pack)) return false;
    for (int i = 0; i < (*pack)->level_count; i++) {
        Level *lv = nullptr;
        const LevelpackEntry &e = (*pack)->entries[i];
        if (!L_load_level_from_raw_data(uint8_t(i), e.raw_data, e.raw_len, &lv)) return false;
        L_unload_level(lv);
        free(lv);
    }
    return true;
}

void check_catalogue(bool accepted, const Levelpack *pack, uint32_t crc) {
    LevelpackPreview *rows = nullptr;
    int count = 0;
    LP_init_preview_list(&rows, &count);
    if (lp != nullptr || count != (accepted ? 1 : 0)) abort();
    if (accepted) {
        const LevelpackPreview &row = rows[0];
        if (!same_text(row.name, pack->name) || !same_text(row.author, pack->author) ||
            !same_text(row.file_name, PACK_FILE) || row.level_count != pack->level_count ||
            row.checksum != crc)
            abort();
    }
    LP_free_preview_list(&rows, &count);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    RLT_SetHeadless(true);
    audio_set_mode(false, false);
    // The catalogue lists what it finds on standard output; libFuzzer reports on standard error.
    if (freopen("/dev/null", "w", stdout) == nullptr) abort();
    FZ_enter_scratch_dir("pack-accept");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<uint8_t> file = FZ_sealed(data, size);
    const uint32_t crc = CRC32(data, size);
    if (!FZ_write_file(PACK_PATH, file.data(), file.size())) abort();

    // Any other expected seal refuses the pack before its levels are looked at.
    LP_expected_checksum = ~crc;
    if (LP_init_levelpack(PACK_FILE) || lp != nullptr) abort();
    LP_expected_checksum = crc;

    Levelpack *pack = nullptr;
    const bool accepted = loads_whole(file, &pack);
    check_catalogue(accepted, pack, crc);
    if (LP_init_levelpack(PACK_FILE) != accepted) abort();
    if (!accepted) {
        if (lp != nullptr) abort();
        LP_free_levelpack(&pack);
        return 0;
    }

    if (lp->current_level != 0 || lp->level_count != pack->level_count || lp->checksum != crc ||
        !same_text(lp->name, pack->name) || !same_text(lp->author, pack->author))
        abort();
    for (int i = 0; i < lp->level_count; i++) {
        const LevelpackEntry &e = lp->entries[i];
        if (e.par != 0 || e.name == nullptr || e.raw_len != pack->entries[i].raw_len ||
            memcmp(e.raw_data, pack->entries[i].raw_data, e.raw_len) != 0)
            abort();
    }
    for (int i = 0; i < lp->level_count; i++) {
        lp->current_level = uint8_t(i);
        if (!L_enter()) abort(); // it loaded during the acceptance
        check_start(uint8_t(i), lp->entries[i]);
        play_frames(lp->entries[i]);
        L_leave();
        if (l != nullptr) abort();
    }
    LP_end_levelpack();
    LP_free_levelpack(&pack);
    return 0;
}
