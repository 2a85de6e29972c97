// Savegame bytes: the parser never reads outside the input or leaks.
#include <cstdlib>

#include "data/savegame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    SavegameData *sv = static_cast<SavegameData *>(calloc(1, sizeof(SavegameData)));
    if (_SV_load_savegame_data(sv, data, size) &&
        size != 6 + (sv->name ? data[0] : 0) + 4 * size_t(sv->level_count))
        abort();
    _SV_data_free(sv);
    return 0;
}
