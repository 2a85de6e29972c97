// Build step: writes the seal of the built-in levelpack as a C++ constant.
// The game compares a pack's stored checksum (the CRC-32 of every byte before
// it) with this value. The CRC-32 of a whole sealed file would not do: it is
// the same residue for every correctly sealed file.
#include <cstdio>
#include <vector>

#include "platform/crc.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: pv_levels_crc LEVELS.LVP OUT.H\n");
        return 2;
    }
    FILE *in = fopen(argv[1], "rb");
    if (!in) {
        fprintf(stderr, "pv_levels_crc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    bool read_error = ferror(in);
    fclose(in);
    if (read_error) {
        fprintf(stderr, "pv_levels_crc: error reading %s\n", argv[1]);
        return 1;
    }
    size_t n_body = bytes.size() < 4 ? 0 : bytes.size() - 4;
    uint32_t seal = CRC32(bytes.data(), n_body);
    uint32_t stored = 0;
    for (int i = 0; i < 4 && bytes.size() >= 4; i++)
        stored |= uint32_t(bytes[n_body + i]) << (8 * i);
    if (bytes.size() < 4 || seal != stored) {
        fprintf(stderr, "pv_levels_crc: %s is not correctly sealed\n", argv[1]);
        return 1;
    }
    FILE *out = fopen(argv[2], "w");
    if (!out) {
        fprintf(stderr, "pv_levels_crc: cannot write %s\n", argv[2]);
        return 1;
    }
    fprintf(out,
            "// Generated at build time from data/levels.lvp; do not edit.\n"
            "#pragma once\n"
            "#define PV_LEVELS_LVP_CRC32 0x%08Xu\n",
            seal);
    return fclose(out) == 0 ? 0 : 1;
}
