#include "play/marker.h"

#include "data/level.h"
#include "play/solid.h"

thread_local bool switch_plate_pressed;
thread_local bool switch_plate_pressed_previous;
thread_local bool keycard_activated_previous;

void marker_init_level(void) {
    switch_plate_pressed_previous = false;
    keycard_activated_previous = false;
}

bool _marker_check_switch_plates_pressed(void) {
    if (l == nullptr) return false;
    for (int p = 0; p < l->switch_plates_count; p++) {
        const SwitchPlate &plate = l->switch_plates[p];
        // A plate answers only to the global gravity it is mounted for; a
        // solid held there by a beam of the other direction does not press it.
        if (plate.dir != gravity_dir) continue;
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
    switch_plate_pressed_previous = switch_plate_pressed;
    switch_plate_pressed = _marker_check_switch_plates_pressed();
    return switch_plate_pressed != switch_plate_pressed_previous;
}

bool marker_check_keycard_was_activated_now(void) {
    if (!keycard_activated || keycard_activated_previous) return false;
    keycard_activated_previous = true;
    return true;
}
