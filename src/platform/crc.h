// The CRC-32 that seals levelpack files (the one of zlib and PNG).
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t CRC32(const uint8_t *data, size_t length);
