/*
 * Builds level and pack files byte by byte and seals packs with zlib's crc32. level_bytes and
 * pack_bytes lay out length-prefixed fields, put_u32 writes each number least significant byte
 * first, and seal appends the checksum of everything written before it.
 */
#include "pack_fixture.h"

#include <zlib.h>

#include "pv_test.h"

namespace pvdata {

Bytes walled_grid() {
    // 15 rows of 20 columns stored row by row, so cell (r, c) is at r * 20 + c; only the border
    // cells are set to 10.
    Bytes g(300, 0);
    for (int r = 0; r < 15; r++)
        for (int c = 0; c < 20; c++)
            if (r == 0 || r == 14 || c == 0 || c == 19) g[r * 20 + c] = 10;
    return g;
}

Bytes level_bytes(const std::string &name, int32_t extra, const Bytes &grid, const Bytes &solids,
                  const Bytes &goals, const Bytes &switches, const Bytes &beams,
                  const Bytes &plates, const Bytes &fixed) {
    Bytes b;
    // The length byte counts the trailing NUL: "One" is written as 4, 'O', 'n', 'e', 0.
    b.push_back(uint8_t(name.size() + 1));
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    put_u32(b, uint32_t(extra));
    b.insert(b.end(), grid.begin(), grid.end());
    for (const Bytes *part : {&solids, &goals, &switches, &beams, &plates, &fixed})
        b.insert(b.end(), part->begin(), part->end());
    return b;
}

Bytes empty_level() {
    return level_bytes("Level #000", 42, walled_grid(), {3, 13, 7, 1, 1, 9, 2, 13, 1, 3},
                       {1, 13, 15}, {0}, {0}, {2, 1, 3, 0xFF, 13, 5, 1}, {6, 5, 13, 1, 13, 4});
}

uint32_t zcrc(const Bytes &b) {
    // crc32(0, Z_NULL, 0) yields zlib's starting value, so the result is the plain CRC-32 of all
    // the bytes.
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), b.data(), uInt(b.size())));
}

void put_u32(Bytes &b, uint32_t v) {
    // Least significant byte first: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; i++)
        b.push_back(uint8_t(v >> (8 * i)));
}

Bytes seal(Bytes body) {
    uint32_t c = zcrc(body);
    put_u32(body, c);
    return body;
}

Bytes pack_bytes(const std::string &name, const std::string &author,
                 const std::vector<Bytes> &levels) {
    Bytes b;
    b.push_back(uint8_t(name.size() + 1));
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    b.push_back(uint8_t(author.size() + 1));
    b.insert(b.end(), author.begin(), author.end());
    b.push_back(0);
    // The level count fits in one byte, and each level follows its own four-byte length; the whole
    // body is then sealed.
    b.push_back(uint8_t(levels.size()));
    for (const Bytes &l : levels) {
        put_u32(b, uint32_t(l.size()));
        b.insert(b.end(), l.begin(), l.end());
    }
    return seal(b);
}

Bytes read_bytes(const std::string &path) {
    std::string s = pvtest::read_file(path);
    return Bytes(s.begin(), s.end());
}

void write_bytes(const std::string &path, const Bytes &bytes) {
    pvtest::write_file(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace pvdata
