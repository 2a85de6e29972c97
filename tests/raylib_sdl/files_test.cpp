#include <gtest/gtest.h>

#include "pv_test.h"
#include "raylib.h"

TEST(Files, SaveThenLoadRoundTripsAndReplaces) {
    pvtest::TempDir dir;
    char first[] = "first version";
    ASSERT_TRUE(SaveFileData("data/x.bin", first, 13));
    ASSERT_TRUE(SaveFileText("data/x.bin", "second"));
    int size = -1;
    unsigned char *bytes = LoadFileData("data/x.bin", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), size), "second");
    UnloadFileData(bytes);
}

TEST(Files, MissingFileGivesNullAndZeroSize) {
    pvtest::TempDir dir;
    int size = 99;
    EXPECT_EQ(LoadFileData("data/none.bin", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(SaveFileText("no_such_dir/x.txt", "x"));
}
