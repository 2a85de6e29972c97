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

using solvetest::write_raw_pack;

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
