#include "data/vault_records.h"

#include "data/levelpack.h"
#include "platform/crc.h"
#include "vault_records_table.h"

std::uint32_t VR_record(const std::uint8_t *raw, std::size_t length) {
    if (raw == nullptr) return 0;
    const std::uint32_t crc = CRC32(raw, length);
    for (const VaultRecordRow &row : VR_BUILTIN)
        if (row.crc == crc && row.length == length) return row.moves;
    return 0;
}

// A count below the record would mean the record is wrong; the player who
// reached it has matched the vault all the same.
bool VR_at_record(std::uint32_t best, std::uint32_t record) {
    return best != 0 && record != 0 && best <= record;
}

int VR_count_at_record(const Levelpack *pack) {
    if (pack == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < pack->level_count; i++) {
        const LevelpackEntry &e = pack->entries[i];
        if (VR_at_record(e.par, VR_record(e.raw_data, e.raw_len))) count++;
    }
    return count;
}
