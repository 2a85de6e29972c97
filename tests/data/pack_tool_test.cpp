// plumvault-pack, run as a designer runs it, on files made by hand.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "pack_fixture.h"
#include "pv_test.h"

#ifdef PV_PACK_TOOL

using pvdata::Bytes;

namespace {

// Outcome of one run of the tool: its exit code and everything it wrote to stdout and stderr.
struct ToolRun {
    int status; // exit code; -1 when killed by a signal
    std::string out, err;
};

// Runs the tool through the shell, which splits the arguments and may unquote them, so callers
// quote paths themselves; both streams go to out.txt and err.txt in the working directory and are
// read back after the run.
ToolRun pack(const std::string &args) {
    // A sanitizer report must not pass for the tool's own exit code 1.
    std::string cmd = std::string("ASAN_OPTIONS=exitcode=86 '") + PV_PACK_TOOL + "' " + args +
                      " >out.txt 2>err.txt";
    int raw = std::system(cmd.c_str());
    // A run ended by a signal has no exit code, so it is recorded as -1, which no test expects.
    ToolRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, pvtest::read_file("out.txt"),
              pvtest::read_file("err.txt")};
    return r;
}

// A small level with extra value 5 and fixed record lists, so two calls with the same name give
// the same bytes; check accepts it and gives it no warning.
Bytes level_named(const std::string &name) {
    return pvdata::level_bytes(name, 5, pvdata::walled_grid(), {2, 13, 2, 1, 13, 4, 2}, {1, 13, 9},
                               {1, 13, 6, 1}, {0}, {0}, {15, 20, 15, 20, 13, 1});
}

class PackTool : public testing::Test {
  protected:
    pvtest::TempDir dir;
};

} // namespace

// pack_bytes gives the file a correct seal; check must print exactly one line on stdout and
// nothing on stderr.
TEST_F(PackTool, CheckAcceptsAWellFormedPack) {
    pvdata::write_bytes("good.lvp", pvdata::pack_bytes("P", "A", {level_named("One")}));
    ToolRun r = pack("check good.lvp");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "good.lvp: ok, 1 levels\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(PackTool, CheckWarnsOfLevelsWonWithoutAMoveOrNotAtAll) {
    // Level 1: the player falls from (5, 4) straight onto the exit at (13, 4).
    Bytes falls = pvdata::level_bytes("Falls", 5, pvdata::walled_grid(), {1, 5, 4, 1}, {0}, {0},
                                      {0}, {0}, {15, 20, 15, 20, 13, 4});
    // Level 2: no exit at all.
    Bytes stuck = pvdata::level_bytes("Stuck", 5, pvdata::walled_grid(), {1, 13, 2, 1}, {0}, {0},
                                      {0}, {0}, {15, 20, 15, 20, 15, 20});
    // Level 0 is the ordinary level, so only levels 1 and 2 may draw warnings, and stderr must
    // hold exactly two lines.
    pvdata::write_bytes("w.lvp", pvdata::pack_bytes("P", "A", {level_named("One"), falls, stuck}));
    ToolRun r = pack("check w.lvp");
    EXPECT_EQ(r.status, 0) << r.err; // warnings, not faults: the pack is well formed
    EXPECT_EQ(r.out, "w.lvp: ok, 3 levels\n");
    EXPECT_EQ(r.err.find("level 0"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("plumvault-pack: warning: w.lvp: level 1 \"Falls\": won without a "
                         "single move; its par would be stored as 0"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("plumvault-pack: warning: w.lvp: level 2 \"Stuck\": cannot be won (all "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;

    // Without the solver the same pack is accepted in silence; a broken one
    // is still refused.
    r = pack("check w.lvp --no-solve");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "w.lvp: ok, 3 levels\n");
    EXPECT_EQ(r.err, "");
    // Dropping the last byte breaks the seal, and --no-solve does not skip that test.
    Bytes cut = pvdata::read_bytes("w.lvp");
    cut.pop_back();
    pvdata::write_bytes("cut.lvp", cut);
    r = pack("check cut.lvp --no-solve");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("checksum"), std::string::npos) << r.err;
}

TEST_F(PackTool, CheckSaysWhatIsWrongAndWhere) {
    Bytes good = pvdata::pack_bytes("P", "A", {level_named("One"), level_named("Two")});
    Bytes extra = good;
    extra.push_back(7);
    Bytes changed = good;
    // Flips one bit inside the body, so the crc stored at the end no longer matches the bytes
    // before it.
    changed[20] ^= 1;
    Bytes bad_type = level_named("Two");
    bad_type[bad_type.size() - 6 - 1 - 4 - 1 - 1 - 2 - 1] = 9; // type of the second solid
    Bytes bad_exit = level_named("Two");
    // The second-to-last byte becomes 16, and check is expected to name the exit cell as (16, 1).
    bad_exit[bad_exit.size() - 2] = 16;
    // Each case is a label, a file and a needle for the one error line; for example, the
    // level-past-the-end file holds 1, 0 (name), 1, 0 (author), a count of 1, then a length of 255
    // in four little-endian bytes, followed by only one byte of level.
    struct {
        const char *what;
        Bytes file;
        const char *needle;
    } cases[] = {
        {"empty", {}, "empty file"},
        {"one byte", {3}, "name: length 3 runs past the end"},
        {"extra byte", extra, "1 bytes after the checksum"},
        {"cut short", Bytes(good.begin(), good.end() - 1), "checksum"},
        {"changed byte", changed, "checksum: stored"},
        {"level past the end", pvdata::seal({1, 0, 1, 0, 1, 0xFF, 0, 0, 0, 1}),
         "level 0: raw length 255 runs past the end"},
        {"bad solid type", pvdata::pack_bytes("P", "A", {level_named("One"), bad_type}),
         "level 1: solid 1: type 9"},
        {"bad exit", pvdata::pack_bytes("P", "A", {bad_exit}), "level 0: exit: cell (16, 1)"},
        {"level of zero bytes", pvdata::seal({1, 0, 1, 0, 1, 0, 0, 0, 0}), "level 0: empty"},
    };
    // Every bad file must fail with status 1 and print nothing on stdout; stderr must be a single
    // line that begins "plumvault-pack: " followed directly by the file name.
    for (auto &c : cases) {
        pvdata::write_bytes("bad.lvp", c.file);
        ToolRun r = pack("check bad.lvp");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find("bad.lvp"), std::string("plumvault-pack: ").size()) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "") << c.what;
    }
}

// Status 2 is expected for wrong usage (unknown command, missing or extra operands, unknown
// option, option without value) and 1 for files that are missing or are directories; every case
// must say something on stderr.
TEST_F(PackTool, BadUseAndUnreadableFiles) {
    // A directory given where a file is expected, so reading it must fail with status 1.
    std::filesystem::create_directory("adir");
    struct {
        const char *args;
        int status;
    } cases[] = {
        {"", 2},
        {"frobnicate x", 2},
        {"check", 2},
        {"check a b", 2},
        {"info x --yaml", 2},
        {"build onlyone", 2},
        {"build d o --name", 2},
        {"build d o --colour red", 2},
        {"check missing.lvp", 1},
        {"check adir", 1},
        {"crc missing", 1},
        {"crc adir", 1},
        {"info adir --json", 1},
        {"export missing.lvp out", 1},
        {"build missing out.lvp", 1},
    };
    for (auto &c : cases) {
        ToolRun r = pack(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
        EXPECT_FALSE(r.err.empty()) << c.args;
    }
}

TEST_F(PackTool, InfoAsTextAndJson) {
    // The pack name contains quotes, which the JSON output must escape and the text output must
    // not.
    Bytes file = pvdata::pack_bytes("My \"Pack\"", "Me", {level_named("One"), level_named("T")});
    pvdata::write_bytes("p.lvp", file);
    // The crc of every byte but the last four, which is what pack_bytes stored and what JSON
    // reports as checksum.
    uint32_t seal = pvdata::zcrc(Bytes(file.begin(), file.end() - 4));
    ToolRun r = pack("info p.lvp --json");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string level = "\"raw_len\": %zu, \"extra_value\": 5, \"solids\": 2, \"boxes\": 1, "
                        "\"barrels\": 0, \"goals\": 1, \"switches\": 1, \"beams\": 0, "
                        "\"plates\": 0}";
    char expected[1024];
    // %u takes the seal, and the two %zu take the raw lengths of levels One and T, one for each
    // copy of the level template.
    snprintf(expected, sizeof expected,
             ("{\"name\": \"My \\\"Pack\\\"\", \"author\": \"Me\", \"level_count\": 2, "
              "\"checksum\": %u, \"levels\": [{\"index\": 0, \"name\": \"One\", " +
              level + ", {\"index\": 1, \"name\": \"T\", " + level + "]}\n")
                 .c_str(),
             seal, level_named("One").size(), level_named("T").size());
    EXPECT_EQ(r.out, expected);
    r = pack("info p.lvp");
    ASSERT_EQ(r.status, 0);
    // Text output is checked only for fragments; the quotes appear there as they are.
    EXPECT_NE(r.out.find("name: My \"Pack\"\nauthor: Me\nlevels: 2\n"), std::string::npos);
    EXPECT_NE(r.out.find("level 1: T\n"), std::string::npos);
}

TEST_F(PackTool, CrcOfAnyFile) {
    Bytes data = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    pvdata::write_bytes("nine", data);
    pvdata::write_bytes("empty", {});
    // cbf43926 is the standard CRC-32 check value of "123456789"; an empty file gives 0, still
    // printed as eight hex digits.
    EXPECT_EQ(pack("crc nine").out, "cbf43926\n");
    EXPECT_EQ(pack("crc empty").out, "00000000\n");
}

TEST_F(PackTool, ExportThenBuildGivesTheSameBytes) {
    // "B\x01" puts a control byte into a level name, and empty_level brings other record lists, so
    // the export must keep both exactly for the rebuild to match byte for byte.
    Bytes file = pvdata::pack_bytes(
        "Round", "Trip", {level_named("A"), level_named("B\x01"), pvdata::empty_level()});
    pvdata::write_bytes("in.lvp", file);
    ToolRun r = pack("export in.lvp dir");
    ASSERT_EQ(r.status, 0) << r.err;
    // Export writes pack.txt and one level_NNN.txt for each level; with three levels the last one
    // is level_002.txt.
    EXPECT_TRUE(std::filesystem::exists("dir/pack.txt"));
    EXPECT_TRUE(std::filesystem::exists("dir/level_002.txt"));
    r = pack("build dir out.lvp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pvdata::read_bytes("out.lvp"), file);
    // --name and --author override pack.txt; the result must equal a pack built with them and the
    // same levels.
    r = pack("build dir named.lvp --author 'Someone else' --name Other");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pvdata::read_bytes("named.lvp"),
              pvdata::pack_bytes("Other", "Someone else",
                                 {level_named("A"), level_named("B\x01"), pvdata::empty_level()}));
}

TEST_F(PackTool, ShippedPackRoundTripsAndMatchesItsSources) {
    // Checked with the solver on, so an empty stderr means no level drew a warning.
    std::string shipped = pvtest::source_path("data/levels.lvp");
    ToolRun checked = pack("check '" + shipped + "'");
    ASSERT_EQ(checked.status, 0) << checked.err;
    // Every shipped level can be won, and none without a move.
    EXPECT_EQ(checked.err, "");
    ASSERT_EQ(pack("export '" + shipped + "' dir").status, 0);
    ASSERT_EQ(pack("build dir again.lvp").status, 0);
    EXPECT_EQ(pvdata::read_bytes("again.lvp"), pvdata::read_bytes(shipped));
    // The committed pack is exactly what its text sources build.
    ToolRun r = pack("build '" + pvtest::source_path("data/levels") + "' fresh.lvp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pvdata::read_bytes("fresh.lvp"), pvdata::read_bytes(shipped))
        << "data/levels.lvp is stale: rebuild it with plumvault-pack build data/levels";
}

TEST_F(PackTool, BuildReportsTheFaultyFile) {
    std::filesystem::create_directory("src");
    pvtest::write_file("src/a.txt", "name: \"A\"\ngrid:\n####################\n");
    ToolRun r = pack("build src out.lvp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("src/a.txt: line 4, column 1: grid has 1 rows"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists("out.lvp"));

    // A pack.txt that names a level file which does not exist must be reported by that file name.
    pvtest::write_file("src/pack.txt", "name: \"P\"\nlevel: nothere.txt\n");
    r = pack("build src out.lvp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothere.txt"), std::string::npos) << r.err;
    // The misspelt key is reported at its own line and column.
    pvtest::write_file("src/pack.txt", "name: \"P\"\nauthr: \"x\"\n");
    r = pack("build src out.lvp");
    EXPECT_NE(r.err.find("src/pack.txt: line 2, column 1: expected name:"), std::string::npos)
        << r.err;
    // 300 characters cannot be stored, because pack_bytes writes the name length, NUL included, in
    // a single byte; build must fail.
    r = pack("build src out.lvp --name " + std::string(300, 'n'));
    EXPECT_EQ(r.status, 1);
}

TEST_F(PackTool, EmptyPackOnlyFromADescriptionThatSaysSo) {
    // A pack with zero levels: its export builds back to the same bytes, unlike a directory that
    // is simply empty.
    Bytes empty = pvdata::pack_bytes("E", "A", {});
    pvdata::write_bytes("e.lvp", empty);
    ASSERT_EQ(pack("export e.lvp e").status, 0);
    ToolRun r = pack("build e again.lvp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pvdata::read_bytes("again.lvp"), empty);
    // A directory with nothing to build from is a mistake, not an empty pack.
    std::filesystem::create_directory("nothing");
    // Must fail and must leave no output file behind.
    r = pack("build nothing out.lvp");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing: no pack.txt and no level files"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists("out.lvp"));
}

TEST_F(PackTool, BuildWithoutDescriptionTakesFilesInNameOrder) {
    std::filesystem::create_directory("src");
    std::string text;
    // Levels are written as b.txt and then a.txt, each taken from the level_000.txt of a one-level
    // export; with no pack.txt, build must order them by file name, so a comes first.
    for (const char *name : {"b", "a"}) {
        Bytes raw = level_named(name);
        pvdata::write_bytes("one.lvp", pvdata::pack_bytes("x", "y", {raw}));
        ASSERT_EQ(pack("export one.lvp tmp").status, 0);
        std::filesystem::copy_file("tmp/level_000.txt", std::string("src/") + name + ".txt");
        std::filesystem::remove_all("tmp");
    }
    ASSERT_EQ(pack("build src out.lvp --name N --author A").status, 0);
    EXPECT_EQ(pvdata::read_bytes("out.lvp"),
              pvdata::pack_bytes("N", "A", {level_named("a"), level_named("b")}));
}

#endif
