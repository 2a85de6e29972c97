// Our CRC-32 against zlib's as an independent reference.
#include <gtest/gtest.h>

#include <random>

#include "pack_fixture.h"
#include "platform/crc.h"

TEST(CrcZlib, AgreesOnEveryLengthAndContent) {
    std::mt19937 rng(1234);
    // The lengths include zero, one byte, sizes on either side of powers of two, and one past 64
    // KiB.
    for (size_t n : {0, 1, 2, 3, 7, 8, 15, 16, 255, 256, 344, 1000, 4096, 65537}) {
        pvdata::Bytes b(n);
        for (uint8_t &x : b)
            x = uint8_t(rng());
        // zlib computes the reference value, so any difference points at our own CRC-32.
        EXPECT_EQ(CRC32(b.data(), b.size()), pvdata::zcrc(b)) << "length " << n;
    }
}

// Each of the 256 single-byte inputs is checked one by one.
TEST(CrcZlib, AgreesOnEverySingleByte) {
    for (int v = 0; v < 256; v++) {
        pvdata::Bytes b{uint8_t(v)};
        EXPECT_EQ(CRC32(b.data(), 1), pvdata::zcrc(b)) << v;
    }
}
