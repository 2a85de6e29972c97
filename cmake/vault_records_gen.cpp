// Build step: the vault record of every built-in level (the fewest moves
// that win it, from the `optimal:` line of its level text) as a table keyed
// by the level's raw data, so that the game knows a level's record wherever
// it stands in the pack and however many levels the pack holds.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "data/level_text.h"
#include "platform/crc.h"

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pv_vault_records OUT.H LEVEL.TXT...\n");
        return 2;
    }
    // (CRC-32 of the raw data, its length) -> record; ordered, so the output
    // does not depend on the order the files are named in.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> records;
    for (int i = 2; i < argc; i++) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "pv_vault_records: cannot read %s\n", argv[i]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        LevelText level;
        std::string error;
        if (!L_text_parse(text.str(), &level, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return 1;
        }
        if (level.optimal < 0) continue; // no record kept for this level
        const auto key = std::make_pair(CRC32(level.raw.data(), level.raw.size()),
                                        static_cast<std::uint32_t>(level.raw.size()));
        records[key] = level.optimal;
    }
    FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "pv_vault_records: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated at build time from data/levels/*.txt; do not edit.\n"
                      "#pragma once\n\n"
                      "#include <cstdint>\n\n"
                      "struct VaultRecordRow {\n"
                      "    std::uint32_t crc;    // CRC-32 of the level's raw data\n"
                      "    std::uint32_t length; // bytes of raw data\n"
                      "    std::uint32_t moves;  // the fewest moves that win it\n"
                      "};\n\n"
                      "inline constexpr VaultRecordRow VR_BUILTIN[] = {\n");
    for (const auto &[key, moves] : records)
        std::fprintf(out, "    {0x%08Xu, %uu, %du},\n", key.first, key.second, moves);
    // The table is never empty; no level's data is zero bytes long.
    std::fprintf(out, "    {0u, 0u, 0u},\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
