#include "play/level_init.h"

#include "data/level.h"
#include "data/levelpack.h"

bool L_init_level(uint8_t index) {
    L_end_level();
    if (!lp || !lp->entries || index >= lp->level_count) return false;
    const LevelpackEntry &e = lp->entries[index];
    if (!L_load_from_raw_data(index, e.raw_data, e.raw_len)) return false;
    if (!L_check()) {
        L_end_level();
        return false;
    }
    return true;
}
