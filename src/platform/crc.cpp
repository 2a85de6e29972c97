#include "platform/crc.h"

static uint32_t CRCTable[256];

// Builds the byte-wise table by halving: each entry b + i is entry i combined
// with the remainder of the single bit b, so 8 passes fill all 256 entries.
static void CRC32_init() {
    uint32_t c = 1;
    for (unsigned b = 128; b >= 1; b >>= 1) {
        c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0u);
        for (unsigned i = 0; i < 256; i += 2 * b)
            CRCTable[b + i] = CRCTable[i] ^ c;
    }
}

uint32_t CRC32(const uint8_t *data, size_t length) {
    if (CRCTable[255] == 0) CRC32_init();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; i++)
        crc = (crc >> 8) ^ CRCTable[(crc ^ data[i]) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}
