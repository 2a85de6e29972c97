#include "play/marker.h"

#include "data/level.h"
#include "play/solid.h"

void marker_init_level(void) {
    L_play.switch_plate_pressed_previous = false;
    L_play.keycard_activated_previous = false;
}

bool _marker_check_switch_plates_pressed(void) {
    if (l == nullptr) return false;
    for (int p = 0; p < l->switch_plates_count; p++) {
        const SwitchPlate &plate = l->switch_plates[p];
        // A plate answers only to the global gravity it is mounted for; a
        // solid held there by a beam of the other direction does not press it.
        if (plate.dir != L_play.gravity_dir) continue;
        const int row = L_position_row(plate.position);
        const int col = L_position_col(plate.position);
        for (int i = 0; i < l->solids_count; i++) {
            const Solid &s = l->solids[i];
            if (s.state == SOLID_STATE_IDLE && L_position_row(s.position) == row &&
                L_position_col(s.position) == col)
                return true;
        }
    }
    return false;
}

bool marker_update_switch_plates(void) {
    L_play.switch_plate_pressed_previous = L_play.switch_plate_pressed;
    L_play.switch_plate_pressed = _marker_check_switch_plates_pressed();
    return L_play.switch_plate_pressed != L_play.switch_plate_pressed_previous;
}

bool marker_check_keycard_was_activated_now(void) {
    if (!L_play.keycard_activated || L_play.keycard_activated_previous) return false;
    L_play.keycard_activated_previous = true;
    return true;
}
