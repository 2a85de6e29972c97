// Byte-string builders for levels, packs and savegames, sealed with zlib's
// crc32 so that the tests do not trust the code they test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pvdata {

using Bytes = std::vector<uint8_t>;

Bytes empty_level();
// A level from parts: name (without NUL), grid of 300 bytes, and the record
// lists already as bytes (count first).
Bytes level_bytes(const std::string &name, int32_t extra, const Bytes &grid, const Bytes &solids,
                  const Bytes &goals, const Bytes &switches, const Bytes &beams,
                  const Bytes &plates, const Bytes &fixed);
Bytes walled_grid();

uint32_t zcrc(const Bytes &b);
void put_u32(Bytes &b, uint32_t v);
// A whole pack file: name and author given with their NUL; a correct seal.
Bytes pack_bytes(const std::string &name, const std::string &author,
                 const std::vector<Bytes> &levels);
// The same with raw fields (no NUL added) and the seal appended.
Bytes seal(Bytes body);

Bytes read_bytes(const std::string &path);
void write_bytes(const std::string &path, const Bytes &bytes);

} // namespace pvdata
