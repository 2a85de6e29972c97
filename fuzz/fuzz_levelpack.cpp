// Levelpack files: each input is read as it is and once more with a correct
// seal appended, so that the fuzzer also reaches the parts behind the checksum.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "platform/crc.h"

static void _check(const uint8_t *data, size_t size) {
    Levelpack *p = nullptr;
    if (!_LP_load_levelpack("f.lvp", data, size, &p)) {
        if (p) abort();
        return;
    }
    for (int i = 0; i < p->level_count; i++) {
        Level *lv = nullptr;
        if (L_load_level_from_raw_data(uint8_t(i), p->entries[i].raw_data, p->entries[i].raw_len,
                                       &lv)) {
            L_unload_level(lv);
            free(lv);
        }
    }
    // What the writer makes must read back with the same levels.
    uint8_t *out = nullptr;
    size_t out_len = 0;
    Levelpack *q = nullptr;
    if (!LP_serialize(p, &out, &out_len) || !_LP_load_levelpack("f.lvp", out, out_len, &q) ||
        q->level_count != p->level_count)
        abort();
    for (int i = 0; i < p->level_count; i++)
        if (q->entries[i].raw_len != p->entries[i].raw_len ||
            memcmp(q->entries[i].raw_data, p->entries[i].raw_data, p->entries[i].raw_len) != 0)
            abort();
    free(out);
    LP_free_levelpack(&q);
    LP_free_levelpack(&p);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    _check(data, size);
    std::vector<uint8_t> sealed(data, data + size);
    uint32_t crc = CRC32(data, size);
    for (int i = 0; i < 4; i++)
        sealed.push_back(uint8_t(crc >> (8 * i)));
    _check(sealed.data(), sealed.size());
    return 0;
}
