// plumvault-solve given a pack whose seal is good but whose levels are not:
// each level is refused by the loader before anything of it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/levelpack.h"
#include "pv_test.h"
#include "solve_fixture.h"

namespace {

// A sealed pack of the given raw entries, whatever they hold.
void write_raw_pack(const std::string &path, std::vector<std::vector<std::uint8_t>> raws) {
    std::vector<LevelpackEntry> entries;
    for (auto &raw : raws)
        entries.push_back(
            LevelpackEntry{static_cast<std::uint32_t>(raw.size()), raw.data(), nullptr, 0, 0});
    Levelpack pack{};
    pack.name = const_cast<char *>("Short entries");
    pack.author = const_cast<char *>("Tests");
    pack.level_count = static_cast<std::uint8_t>(entries.size());
    pack.entries = entries.data();
    std::uint8_t *bytes = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(LP_serialize(&pack, &bytes, &length));
    pvtest::write_file(path, std::string(reinterpret_cast<char *>(bytes), length));
    std::free(bytes);
}

struct ShortEntryCase {
    const char *what;
    std::vector<std::uint8_t> raw;
};

// The name's length byte promises far more than the entry holds: reading the
// name before the level is checked reads past the entry (AddressSanitizer
// stops the program there, before its message).
const ShortEntryCase kShortEntries[] = {
    {"a lone length byte", {200}},
    {"a name cut short", {40, 'A', 'b'}},
    {"an empty entry", {}},
};

TEST(SolveProgramInput, AShortEntryIsRefusedBeforeItsNameIsRead) {
    for (const char *mode : {"", " --analyse"}) {
        for (const ShortEntryCase &c : kShortEntries) {
            SCOPED_TRACE(std::string(c.what) + mode);
            pvtest::TempDir dir;
            write_raw_pack("short.lvp", {c.raw});
            const solvetest::ToolRun r = solvetest::run_solve(std::string("short.lvp") + mode);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("plumvault-solve: level 0 does not load"), std::string::npos)
                << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

} // namespace
