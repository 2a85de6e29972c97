// The CRC-32 that seals levelpacks (zlib's and PNG's).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/crc.h"

namespace {
uint32_t crc_of(const char *text) {
    return CRC32(reinterpret_cast<const uint8_t *>(text), strlen(text));
}
} // namespace

TEST(Crc, KnownValues) {
    struct {
        const char *text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (auto &c : cases)
        EXPECT_EQ(crc_of(c.text), c.crc) << c.text;
}

TEST(Crc, LengthZeroIgnoresTheData) {
    const uint8_t byte = 0x5A;
    EXPECT_EQ(CRC32(&byte, 0), 0u);
    EXPECT_EQ(CRC32(nullptr, 0), 0u);
}

TEST(Crc, SealedBytesLeaveTheStandardResidue) {
    // Appending a CRC little-endian and taking the CRC again always gives this value,
    // which is why a pack's seal is checked against the bytes before it.
    uint8_t buf[13] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    uint32_t c = CRC32(buf, 9);
    for (int i = 0; i < 4; i++)
        buf[9 + i] = uint8_t(c >> (8 * i));
    EXPECT_EQ(CRC32(buf, 13), 0x2144DF1Cu);
}

TEST(Crc, SplitDataIsNotAContinuation) {
    // Each call is a whole checksum, whatever was checked before.
    uint32_t first = crc_of("123456789");
    crc_of("something else");
    EXPECT_EQ(crc_of("123456789"), first);
}
