// The levelpack file: its parser's refusals, the writer, and acceptance.
#include <gtest/gtest.h>

#include <cstring>

#include "data/level.h"
#include "data/levelpack.h"
#include "pack_fixture.h"
#include "play/level_init.h"
#include "pv_test.h"

using pvdata::Bytes;

namespace {

bool parses(const Bytes &b) {
    // Starting from a non-null value lets the check below catch a loader that leaves p untouched
    // when it fails.
    Levelpack *p = reinterpret_cast<Levelpack *>(&p); // must come back null on failure
    bool ok = _LP_load_levelpack("x.lvp", b.data(), b.size(), &p);
    // Success and a non-null pack must always go together.
    EXPECT_EQ(ok, p != nullptr);
    if (p) LP_free_levelpack(&p);
    return ok;
}

// Accepts any pack for the duration of a test, then restores the built-in seal.
struct ExpectSeal {
    // Reads the file's last four bytes as a little-endian checksum and makes it the value that
    // acceptance expects.
    explicit ExpectSeal(const Bytes &file) {
        LP_expected_checksum = uint32_t(file[file.size() - 4]) | file[file.size() - 3] << 8 |
                               file[file.size() - 2] << 16 | uint32_t(file.back()) << 24;
    }
    // Restoring the value on scope exit keeps later tests checking against the built-in seal.
    ~ExpectSeal() { LP_expected_checksum = LP_BUILTIN_CHECKSUM; }
};

class LevelpackTest : public testing::Test {
  protected:
    // Tests that check the trace turn it on around the call they capture.
    void SetUp() override { LP_trace = false; }
    void TearDown() override {
        if (lp) LP_end_levelpack();
        // Ends any level a test started, as well as the pack, so the globals l and lp are clear
        // for the next test.
        L_end_level();
        LP_trace = true;
    }
    pvtest::TempDir dir;
};

} // namespace

TEST_F(LevelpackTest, EmptyPackParses) {
    Bytes b = pvdata::pack_bytes("N", "A", {});
    // The length-prefixed name and author with their NULs take three bytes each, then one count
    // byte and the four-byte seal.
    EXPECT_EQ(b.size(), 7u + 2 + 2);
    Levelpack *p = nullptr;
    ASSERT_TRUE(_LP_load_levelpack("e.lvp", b.data(), b.size(), &p));
    EXPECT_STREQ(p->name, "N");
    EXPECT_STREQ(p->author, "A");
    EXPECT_STREQ(p->file_name, "e.lvp");
    EXPECT_EQ(p->level_count, 0);
    // The stored checksum equals pvdata::zcrc of everything before the last four bytes.
    EXPECT_EQ(p->checksum, pvdata::zcrc(Bytes(b.begin(), b.end() - 4)));
    LP_free_levelpack(&p);
    // Freeing also sets the caller's pointer to null.
    EXPECT_EQ(p, nullptr);
}

TEST_F(LevelpackTest, LengthsAndTheSeal) {
    Bytes good = pvdata::pack_bytes("Pack", "Me", {pvdata::empty_level(), {1, 2, 3}});
    Bytes extra = good;
    extra.push_back(0);
    Bytes short_by_one(good.begin(), good.end() - 1);
    // A level record claiming more bytes than the file holds, correctly sealed.
    Bytes body = {2, 'P', 0, 1, 0, 1};
    // The body holds name "P", an empty author and one level whose length field claims 1000 bytes
    // while only three follow.
    pvdata::put_u32(body, 1000);
    body.insert(body.end(), {1, 2, 3});
    // The layout is a length byte and bytes for the name, then the same for the author, a count
    // byte, a four-byte length and the raw bytes for each level, and a four-byte seal.
    struct {
        const char *what;
        Bytes b;
        bool ok;
    } cases[] = {
        {"as written", good, true},
        {"one byte after the seal", extra, false},
        {"last byte missing", short_by_one, false},
        {"empty", {}, false},
        {"name length only", {5}, false},
        {"name runs past the end", {9, 'a', 'b'}, false},
        {"ends right after the name", {2, 'a', 0}, false},
        {"seal read as the author's length", pvdata::seal({2, 'a', 0}), false},
        {"ends after the author", {1, 0, 1, 0}, false},
        {"level record past the end", pvdata::seal(body), false},
        {"raw length cut short", pvdata::seal({1, 0, 1, 0, 1, 5, 0}), false},
        {"no seal", {1, 0, 1, 0, 0}, false},
        {"name without NUL still reads", pvdata::seal({2, 'a', 'b', 1, 0, 0}), true},
        {"name length 0 still reads", pvdata::seal({0, 1, 0, 0}), true},
    };
    for (auto &c : cases)
        EXPECT_EQ(parses(c.b), c.ok) << c.what << ": " << LP_load_error;
}

TEST_F(LevelpackTest, EveryChangedByteBreaksTheSeal) {
    Bytes good = pvdata::pack_bytes("Pack", "Me", {pvdata::empty_level()});
    // Flips the low bit of each byte before the seal in turn. Every changed pack must be refused
    // with p left null.
    for (size_t i = 0; i < good.size() - 4; i++) {
        Bytes bad = good;
        bad[i] ^= 0x01;
        Levelpack *p = nullptr;
        // Tracing is on so that the refusal message can be read from stdout.
        LP_trace = true;
        testing::internal::CaptureStdout();
        bool ok = _LP_load_levelpack("x.lvp", bad.data(), bad.size(), &p);
        std::string out = testing::internal::GetCapturedStdout();
        LP_trace = false;
        EXPECT_FALSE(ok) << "byte " << i;
        EXPECT_EQ(p, nullptr);
        // Changes in the length fields may stop the parse before the seal is reached.
        if (i != 0 && i != 6 && (i < 10 || i > 14)) {
            // Byte 0 is the name length, 6 the author length, 10 the level count and 11 to 14 the
            // level's raw length. Every other flip reaches the seal check.
            EXPECT_NE(out.find("checksums doesn't match, aborting"), std::string::npos)
                << "byte " << i;
        }
    }
}

TEST_F(LevelpackTest, ReaderTraceLines) {
    Bytes b = pvdata::pack_bytes("Pack", "Me", {pvdata::empty_level()});
    LP_trace = true;
    testing::internal::CaptureStdout();
    Levelpack *p = nullptr;
    ASSERT_TRUE(_LP_load_levelpack("levels.lvp", b.data(), b.size(), &p));
    std::string out = testing::internal::GetCapturedStdout();
    char seal[64];
    // The computed and loaded checksums print the same because the pack was accepted.
    snprintf(seal, sizeof seal, "computed checksum: %08X\nloaded checksum: %08X\n", p->checksum,
             p->checksum);
    // Names are printed with their length including the NUL, so "levels.lvp" shows 11. Index 10 is
    // where the level count sits after the name and author.
    EXPECT_EQ(out, std::string("levelpack filename: levels.lvp (11)\n"
                               "levelpack name: Pack (5)\n"
                               "levelpack author: Me (3)\n"
                               "> index: 10\n"
                               "> levels: 1\n"
                               "trying to load level raw 0\n") +
                       seal);
    LP_free_levelpack(&p);
}

TEST_F(LevelpackTest, WriterTraceLines) {
    Bytes level = pvdata::empty_level();
    Bytes file = pvdata::pack_bytes("P", "A", {level, Bytes{1, 2, 3}});
    pvdata::write_bytes("data/p.lvp", file);
    Levelpack *p = nullptr;
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &p));
    // The dump: 16 bytes a line, two spaces after every eighth.
    std::string dump = "\n";
    // i counts from 1 so that the spaces and the line break come after every eighth and sixteenth
    // byte.
    for (size_t i = 1; i <= file.size(); i++) {
        char hex[8];
        snprintf(hex, sizeof hex, "%02x ", file[i - 1]);
        dump += hex;
        if (i % 8 == 0) dump += "  ";
        if (i % 16 == 0) dump += "\n";
    }
    dump += "\n";
    char tail[96];
    // The writer ends with the seal of the body and its byte count, printed twice; both are the
    // full file size here.
    snprintf(tail, sizeof tail, "checksum: %08X \ni: %zu, data_len: %zu\n",
             pvdata::zcrc(Bytes(file.begin(), file.end() - 4)), file.size(), file.size());
    LP_trace = true;
    testing::internal::CaptureStdout();
    bool ok = LP_load_save_levelpack(p);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok);
    // Each level's raw length (344 and 3) is printed before the dump.
    EXPECT_EQ(out, "data_len: 344\ndata_len: 3\n" + dump + tail);
    LP_free_levelpack(&p);
}

TEST_F(LevelpackTest, WriteThenReadGivesThePackBack) {
    Bytes level = pvdata::empty_level();
    Bytes file = pvdata::pack_bytes("Pack", "Me", {level, level});
    pvdata::write_bytes("data/p.lvp", file);
    Levelpack *p = nullptr;
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &p));
    free(p->name);
    p->name = strdup("Renamed");
    // old_checksum keeps the value read from the file before the rename.
    const uint32_t old_checksum = p->checksum;
    ASSERT_TRUE(LP_load_save_levelpack(p));
    Bytes written = pvdata::read_bytes("data/p.lvp");
    Bytes body(written.begin(), written.end() - 4);
    uint32_t stored = written[written.size() - 4] | written[written.size() - 3] << 8 |
                      written[written.size() - 2] << 16 | uint32_t(written.back()) << 24;
    EXPECT_EQ(stored, pvdata::zcrc(body));
    // The written file must equal a freshly built pack under the new name, seal included.
    EXPECT_EQ(written, pvdata::pack_bytes("Renamed", "Me", {level, level}));
    EXPECT_NE(stored, old_checksum);      // the renamed pack has a new seal...
    EXPECT_EQ(p->checksum, old_checksum); // ...but the writer leaves the field alone
    Levelpack *q = nullptr;
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &q));
    EXPECT_STREQ(q->name, "Renamed");
    EXPECT_STREQ(q->author, "Me");
    ASSERT_EQ(q->level_count, 2);
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(q->entries[i].raw_len, level.size());
        EXPECT_EQ(0, memcmp(q->entries[i].raw_data, level.data(), level.size()));
    }
    LP_free_levelpack(&p);
    LP_free_levelpack(&q);
    // Saving a null pack is refused.
    EXPECT_FALSE(LP_load_save_levelpack(nullptr));
}

TEST_F(LevelpackTest, WriterCutsNamesThatCannotBeStored) {
    Bytes file = pvdata::pack_bytes("P", "A", {pvdata::empty_level()});
    pvdata::write_bytes("data/p.lvp", file);
    Levelpack *p = nullptr;
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &p));
    free(p->name);
    // 400 characters cannot fit a length byte that also counts the NUL, so the file keeps the
    // first 254.
    p->name = strdup(std::string(400, 'n').c_str());
    ASSERT_TRUE(LP_load_save_levelpack(p));
    Levelpack *q = nullptr;
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &q)) << LP_load_error;
    EXPECT_EQ(std::string(q->name), std::string(254, 'n'));
    LP_free_levelpack(&p);
    LP_free_levelpack(&q);
}

TEST_F(LevelpackTest, MissingOrEmptyFileLoadsNothing) {
    Levelpack *p = nullptr;
    // A missing file and an empty file both fail and leave p null.
    EXPECT_FALSE(LP_load_levelpack_from_file("none.lvp", &p));
    EXPECT_EQ(p, nullptr);
    pvdata::write_bytes("data/empty.lvp", {});
    EXPECT_FALSE(LP_load_levelpack_from_file("empty.lvp", &p));
    EXPECT_EQ(p, nullptr);
}

TEST_F(LevelpackTest, WriteFailureIsReported) {
    Bytes file = pvdata::pack_bytes("P", "A", {pvdata::empty_level()});
    pvdata::write_bytes("data/p.lvp", file);
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &lp));
    free(lp->file_name);
    // Points the save at a directory that does not exist so that the write fails and is reported
    // as false.
    lp->file_name = strdup("no/such/dir/p.lvp");
    EXPECT_FALSE(LP_save_levelpack());
}

TEST_F(LevelpackTest, ShippedPackIsAccepted) {
    pvtest::copy_shipped_data();
    ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
    ASSERT_NE(lp, nullptr);
    // Acceptance passes here because the shipped pack's seal is the built-in value.
    EXPECT_EQ(lp->checksum, LP_BUILTIN_CHECKSUM);
    EXPECT_EQ(lp->current_level, 0);
    EXPECT_GE(lp->level_count, 6);
    for (int i = 0; i < lp->level_count; i++) {
        ASSERT_NE(lp->entries[i].name, nullptr);
        EXPECT_GT(strlen(lp->entries[i].name), 0u);
        // par is 0 for every shipped entry.
        EXPECT_EQ(lp->entries[i].par, 0u);
    }
    // Accepting a pack starts no level.
    EXPECT_EQ(l, nullptr);
    LP_end_levelpack();
    EXPECT_EQ(lp, nullptr);
}

TEST_F(LevelpackTest, AcceptanceFillsNamesAndValues) {
    Bytes a = pvdata::level_bytes("First", -7, pvdata::walled_grid(), {1, 13, 2, 1}, {0}, {0}, {0},
                                  {0}, {15, 20, 15, 20, 13, 5});
    Bytes file = pvdata::pack_bytes("P", "A", {a, pvdata::empty_level()});
    pvdata::write_bytes("data/mine.lvp", file);
    // Accepts this pack's seal for this test only.
    ExpectSeal accept(file);
    testing::internal::CaptureStdout();
    LP_trace = true;
    bool ok = LP_init_levelpack("mine.lvp");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    // Acceptance reads each level's name and extra value out of its raw bytes into the entry.
    EXPECT_STREQ(lp->entries[0].name, "First");
    EXPECT_EQ(lp->entries[0].level_value, -7);
    EXPECT_STREQ(lp->entries[1].name, "Level #000");
    EXPECT_EQ(lp->entries[1].level_value, 42);
    // Trace lengths count the NUL, so "First" shows 6.
    EXPECT_NE(out.find("level name: First, len: 6\n"), std::string::npos);
    EXPECT_NE(out.find("level name: Level #000, len: 11\n"), std::string::npos);
}

TEST_F(LevelpackTest, ReloadingTheLoadedPackByItsOwnName) {
    Bytes file = pvdata::pack_bytes("P", "A", {pvdata::empty_level()});
    pvdata::write_bytes("data/mine.lvp", file);
    ExpectSeal accept(file);
    ASSERT_TRUE(LP_init_levelpack("mine.lvp"));
    // The name passed in belongs to the pack that this load replaces, yet the reloaded pack must
    // still be named mine.lvp.
    ASSERT_TRUE(LP_init_levelpack(lp->file_name));
    EXPECT_STREQ(lp->file_name, "mine.lvp");
    EXPECT_STREQ(lp->entries[0].name, "Level #000");
}

TEST_F(LevelpackTest, AcceptanceRefusals) {
    Bytes bad_level = pvdata::empty_level();
    bad_level[319] = 9; // solid type
    Bytes other = pvdata::pack_bytes("P", "A", {pvdata::empty_level()});
    Bytes broken = pvdata::pack_bytes("P", "A", {pvdata::empty_level(), bad_level});
    pvdata::write_bytes("data/other.lvp", other);
    pvdata::write_bytes("data/broken.lvp", broken);
    EXPECT_FALSE(LP_init_levelpack("other.lvp")); // intact, but not the built-in pack
    EXPECT_EQ(lp, nullptr);
    {
        ExpectSeal accept(broken);
        // The seal is accepted but one level fails to load, so the whole pack is refused and
        // neither a pack nor a level remains.
        EXPECT_FALSE(LP_init_levelpack("broken.lvp"));
        EXPECT_EQ(lp, nullptr);
        EXPECT_EQ(l, nullptr);
    }
    EXPECT_FALSE(LP_init_levelpack("missing.lvp"));
    EXPECT_EQ(lp, nullptr);
}

TEST_F(LevelpackTest, EmptyPackIsAcceptedOnlyWithTheExpectedSeal) {
    Bytes empty = pvdata::pack_bytes("E", "A", {});
    pvdata::write_bytes("data/empty.lvp", empty);
    // The empty pack's seal is not the built-in one, so it is refused until ExpectSeal accepts it.
    EXPECT_FALSE(LP_init_levelpack("empty.lvp"));
    EXPECT_EQ(lp, nullptr);
    ExpectSeal accept(empty);
    ASSERT_TRUE(LP_init_levelpack("empty.lvp"));
    EXPECT_EQ(lp->level_count, 0);
    // An empty pack can still grow in the editor.
    EXPECT_TRUE(LP_add_level());
    EXPECT_STREQ(lp->entries[0].name, "Level #000");
}

TEST_F(LevelpackTest, LevelStartLoadsOnlyEntriesThatExist) {
    // With no pack loaded, no level can start.
    EXPECT_FALSE(L_init_level(0)); // no pack
    Bytes file = pvdata::pack_bytes("P", "A", {pvdata::empty_level()});
    pvdata::write_bytes("data/p.lvp", file);
    ASSERT_TRUE(LP_load_levelpack_from_file("p.lvp", &lp));
    // Index 1 is past the end of a one-level pack.
    EXPECT_FALSE(L_init_level(1));
    EXPECT_EQ(l, nullptr);
    ASSERT_TRUE(L_init_level(0));
    ASSERT_NE(l, nullptr);
    // The started level carries its index in the pack as its id.
    EXPECT_EQ(l->id, 0);
    EXPECT_TRUE(L_init_level(0)); // a restart replaces the level held
    L_end_level();
}
