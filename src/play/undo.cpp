#include "play/undo.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "data/level.h"
#include "platform/audio.h"
#include "play/cells.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"

// Everything that changes in play: the play state whole, the solids and the
// moves. The grid keeps its walls; only its gates change, so only their codes
// are kept, in the order of _L_undo_gate_cells.
struct UndoState {
    PlayState play;
    std::vector<Solid> solids;
    std::vector<std::uint8_t> gates;
    std::uint32_t moves;
};

// Where the gates of the running level are: (row, col) as row * LEVEL_COLS + col.
// Per thread, as the play state it copies is.
static thread_local bool _L_undo_recording = false;
static thread_local std::vector<std::uint16_t> _L_undo_gate_cells;
static thread_local std::deque<UndoState> _L_undo_history;
// The level at its last rest, and whether it is already in the history.
static thread_local UndoState _L_undo_rest;
static thread_local bool _L_undo_rest_kept = true;
// What the player's turn is compared with.
static thread_local std::int8_t _L_undo_player_dir_before;
static thread_local bool _L_undo_keycard_activated_before;

static bool _L_undo_is_gate(std::uint8_t code) {
    return (code >= CELL_BACK_PLATE_EMPTY && code <= CELL_BACK_KEYCARD_EMPTY_OP) ||
           (code >= CELL_FLOOR_PLATE_FULL && code <= CELL_FLOOR_KEYCARD_FULL_OP);
}

static void _L_undo_find_gates(void) {
    _L_undo_gate_cells.clear();
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLS; c++)
            if (_L_undo_is_gate(l->grid[r][c]))
                _L_undo_gate_cells.push_back(static_cast<std::uint16_t>(r * LEVEL_COLS + c));
}

static void _L_undo_capture(UndoState *s) {
    s->solids.assign(l->solids, l->solids + l->solids_count);
    s->gates.clear();
    for (std::uint16_t cell : _L_undo_gate_cells)
        s->gates.push_back(l->grid[cell / LEVEL_COLS][cell % LEVEL_COLS]);
    s->moves = l->moves;
    s->play = L_play;
}

static void _L_undo_restore(const UndoState &s) {
    for (int i = 0; i < l->solids_count && i < static_cast<int>(s.solids.size()); i++)
        l->solids[i] = s.solids[i];
    for (std::size_t g = 0; g < _L_undo_gate_cells.size() && g < s.gates.size(); g++) {
        const std::uint16_t cell = _L_undo_gate_cells[g];
        l->grid[cell / LEVEL_COLS][cell % LEVEL_COLS] = s.gates[g];
    }
    l->moves = s.moves;
    // An undo waits for the master animation to end; one started in the frame
    // the state was noted in is long over and stays so.
    const MasterAnimation animation = L_play.master_animation;
    L_play = s.play;
    L_play.master_animation = animation;
    // Nothing the player asked for before the undo may carry on after it.
    L_play.gravity_switched = false;
    L_play.next_action_queued = false;
    L_beams_update();
}

static int _L_undo_player(void) {
    for (int i = 0; i < l->solids_count; i++)
        if (l->solids[i].type == SOLID_PLAYER) return i;
    return -1;
}

void L_undo_stop(void) {
    // Swapped out rather than cleared, so that leaving the level gives the memory back.
    std::deque<UndoState>().swap(_L_undo_history);
    _L_undo_gate_cells.clear();
    _L_undo_rest_kept = true;
    _L_undo_recording = false;
}

void L_undo_start(void) {
    L_undo_stop();
    if (l == nullptr) return;
    _L_undo_recording = true;
    _L_undo_find_gates();
    // The start is where repeated undos end, even when the level starts
    // with solids still to fall.
    _L_undo_capture(&_L_undo_rest);
    _L_undo_rest_kept = false;
}

void L_undo_before_player(void) {
    if (!_L_undo_recording || l == nullptr) return;
    if (!solid_something_no_idle()) {
        _L_undo_capture(&_L_undo_rest);
        _L_undo_rest_kept = false;
    }
    const int pi = _L_undo_player();
    _L_undo_player_dir_before = pi < 0 ? 0 : l->solids[pi].move_dir;
    _L_undo_keycard_activated_before = L_play.keycard_activated;
}

void L_undo_after_player(bool switch_gravity) {
    if (!_L_undo_recording || l == nullptr) return;
    const int pi = _L_undo_player();
    const bool stepped = pi >= 0 && l->solids[pi].move_dir != _L_undo_player_dir_before;
    const bool used_keycard = L_play.keycard_activated && !_L_undo_keycard_activated_before;
    // An action taken while something still falls joins the step before it:
    // no rest came between them to return to.
    if (!(stepped || switch_gravity || used_keycard) || _L_undo_rest_kept) return;
    if (_L_undo_history.size() >= L_UNDO_HISTORY_MAX) _L_undo_history.pop_front();
    _L_undo_history.push_back(_L_undo_rest);
    _L_undo_rest_kept = true;
}

bool L_undo(void) {
    if (!_L_undo_recording || l == nullptr || _L_undo_history.empty()) return false;
    if (L_draw_master_animation_active_any() || solid_something_no_idle()) return false;
    _L_undo_restore(_L_undo_history.back());
    _L_undo_history.pop_back();
    audio_fx_play(FX_RESET);
    return true;
}

std::size_t L_undo_count(void) { return _L_undo_history.size(); }
