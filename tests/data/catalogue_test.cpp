// The catalogue: only an intact built-in pack gives a row.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "data/catalogue.h"
#include "data/levelpack.h"
#include "pack_fixture.h"
#include "pv_test.h"

using pvdata::Bytes;

namespace {

// Each test builds the preview list and ends any loaded pack, checking what the catalogue keeps
// and what it frees.
class CatalogueTest : public testing::Test {
  protected:
    // Quiets the level-pack trace for the test; TearDown turns it back on.
    void SetUp() override { LP_trace = false; }
    void TearDown() override {
        // Frees the list that build left; this also runs when a test already freed it or built
        // nothing.
        LP_free_preview_list(&list, &count);
        if (lp) LP_end_levelpack();
        LP_trace = true;
    }
    // Captures stdout during the build so tests can check which file names the catalogue printed.
    void build() {
        testing::internal::CaptureStdout();
        LP_init_preview_list(&list, &count);
        out = testing::internal::GetCapturedStdout();
    }
    pvtest::TempDir dir;
    LevelpackPreview *list = nullptr;
    int count = 0;
    std::string out;
};

} // namespace

TEST_F(CatalogueTest, ShippedPackGivesOneRow) {
    pvtest::copy_shipped_data();
    // A valid pack under a different name, which must not add a row.
    pvdata::write_bytes("data/other.lvp", pvdata::pack_bytes("O", "A", {pvdata::empty_level()}));
    // The build must return to the starting directory.
    std::string cwd = std::filesystem::current_path();
    build();
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].file_name, "levels.lvp");
    EXPECT_EQ(list[0].checksum, LP_BUILTIN_CHECKSUM);
    EXPECT_GE(list[0].level_count, 6);
    EXPECT_NE(out.find("levels.lvp\n"), std::string::npos);
    // No pack stays loaded after the list is built.
    EXPECT_EQ(lp, nullptr);
}

TEST_F(CatalogueTest, TheBuiltInPackCountsOnlyUnderItsOwnName) {
    pvtest::copy_shipped_data();
    // Byte for byte the built-in pack, checksum and all, under other names.
    std::filesystem::copy_file("data/levels.lvp", "data/copy.lvp");
    // A double extension does not count as the built-in name either.
    std::filesystem::copy_file("data/levels.lvp", "data/levels.lvp.lvp");
    build();
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].file_name, "levels.lvp");
    LP_free_preview_list(&list, &count);
    // With the real file gone, the copies still give no row.
    std::filesystem::remove("data/levels.lvp");
    build();
    EXPECT_EQ(count, 0);
}

TEST_F(CatalogueTest, OnlyOtherPacksGiveNothing) {
    pvdata::write_bytes("data/a.lvp", pvdata::pack_bytes("A", "A", {pvdata::empty_level()}));
    pvdata::write_bytes("data/b.lvp", pvdata::pack_bytes("B", "B", {pvdata::empty_level()}));
    build();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(CatalogueTest, DirectoryNamedLikeThePackIsSkipped) {
    std::filesystem::create_directory("data/levels.lvp");
    char **files = nullptr;
    int n = -1;
    // A directory named like the pack is not listed as a pack file, and listing still succeeds.
    ASSERT_TRUE(U_list_levelpack_files(&files, &n));
    EXPECT_EQ(n, 0);
    U_list_levelpack_files_free(&files, n);
    EXPECT_EQ(files, nullptr);
}

TEST_F(CatalogueTest, DamagedThenRepaired) {
    pvtest::copy_shipped_data();
    Bytes good = pvdata::read_bytes("data/levels.lvp");
    Bytes bad = good;
    // Flipping every bit of the middle byte changes the data without changing the file length.
    bad[bad.size() / 2] ^= 0xFF;
    pvdata::write_bytes("data/levels.lvp", bad);
    build();
    EXPECT_EQ(count, 0);
    pvdata::write_bytes("data/levels.lvp", good);
    LP_free_preview_list(&list, &count);
    build();
    EXPECT_EQ(count, 1);
}

// A pack loaded beforehand is ended by the build, and the list still finds the shipped pack.
TEST_F(CatalogueTest, EndsTheLoadedPack) {
    pvtest::copy_shipped_data();
    ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
    build();
    EXPECT_EQ(lp, nullptr);
    EXPECT_EQ(count, 1);
}

TEST_F(CatalogueTest, NoDataDirectory) {
    std::filesystem::remove_all("data");
    // Starts from non-null, non-zero outputs so the test shows that a failed listing resets both.
    char **files = reinterpret_cast<char **>(&files);
    int n = 5;
    EXPECT_FALSE(U_list_levelpack_files(&files, &n));
    EXPECT_EQ(files, nullptr);
    EXPECT_EQ(n, 0);
    build();
    EXPECT_EQ(count, 0);
}
