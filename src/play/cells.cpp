/*
 * Switches gate cells between two states from the plate and keycard flags in L_play, and lights
 * each gravity beam's rows along its column. Callers run _L_grid_update before L_beams_update, so
 * the beams follow the new gates.
 */
#include "play/cells.h"

#include "data/level.h"
#include "play/marker.h"
#include "play/solid.h"

// Each gate turns into its other state when its condition holds.
struct GateRule {
    std::uint8_t from;
    std::uint8_t to;
    bool on_keycard; // the keycard decides, else the plates
    bool when;       // the value of that condition that makes it turn
};

// Rows come in pairs: CELL_BACK_PLATE_EMPTY becomes CELL_FLOOR_PLATE_FULL while the plates are not
// pressed and turns back once they are; the _OP rows use the opposite values.
static constexpr GateRule _L_gate_rules[] = {
    {CELL_BACK_PLATE_EMPTY, CELL_FLOOR_PLATE_FULL, false, false},
    {CELL_FLOOR_PLATE_FULL, CELL_BACK_PLATE_EMPTY, false, true},
    {CELL_BACK_PLATE_EMPTY_OP, CELL_FLOOR_PLATE_FULL_OP, false, true},
    {CELL_FLOOR_PLATE_FULL_OP, CELL_BACK_PLATE_EMPTY_OP, false, false},
    {CELL_BACK_KEYCARD_EMPTY, CELL_FLOOR_KEYCARD_FULL, true, false},
    {CELL_FLOOR_KEYCARD_FULL, CELL_BACK_KEYCARD_EMPTY, true, true},
    {CELL_BACK_KEYCARD_EMPTY_OP, CELL_FLOOR_KEYCARD_FULL_OP, true, true},
    {CELL_FLOOR_KEYCARD_FULL_OP, CELL_BACK_KEYCARD_EMPTY_OP, true, false},
};

// The first rule whose from matches decides; codes in no rule keep their value.
static std::uint8_t _L_gate_next(std::uint8_t code) {
    for (const GateRule &rule : _L_gate_rules) {
        if (rule.from != code) continue;
        const bool condition =
            rule.on_keycard ? L_play.keycard_activated : L_play.switch_plate_pressed;
        return condition == rule.when ? rule.to : code;
    }
    return code;
}

void _L_grid_update(void) {
    if (l == nullptr) return;
    for (auto &row : l->grid)
        for (auto &cell : row)
            cell = _L_gate_next(cell);
}

static bool _L_beam_stops_at(std::uint8_t code) {
    return code >= CELL_FLOOR_1 && code <= CELL_FLOOR_DOWN;
}

int L_beams_update(void) {
    if (l == nullptr) return 0;
    for (int b = 0; b < l->gravity_beams_count; b++) {
        GravityBeam &beam = l->gravity_beams[b];
        for (auto &flag : beam.lit)
            flag = 0;
        if (beam.dir != 1 && beam.dir != -1) continue;
        const int col = L_position_col(beam.position);
        if (col < 0 || col >= 20) continue;
        // Steps from the beam's own row against dir, so dir 1 lowers the row index, lighting cells
        // until a floor code or the grid's edge; e.g. row 5, dir 1, floor at row 2 lights rows 5,
        // 4 and 3.
        for (int r = L_position_row(beam.position); r >= 0 && r < 15; r -= beam.dir) {
            if (_L_beam_stops_at(l->grid[r][col])) break;
            beam.lit[r] = 1;
        }
    }
    return l->gravity_beams_count;
}
