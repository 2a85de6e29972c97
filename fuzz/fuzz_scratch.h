// What the fuzz targets that touch files share. The game reads and writes
// data/ of its working directory, so each target runs in a private scratch
// directory; corpus paths given to the fuzzer must therefore be absolute.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crc.h"

// Moves the process into a fresh /tmp/pv-fuzz-NAME-XXXXXX holding an empty
// data/ folder, removed again at a normal exit (an abort leaves it for a look).
inline void FZ_enter_scratch_dir(const char *name) {
    static std::string dir;
    std::string pattern = std::string("/tmp/pv-fuzz-") + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) abort();
    dir = pattern;
    atexit([] { std::filesystem::remove_all(dir); });
    if (mkdir("data", 0755) != 0) abort();
}

inline bool FZ_write_file(const char *path, const uint8_t *bytes, size_t size) {
    FILE *f = fopen(path, "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

// The bytes followed by their CRC-32, as a sealed pack file ends, so that the
// fuzzer reaches what lies behind the seal check.
inline std::vector<uint8_t> FZ_sealed(const uint8_t *data, size_t size) {
    const uint32_t crc = CRC32(data, size);
    std::vector<uint8_t> file(data, data + size);
    for (int i = 0; i < 4; i++)
        file.push_back(uint8_t(crc >> (8 * i)));
    return file;
}
