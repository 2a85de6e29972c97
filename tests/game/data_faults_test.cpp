// The data directory missing, read-only or full, and writes cut short: the
// savegame, the pack and the configuration are written through the game's own
// writers, and whatever happens to a write, the file on disk stays whole.
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/config.h"
#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "editor/editor.h"
#include "game_fixture.h"
#include "menu/menu.h"
#include "platform/audio.h"
#include "play/level_play.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_popup.h"

namespace fs = std::filesystem;

namespace pvgame {
namespace {

// One of the game's writers with two versions of its file: `write` puts the
// given version (0 or 1) through the writer the game uses and answers what
// the writer answered (the configuration writer answers nothing: true).
struct Writer {
    const char *name;
    const char *path;
    bool (*write)(int version);
};

bool save_progress(int version) {
    for (int i = 0; i < lp->level_count; i++)
        lp->entries[i].par = static_cast<uint32_t>(version == 0 ? 10 + i : 500 + i);
    return SV_write(lp);
}

bool write_pack(int version) {
    LP_set_name(version == 0 ? "Plumvault" : "Plumvault, edited and saved again");
    return _LE_write_levelpack();
}

bool write_config(int version) {
    config_save(Config{version == 1, version == 0, true});
    return true;
}

const Writer kWriters[] = {
    {"savegame", "data/levels.lvp.sav", save_progress},
    {"pack", "data/levels.lvp", write_pack},
    {"configuration", "data/config.conf", write_config},
};

// The bytes each version gives, written once to learn them.
struct Versions {
    std::string bytes[2];
};
Versions learn_versions(const Writer &w) {
    Versions v;
    for (int version : {1, 0}) {
        EXPECT_TRUE(w.write(version));
        v.bytes[version] = pvtest::read_file(w.path);
    }
    EXPECT_NE(v.bytes[0], v.bytes[1]);
    return v;
}

// A temporary file beside the real one that a write left behind.
bool leftover_beside(const char *path) {
    const std::string dir = fs::path(path).parent_path().string();
    const std::string base = fs::path(path).filename().string();
    for (const fs::directory_entry &e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name != base && name.rfind(base, 0) == 0 && name != base + ".bak" &&
            name != base + ".sav")
            return true;
    }
    return false;
}

class DataFaults : public Game {
  protected:
    void SetUp() override {
        Game::SetUp();
        ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
    }
    void TearDown() override {
        std::error_code ignored; // gone already when a test failed without it
        fs::permissions("data", fs::perms::owner_write, fs::perm_options::add, ignored);
        if (lp != nullptr && !started) LP_end_levelpack();
        Game::TearDown();
    }
};

// A writer killed at any moment leaves the old file or the new one, whole:
// never a mix, a stub or no file. Each round the child writes the version the
// file does not hold, then the two in turn, until it is killed; the kills
// land before and after its first write, so both outcomes are seen.
TEST_F(DataFaults, AWriteKilledMidWayLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(20261216);
    for (const Writer &w : kWriters) {
        SCOPED_TRACE(w.name);
        const Versions v = learn_versions(w);
        int held = 0; // the version on disk
        int kept = 0, replaced = 0;
        // At least a dozen kills, and more (up to four dozen) until both
        // outcomes have been seen.
        for (int round = 0; round < 48 && (round < 12 || kept == 0 || replaced == 0); round++) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int version = 1 - held;; version = 1 - version)
                    w.write(version);
            }
            usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string now = pvtest::read_file(w.path);
            if (now == v.bytes[held]) {
                kept++;
            } else if (now == v.bytes[1 - held]) {
                replaced++;
                held = 1 - held;
            } else {
                FAIL() << "round " << round << ": a torn file of " << now.size() << " bytes";
            }
        }
        EXPECT_GT(kept, 0);
        EXPECT_GT(replaced, 0);
        // What a killed write left beside the file is taken up by the next.
        EXPECT_TRUE(w.write(0));
        EXPECT_EQ(pvtest::read_file(w.path), v.bytes[0]);
        EXPECT_FALSE(leftover_beside(w.path));
    }
    // The files left are the game's own: each reads back.
    Levelpack *pack = nullptr;
    ASSERT_TRUE(LP_load_levelpack_from_file("levels.lvp", &pack));
    LP_free_levelpack(&pack);
    bool loaded = false;
    EXPECT_TRUE(SV_load(lp, &loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(lp->entries[1].par, 11u);
    EXPECT_TRUE(config_load().music);
}

// Makes data/ read-only for as long as it lives. Root writes anywhere, so a
// test run as root gives up root's rights meanwhile (only the effective user
// changes, which it takes back at the end).
class ReadOnlyData {
  public:
    ReadOnlyData() {
        fs::permissions("data", fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        if (geteuid() == 0) {
            // The game's files must stay readable for the other user, who
            // keeps root's group.
            const fs::perms readable = fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec;
            fs::permissions(fs::current_path(), readable, fs::perm_options::add);
            for (const fs::directory_entry &e : fs::recursive_directory_iterator("."))
                fs::permissions(e.path(), readable, fs::perm_options::add);
            EXPECT_EQ(seteuid(kNobody), 0);
            dropped_ = true;
        }
    }
    ~ReadOnlyData() {
        if (dropped_) {
            EXPECT_EQ(seteuid(0), 0);
        }
        fs::permissions("data", fs::perms::owner_write, fs::perm_options::add);
    }
    ReadOnlyData(const ReadOnlyData &) = delete;
    ReadOnlyData &operator=(const ReadOnlyData &) = delete;

  private:
    static constexpr uid_t kNobody = 65534;
    bool dropped_ = false;
};

// A file cannot grow past `bytes` for as long as it lives: a write beyond it
// fails with EFBIG, as a full disk fails it, part of the way through.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

  private:
    rlimit old_{};
    sighandler_t old_handler_ = nullptr;
};

enum Fault { NO_DATA_DIR, READ_ONLY, FULL };
struct FaultCase {
    const char *name;
    Fault fault;
};
const FaultCase kFaults[] = {
    {"data/ missing", NO_DATA_DIR},
    {"data/ read-only", READ_ONLY},
    {"disk full", FULL},
};

// Runs fn under the fault. A missing data/ is moved aside and put back.
void under(Fault fault, size_t new_size, const std::function<void()> &fn) {
    switch (fault) {
    case NO_DATA_DIR:
        fs::rename("data", "data.away");
        fn();
        EXPECT_FALSE(fs::exists("data")) << "no writer makes the directory";
        fs::rename("data.away", "data");
        break;
    case READ_ONLY: {
        ReadOnlyData read_only;
        fn();
        break;
    }
    case FULL: {
        FullDisk full(new_size / 2);
        fn();
        break;
    }
    }
}

// Every writer under every fault: the writer says it failed (the savegame and
// the pack), the old file is whole and nothing is left beside it.
TEST_F(DataFaults, AFailedWriteSaysSoAndKeepsTheOldFile) {
    for (const Writer &w : kWriters) {
        const Versions v = learn_versions(w);
        for (const FaultCase &f : kFaults) {
            SCOPED_TRACE(std::string(w.name) + ", " + f.name);
            ASSERT_TRUE(w.write(0));
            bool answer = true;
            under(f.fault, v.bytes[1].size(), [&] { answer = w.write(1); });
            if (w.write != write_config) {
                EXPECT_FALSE(answer);
            }
            EXPECT_EQ(pvtest::read_file(w.path), v.bytes[0]);
            EXPECT_FALSE(leftover_beside(w.path));
        }
    }
}

// The same faults met by the running game: a won level goes on to its
// overlay, the audio setting changes, and the editor says the pack was not
// saved; no file is harmed.
TEST_F(DataFaults, TheGameGoesOnAndTheEditorSaysThePackWasNotSaved) {
    const std::vector<LevelSolution> solutions = read_solutions();
    ASSERT_FALSE(solutions.empty());
    ASSERT_TRUE(save_progress(0));
    const std::string savegame = pvtest::read_file(kWriters[0].path);
    LP_end_levelpack();
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame());
    RLT_SetDrawingSkipped(true);
    for (const FaultCase &f : kFaults) {
        SCOPED_TRACE(f.name);
        const std::string pack = pvtest::read_file("data/levels.lvp");
        const std::string config = pvtest::read_file("data/config.conf");
        ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
        lp->current_level = 0;
        game_status_new = GAME_STATUS_LEVEL;
        ASSERT_TRUE(frame());
        ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
        under(f.fault, 16, [&] {
            driver().player.start(solutions[0].moves);
            EXPECT_TRUE(run_until([] { return L_play.goal_reached; }, 3000));
            EXPECT_FALSE(_UX_popup_enabled) << "a savegame not written is not reported";
            const bool music_before = audio_has_music;
            tap(KEY_M); // the audio mode: the configuration is written
            EXPECT_NE(audio_has_music, music_before);
            game_status_new = GAME_STATUS_EDITOR;
            ASSERT_TRUE(frame());
            ASSERT_EQ(game_status, GAME_STATUS_EDITOR) << _UX_popup_buffer;
            LE_save_levelpack = true;
            ASSERT_TRUE(frame());
            ASSERT_TRUE(_UX_popup_enabled);
            EXPECT_STREQ(_UX_popup_buffer, "Error while saving levelpack");
        });
        tap(KEY_ENTER);
        EXPECT_FALSE(_UX_popup_enabled);
        EXPECT_EQ(pvtest::read_file(kWriters[0].path), savegame);
        EXPECT_EQ(pvtest::read_file("data/levels.lvp"), pack);
        EXPECT_EQ(pvtest::read_file("data/config.conf"), config);
        game_status_new = GAME_STATUS_MENU;
        ASSERT_TRUE(frame());
        release_game_state();
        ASSERT_TRUE(frame());
    }
}

// Without data/ the game still starts, writes nothing, and its Play says the
// levels cannot be loaded.
TEST_F(DataFaults, NoDataDirectoryAtStartUp) {
    LP_end_levelpack();
    fs::remove_all("data");
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame());
    ASSERT_EQ(game_status, GAME_STATUS_MENU);
    tap(KEY_ENTER); // Play
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_STREQ(_UX_popup_buffer, M_TEXT_LEVELS_ERROR);
    EXPECT_EQ(lp, nullptr);
    EXPECT_FALSE(fs::exists("data"));
}

} // namespace
} // namespace pvgame
