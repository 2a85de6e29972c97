// The data-directory path rule and the hexadecimal dump.
#include <gtest/gtest.h>

#include <string>

#include "platform/util.h"

namespace {
// Builds the data-directory path for name and suffix and returns it, and checks where
// get_file_path puts the terminator.
std::string path_of(const char *name, const char *suffix) {
    // Eight spare '#' bytes past the reported length let the check below see that the terminator
    // lands exactly at that length.
    std::string buf(get_file_path_len(name, suffix) + 8, '#');
    get_file_path(buf.data(), name, suffix);
    EXPECT_EQ(buf[get_file_path_len(name, suffix)], '\0');
    // c_str() stops the returned copy at that terminator, dropping the '#' padding.
    return buf.c_str();
}
} // namespace

TEST(Paths, DataDirectoryRule) {
    struct {
        const char *name, *suffix, *path;
    } cases[] = {
        {"levels.lvp", nullptr, "data/levels.lvp"},
        {"levels.lvp", ".sav", "data/levels.lvp.sav"},
        {"", nullptr, "data/"},
        {"x", "", "data/x"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(path_of(c.name, c.suffix), c.path);
        EXPECT_EQ(get_file_path_len(c.name, c.suffix), strlen(c.path));
    }
}

TEST(Paths, HexDumpLayout) {
    uint8_t bytes[20];
    // i * 17 wraps in uint8_t: bytes 0 to 15 read 00 to ff, and byte 16 is 272 - 256 = 0x10.
    for (int i = 0; i < 20; i++)
        bytes[i] = uint8_t(i * 17);
    testing::internal::CaptureStdout();
    print_hex(bytes, 20);
    std::string out = testing::internal::GetCapturedStdout();
    // A leading newline, sixteen bytes a row with a three-space gap after each group of eight,
    // then a short last row.
    EXPECT_EQ(out, "\n"
                   "00 11 22 33 44 55 66 77   88 99 aa bb cc dd ee ff   \n"
                   "10 21 32 43 \n");
    testing::internal::CaptureStdout();
    print_hex(bytes, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n");
}
