// The editor's operations on the loaded pack.
#include <gtest/gtest.h>

#include <cstring>

#include "data/level.h"
#include "data/levelpack.h"
#include "pack_fixture.h"
#include "pv_test.h"

using pvdata::Bytes;

namespace {

// A pack of n levels named by index, with par = 10 + index, loaded into lp.
class EditTest : public testing::Test {
  protected:
    // Each level is named "L" plus its index and has its index as extra value. It has one solid
    // record at row 13, column 2, keycard and reader at (15, 20) (written as none), and the exit
    // at (13, 5).
    void load(int n) {
        std::vector<Bytes> levels;
        for (int i = 0; i < n; i++)
            levels.push_back(pvdata::level_bytes("L" + std::to_string(i), i, pvdata::walled_grid(),
                                                 {1, 13, 2, 1}, {0}, {0}, {0}, {0},
                                                 {15, 20, 15, 20, 13, 5}));
        Bytes file = pvdata::pack_bytes("P", "A", levels);
        // The raw loader applies no seal check. Names and par are then set by hand so tests can
        // tell entries apart.
        ASSERT_TRUE(_LP_load_levelpack("p.lvp", file.data(), file.size(), &lp));
        for (int i = 0; i < n; i++) {
            lp->entries[i].name = strdup(("L" + std::to_string(i)).c_str());
            lp->entries[i].par = 10 + i;
        }
    }
    // Tracing is off so the loader prints nothing during these tests.
    void SetUp() override { LP_trace = false; }
    void TearDown() override {
        // Ends the pack only if one was loaded, which also sets lp back to null.
        if (lp) LP_end_levelpack();
        LP_trace = true;
    }
};

} // namespace

// With lp null, every edit returns false and the setters leave lp null.
TEST_F(EditTest, NoPackRefusesEverything) {
    EXPECT_FALSE(LP_add_level());
    EXPECT_FALSE(LP_delete_level(0));
    EXPECT_FALSE(LP_move_level(0, 1));
    EXPECT_FALSE(LP_replace_raw_level(0, EMPTY_LEVEL_RAW_DATA, 344, "x", 1));
    LP_set_name("x");
    LP_set_author("y");
    EXPECT_EQ(lp, nullptr);
}

TEST_F(EditTest, RenameAndAuthorCopyTheText) {
    load(1);
    // A writable buffer: changing it after the call shows the pack keeps its own copy.
    char text[] = "New name that is longer";
    LP_set_name(text);
    LP_set_author("");
    text[0] = 'X';
    EXPECT_STREQ(lp->name, "New name that is longer");
    EXPECT_STREQ(lp->author, "");
    // Setting a field from its own text, or from a pointer into the name, must still give the
    // right strings.
    LP_set_name(lp->name); // its own text
    LP_set_author(lp->name + 4);
    EXPECT_STREQ(lp->name, "New name that is longer");
    EXPECT_STREQ(lp->author, "name that is longer");
}

TEST_F(EditTest, AddingNamesTheLevelByItsIndex) {
    load(3);
    ASSERT_TRUE(LP_add_level());
    ASSERT_EQ(lp->level_count, 4);
    const LevelpackEntry &e = lp->entries[3];
    EXPECT_STREQ(e.name, "Level #003");
    EXPECT_EQ(e.par, 0u);
    EXPECT_EQ(e.level_value, 0);
    ASSERT_EQ(e.raw_len, 344u);
    Bytes expected(EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA + 344);
    // The empty level's name "Level #000" has its digits at offsets 8 to 10, so the fourth level
    // differs only in byte 10.
    expected[10] = '3';
    EXPECT_EQ(0, memcmp(e.raw_data, expected.data(), 344));
    Level *lv = nullptr;
    ASSERT_TRUE(L_load_level_from_raw_data(3, e.raw_data, e.raw_len, &lv));
    EXPECT_STREQ(lv->name, "Level #003");
    L_unload_level(lv);
    free(lv);
    EXPECT_EQ(lp->entries[0].par, 10u); // others untouched
}

TEST_F(EditTest, TheLimitIs250Levels) {
    load(1);
    // Grows the pack to 249 levels. The 250th add must still succeed, the 251st is refused and the
    // count stays at 250.
    while (lp->level_count < 249)
        ASSERT_TRUE(LP_add_level());
    ASSERT_TRUE(LP_add_level());
    EXPECT_EQ(lp->level_count, 250);
    EXPECT_STREQ(lp->entries[249].name, "Level #249");
    // The index's three digits are written into the raw name at offset 8 for every added level.
    EXPECT_EQ(0, memcmp(lp->entries[249].raw_data + 8, "249", 3));
    EXPECT_EQ(0, memcmp(lp->entries[123].raw_data + 8, "123", 3));
    EXPECT_FALSE(LP_add_level());
    EXPECT_EQ(lp->level_count, 250);
}

TEST_F(EditTest, DeleteRefusalsAndOrder) {
    load(1);
    // The only level of a pack cannot be deleted.
    EXPECT_FALSE(LP_delete_level(0));
    EXPECT_EQ(lp->level_count, 1);
    LP_end_levelpack();
    load(2);
    // Index 2 is past the end of a two-level pack.
    EXPECT_FALSE(LP_delete_level(2));
    ASSERT_TRUE(LP_delete_level(0));
    ASSERT_EQ(lp->level_count, 1);
    EXPECT_STREQ(lp->entries[0].name, "L1");
    EXPECT_EQ(lp->entries[0].par, 11u);
    LP_end_levelpack();
    load(4);
    // Deleting from the middle shifts the later entries down in their order.
    ASSERT_TRUE(LP_delete_level(2));
    const char *names[] = {"L0", "L1", "L3"};
    for (int i = 0; i < 3; i++)
        EXPECT_STREQ(lp->entries[i].name, names[i]);
}

TEST_F(EditTest, MoveRefusalsAndSwap) {
    load(1);
    EXPECT_FALSE(LP_move_level(0, 1));
    LP_end_levelpack();
    load(3);
    // Refused moves go past either end, use a direction of 0, or step by more than one.
    struct {
        uint8_t index;
        int8_t dir;
    } refused[] = {{0, -1}, {2, 1}, {3, -1}, {1, 0}, {0, 2}, {2, -2}, {1, 127}};
    for (auto &r : refused)
        EXPECT_FALSE(LP_move_level(r.index, r.dir)) << int(r.index) << " " << int(r.dir);
    // The raw pointer is kept to show that a move swaps entries rather than copying their bytes.
    const uint8_t *raw2 = lp->entries[2].raw_data;
    ASSERT_TRUE(LP_move_level(2, -1));
    EXPECT_STREQ(lp->entries[1].name, "L2");
    EXPECT_EQ(lp->entries[1].par, 12u);
    EXPECT_EQ(lp->entries[1].raw_data, raw2);
    EXPECT_STREQ(lp->entries[2].name, "L1");
    EXPECT_EQ(lp->entries[2].par, 11u);
    // Moving levels leaves the current level index unchanged.
    EXPECT_EQ(lp->current_level, 0);
}

TEST_F(EditTest, ReplaceKeepsParAndCopies) {
    load(2);
    Bytes raw(EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA + 344);
    char name[] = "Edited";
    // The raw bytes and the name are copied, so changing the sources afterwards must not reach the
    // entry. Par stays 11.
    EXPECT_TRUE(LP_replace_raw_level(1, raw.data(), uint32_t(raw.size()), name, -3));
    raw[0] = 0;
    name[0] = 'X';
    const LevelpackEntry &e = lp->entries[1];
    EXPECT_STREQ(e.name, "Edited");
    EXPECT_EQ(e.level_value, -3);
    EXPECT_EQ(e.par, 11u);
    ASSERT_EQ(e.raw_len, 344u);
    // The first raw byte is 11, the length of "Level #000" with its NUL, and it is untouched by
    // the later change to raw[0].
    EXPECT_EQ(e.raw_data[0], 11);
    // Index 2 is past the end, so the replace is refused and the pack stays as it was.
    EXPECT_FALSE(LP_replace_raw_level(2, EMPTY_LEVEL_RAW_DATA, 344, "no", 0));
    EXPECT_EQ(lp->level_count, 2);
    EXPECT_STREQ(lp->entries[0].name, "L0");
}
