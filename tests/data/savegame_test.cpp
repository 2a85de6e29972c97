// The savegame: what it takes over, what it refuses, what it ignores.
#include <gtest/gtest.h>

#include <cstring>

#include "data/levelpack.h"
#include "data/savegame.h"
#include "pack_fixture.h"
#include "pv_test.h"

using pvdata::Bytes;

namespace {

// Each test starts with a three-level pack loaded from bytes under the name p.lvp, and TearDown
// frees it; that pack's savegame lives at data/p.lvp.sav.
class SavegameTest : public testing::Test {
  protected:
    void SetUp() override {
        LP_trace = false;
        Bytes file = pvdata::pack_bytes(
            "Pack", "A", {pvdata::empty_level(), pvdata::empty_level(), pvdata::empty_level()});
        // ASSERT here ends the test when the pack does not load.
        ASSERT_TRUE(_LP_load_levelpack("p.lvp", file.data(), file.size(), &pack));
    }
    void TearDown() override {
        LP_free_levelpack(&pack);
        LP_trace = true;
    }
    // A savegame for the pack as the file layout describes it.
    Bytes save_bytes(const std::string &name, uint32_t checksum, std::vector<uint32_t> pars) {
        // A length byte counting the NUL, the name bytes, a NUL, the checksum as four
        // little-endian bytes, a one-byte level count, then four bytes for each par.
        Bytes b;
        b.push_back(uint8_t(name.size() + 1));
        for (char c : name)
            b.push_back(uint8_t(c));
        b.push_back(0);
        pvdata::put_u32(b, checksum);
        b.push_back(uint8_t(pars.size()));
        for (uint32_t p : pars)
            pvdata::put_u32(b, p);
        return b;
    }
    pvtest::TempDir dir;
    Levelpack *pack = nullptr;
};

} // namespace

TEST_F(SavegameTest, WriteThenLoadTakesEveryPar) {
    // 70000 needs more than 16 bits, so the round trip shows that each par keeps all four bytes.
    pack->entries[0].par = 5;
    pack->entries[1].par = 9999;
    pack->entries[2].par = 70000;
    ASSERT_TRUE(SV_write(pack));
    EXPECT_EQ(pvdata::read_bytes("data/p.lvp.sav"),
              save_bytes("Pack", pack->checksum, {5, 9999, 70000}));
    // Pars are cleared so that only SV_load can bring them back.
    for (int i = 0; i < 3; i++)
        pack->entries[i].par = 0;
    bool loaded = false;
    ASSERT_TRUE(SV_load(pack, &loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(pack->entries[0].par, 5u);
    EXPECT_EQ(pack->entries[1].par, 9999u);
    EXPECT_EQ(pack->entries[2].par, 70000u);
}

// An absent file and a zero-byte file both count as no savegame: success, with loaded false.
TEST_F(SavegameTest, MissingFileIsAFirstGame) {
    bool loaded = true;
    EXPECT_TRUE(SV_load(pack, &loaded));
    EXPECT_FALSE(loaded);
    pvdata::write_bytes("data/p.lvp.sav", {});
    loaded = true;
    EXPECT_TRUE(SV_load(pack, &loaded));
    EXPECT_FALSE(loaded);
}

TEST_F(SavegameTest, RefusalsAndSilentIgnores) {
    Bytes good = save_bytes("Pack", pack->checksum, {1, 2, 3});
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes longer = good;
    longer.push_back(0);
    // A savegame that does not parse is ignored (success, loaded false); one that parses but
    // differs in name, checksum or level count is refused (failure). The name comparison is
    // case-sensitive and stops at the NUL.
    struct {
        const char *what;
        Bytes b;
        bool result, loaded;
    } cases[] = {
        {"good", good, true, true},
        {"name compared up to its NUL",
         save_bytes(std::string("Pack\0xy", 7), pack->checksum, {1, 2, 3}), true, true},
        {"one byte short: ignored", truncated, true, false},
        {"one byte long: ignored", longer, true, false},
        {"name past the end: ignored", {200, 'P'}, true, false},
        {"other name: refused", save_bytes("Pick", pack->checksum, {1, 2, 3}), false, false},
        {"name differs in case: refused", save_bytes("pack", pack->checksum, {1, 2, 3}), false,
         false},
        {"other checksum: refused", save_bytes("Pack", pack->checksum ^ 1, {1, 2, 3}), false,
         false},
        {"other level count: refused", save_bytes("Pack", pack->checksum, {1, 2, 3, 4}), false,
         false},
        {"zero levels never parse: ignored", save_bytes("Pack", pack->checksum, {}), true, false},
    };
    for (auto &c : cases) {
        for (int i = 0; i < 3; i++)
            pack->entries[i].par = 0;
        pvdata::write_bytes("data/p.lvp.sav", c.b);
        // loaded starts as the opposite of the expected value, so the check proves that SV_load
        // sets it.
        bool loaded = !c.loaded;
        EXPECT_EQ(SV_load(pack, &loaded), c.result) << c.what;
        EXPECT_EQ(loaded, c.loaded) << c.what;
        // The third level's par of 3 shows whether pars were taken; every other outcome must leave
        // it at zero.
        EXPECT_EQ(pack->entries[2].par, c.loaded ? 3u : 0u) << c.what;
    }
    bool loaded = false;
    // A null pack makes both calls fail.
    EXPECT_FALSE(SV_load(nullptr, &loaded));
    EXPECT_FALSE(SV_write(nullptr));
}

TEST_F(SavegameTest, ParserTable) {
    // Each case runs the parser alone on a zeroed SavegameData; a NUL after the name is not
    // required, but the checksum, a nonzero count and four bytes per par are.
    struct {
        const char *what;
        Bytes b;
        bool ok;
    } cases[] = {
        {"empty", {}, false},
        {"one level", {1, 0, 1, 2, 3, 4, 1, 7, 0, 0, 0}, true},
        {"name without NUL", {1, 'x', 1, 2, 3, 4, 1, 7, 0, 0, 0}, true},
        {"no checksum", {1, 0, 1, 2, 3}, false},
        {"count but fewer than 3 bytes after it", {1, 0, 1, 2, 3, 4, 1, 7, 0}, false},
        {"zero levels", {1, 0, 1, 2, 3, 4, 0, 0, 0, 0}, false},
    };
    for (auto &c : cases) {
        SavegameData *sv = static_cast<SavegameData *>(calloc(1, sizeof(SavegameData)));
        EXPECT_EQ(_SV_load_savegame_data(sv, c.b.data(), c.b.size()), c.ok) << c.what;
        _SV_data_free(sv);
    }
}

TEST_F(SavegameTest, WriteFailureIsReported) {
    free(pack->file_name);
    // The old name is freed and replaced with a path in a directory that does not exist, so the
    // savegame cannot be written.
    pack->file_name = strdup("missing/dir.lvp");
    EXPECT_FALSE(SV_write(pack));
}

TEST_F(SavegameTest, ChangedPackRefusesItsOldSave) {
    ASSERT_TRUE(SV_write(pack));
    // The same levels with another author give different file bytes, and the old save must be
    // refused without loading anything.
    Bytes changed = pvdata::pack_bytes(
        "Pack", "B", {pvdata::empty_level(), pvdata::empty_level(), pvdata::empty_level()});
    Levelpack *other = nullptr;
    ASSERT_TRUE(_LP_load_levelpack("p.lvp", changed.data(), changed.size(), &other));
    bool loaded = true;
    EXPECT_FALSE(SV_load(other, &loaded));
    EXPECT_FALSE(loaded);
    LP_free_levelpack(&other);
}

// Each par is clamped to the maximum and split into five decimal digits, most significant first:
// 12345 with maximum 9999 gives 0 9 9 9 9, and 4000000000 with an equal maximum gives 9 9 9 9 9.
TEST(ParDigits, SplitsAndClamps) {
    struct {
        uint32_t value, maximum;
        uint8_t digits[5];
    } cases[] = {
        {12345, 9999, {0, 9, 9, 9, 9}},  {7, 9999, {0, 0, 0, 0, 7}},
        {0, 9999, {0, 0, 0, 0, 0}},      {12345, 99999, {1, 2, 3, 4, 5}},
        {10203, 99999, {1, 0, 2, 0, 3}}, {4000000000u, 4000000000u, {9, 9, 9, 9, 9}},
    };
    for (auto &c : cases) {
        uint8_t digits[5] = {};
        U_set_par_to_array(digits, c.value, c.maximum);
        EXPECT_EQ(0, memcmp(digits, c.digits, 5)) << c.value;
    }
}
