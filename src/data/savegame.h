// Progress in one levelpack: the best move count of each level, stored in
// "data/" + pack file name + ".sav".
#pragma once

#include <cstddef>
#include <cstdint>

struct Levelpack;

// A savegame as read from disk, before it is matched against its pack.
struct SavegameData {
    char *name;
    uint32_t checksum;
    uint8_t level_count;
    uint32_t *pars;
};

bool SV_write(const Levelpack *pack);
bool SV_load(Levelpack *pack, bool *loaded);
bool _SV_load_savegame_data(SavegameData *sv, const uint8_t *data, size_t length);
void _SV_data_free(SavegameData *sv);

// Digits of min(value, maximum), ten-thousands first, into a cleared array.
void U_set_par_to_array(uint8_t digits[5], uint32_t value, uint32_t maximum);
