/*
 * Loads pack entry index into l, using the test play's data when it tests that index, checks it,
 * then resets the play state.
 */
#include "play/level_init.h"

#include "data/level.h"
#include "data/levelpack.h"
#include "play/level_play.h"
#include "play/level_test_play.h"

bool L_init_level(uint8_t index) {
    L_end_level();
    if (!lp || !lp->entries || index >= lp->level_count) return false;
    const LevelpackEntry &e = lp->entries[index];
    // A tested level stands in for the entry at its place.
    const bool tested = L_test_play != nullptr && L_test_play->index == index;
    const uint8_t *data = tested ? L_test_play->raw_data : e.raw_data;
    const uint32_t length = tested ? L_test_play->raw_len : e.raw_len;
    if (!L_load_from_raw_data(index, data, length)) return false;
    if (!L_check()) {
        // A level that loads but fails the check is ended again, so no unchecked level stays in l.
        L_end_level();
        return false;
    }
    _L_init_play_state();
    return true;
}
