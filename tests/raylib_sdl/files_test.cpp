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

#include <sys/stat.h>

struct ModeCase {
    const char *name;
    int before; // -1: no file yet
    int after;
};

// Replacing a file keeps its permissions (a savegame kept private stays
// private); a new file is readable by all and writable by its owner.
TEST(Files, ReplacedFileKeepsItsPermissions) {
    pvtest::TempDir dir;
    const ModeCase cases[] = {
        {"new file", -1, 0644},
        {"private file", 0600, 0600},
        {"group-readable file", 0640, 0640},
        {"read-only for others", 0604, 0604},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const char *path = "data/mode.sav";
        unlink(path);
        if (c.before >= 0) {
            ASSERT_TRUE(SaveFileText(path, "old"));
            ASSERT_EQ(chmod(path, static_cast<mode_t>(c.before)), 0);
        }
        ASSERT_TRUE(SaveFileText(path, "new"));
        struct stat st;
        ASSERT_EQ(stat(path, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.after));
        EXPECT_EQ(pvtest::read_file(path), "new");
    }
}

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

// A save killed at any moment leaves the old file whole or the new one whole,
// never a mix or a stub. The child process saves over and over; the parent
// kills it at random moments and checks the file each time.
TEST(Files, SaveKilledMidWriteLeavesAWholeFile) {
    pvtest::TempDir dir;
    const std::string old_bytes(300000, 'A');
    const std::string new_bytes(900000, 'B');
    ASSERT_TRUE(SaveFileText("data/game.sav", old_bytes.c_str()));
    std::mt19937 rng(1234);
    int saw_old = 0, saw_new = 0;
    for (int round = 0; round < 60; round++) {
        // Each round starts again from the old file.
        ASSERT_TRUE(SaveFileText("data/game.sav", old_bytes.c_str()));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                SaveFileText("data/game.sav", new_bytes.c_str());
        }
        usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string now = pvtest::read_file("data/game.sav");
        if (now == old_bytes)
            saw_old++;
        else if (now == new_bytes)
            saw_new++;
        else
            FAIL() << "round " << round << ": torn file of " << now.size() << " bytes";
    }
    // Both outcomes happened, so the kills did land mid-save.
    EXPECT_GT(saw_old, 0);
    EXPECT_GT(saw_new, 0);
    std::printf("kills before the rename: %d, after: %d\n", saw_old, saw_new);
}

TEST(Files, BadArgumentsAndDirectoriesAreRefused) {
    pvtest::TempDir dir;
    ASSERT_TRUE(SaveFileText("data/x.txt", "one"));
    // A directory in the way of the file name is an error, not a crash.
    EXPECT_FALSE(SaveFileText("data", "two"));
    EXPECT_FALSE(SaveFileData("data/y.bin", nullptr, 5));
    EXPECT_FALSE(SaveFileData("data/y.bin", nullptr, -1));
    EXPECT_TRUE(SaveFileData("data/empty.bin", nullptr, 0));
    int size = -1;
    unsigned char *none = LoadFileData("data/empty.bin", &size);
    EXPECT_EQ(size, 0);
    UnloadFileData(none);
    EXPECT_TRUE(FileExists("data/x.txt"));
    EXPECT_FALSE(FileExists("data/none.txt"));
    EXPECT_EQ(pvtest::read_file("data/x.txt"), "one");
}
