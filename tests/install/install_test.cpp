// The game as a Linux install: the files cmake's install step puts under a
// prefix, the desktop entry, and the installed command that runs the game in
// each player's own folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/config.h"
#include "install_fixture.h"
#include "pv_test.h"

namespace fs = std::filesystem;

namespace pvinstall {
namespace {

constexpr int kStartTimeoutS = 60;

bool is_executable(const fs::path &p) {
    return fs::is_regular_file(p) && access(p.c_str(), X_OK) == 0;
}

std::set<std::string> names_in(const fs::path &dir) {
    std::set<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

class Installed : public testing::Test {
  protected:
    void SetUp() override {
        prefix = dir.path() + "/prefix";
        std::string log;
        ASSERT_TRUE(install_to(prefix, &log)) << log;
        share = prefix + "/share/plumvault";
        command = prefix + "/bin/plumvault";
        // Spaces, quotes, a glob and a command substitution: the command must
        // take the folder's name as it is and run nothing from it.
        home = dir.path() + "/home 'x' * $(touch pwned) `touch pwned`";
        fs::create_directories(home);
        user = home + "/.local/share/plumvault";
    }

    // Starts the installed command and lets it run until the game has written
    // its configuration into the player's folder (the first thing it does
    // once its window is open), then ends it. The intro and the screens after
    // it would wait for a key forever.
    bool start_game(const std::vector<std::string> &env, const std::string &folder) {
        const std::string config = folder + "/" + CONFIG_PATH;
        fs::remove(config);
        const pid_t pid = start({command}, env);
        if (pid == 0) return false;
        const bool started = wait_for_file(pid, config, kStartTimeoutS);
        stop(pid);
        return started;
    }

    pvtest::TempDir dir;
    std::string prefix, share, command, home, user;
};

TEST_F(Installed, PutsEveryFileInItsPlace) {
    EXPECT_TRUE(is_executable(command));
    EXPECT_TRUE(is_executable(prefix + "/libexec/plumvault/plumvault"));
    EXPECT_EQ(names_in(share + "/assets"), names_in(pvtest::source_path("assets")));
    for (const char *name : {"sprites.png", "font2.ttf", "m1_loop.mp3", "reset.wav"})
        EXPECT_EQ(pvtest::read_file(share + "/assets/" + name),
                  pvtest::read_file(pvtest::source_path(std::string("assets/") + name)))
            << name;
    // Only the built-in pack: no settings or savegame of the build machine.
    EXPECT_EQ(names_in(share + "/data"), std::set<std::string>{"levels.lvp"});
    EXPECT_EQ(pvtest::read_file(share + "/data/levels.lvp"),
              pvtest::read_file(pvtest::source_path("data/levels.lvp")));
}

TEST_F(Installed, DesktopEntryIsValidAndNamesTheCommandAndIcon) {
    const std::string entry = prefix + "/share/applications/plumvault.desktop";
    ASSERT_TRUE(fs::exists(entry));
    const RunResult check = run({"/usr/bin/desktop-file-validate", entry}, {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(check.status, 0) << "desktop-file-validate (scripts/deps.sh installs it): "
                               << check.output;
    EXPECT_EQ(check.output, "") << "no warnings either";

    const std::string text = pvtest::read_file(entry);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=plumvault\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=plumvault\n"), std::string::npos) << text;
    EXPECT_TRUE(is_executable(prefix + "/bin/plumvault")) << "the command the entry runs";

    int icons = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(prefix + "/share/icons/hicolor")) {
        const fs::path icon = e.path() / "apps" / "plumvault.png";
        int w = 0, h = 0;
        ASSERT_TRUE(png_size(icon, &w, &h)) << icon;
        EXPECT_EQ(e.path().filename().string(), std::to_string(w) + "x" + std::to_string(h));
        icons++;
    }
    EXPECT_GE(icons, 1);
}

TEST_F(Installed, FirstStartMakesThePlayersFolderAndASecondKeepsTheSavegame) {
    const std::vector<std::string> env = headless_env(home);
    ASSERT_TRUE(start_game(env, user)) << pvtest::read_file("game_output.txt");

    // The game ran in the player's folder: it wrote its settings there.
    EXPECT_TRUE(fs::is_regular_file(user + "/" + CONFIG_PATH));
    ASSERT_TRUE(fs::is_directory(user + "/data"));
    EXPECT_FALSE(fs::is_symlink(user + "/data")) << "a copy the player can write to";
    EXPECT_NE(fs::status(user + "/data").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(fs::status(user + "/data/levels.lvp").permissions() & fs::perms::owner_write,
              fs::perms::none);
    EXPECT_EQ(pvtest::read_file(user + "/data/levels.lvp"),
              pvtest::read_file(share + "/data/levels.lvp"));
    EXPECT_TRUE(fs::is_symlink(user + "/assets"));
    EXPECT_TRUE(fs::equivalent(user + "/assets", share + "/assets"));
    EXPECT_FALSE(fs::exists(user + "/data.partial"));

    // What the game keeps for the player: progress, and the settings.
    const std::string save = user + "/data/levels.lvp.sav";
    pvtest::write_file(save, "progress of the first start");
    pvtest::write_file(user + "/" + CONFIG_PATH, "music=0");
    ASSERT_TRUE(start_game(env, user)) << pvtest::read_file("game_output.txt");
    EXPECT_EQ(pvtest::read_file(save), "progress of the first start");
    EXPECT_FALSE(fs::exists(user + "/data/levels.lvp.bak")) << "the same pack is no upgrade";

    // Nothing in the folder names was run.
    EXPECT_FALSE(fs::exists(dir.path() + "/pwned"));
    EXPECT_FALSE(fs::exists(home + "/pwned"));
    EXPECT_FALSE(fs::exists(user + "/pwned"));
}

struct DataHomeCase {
    const char *name;
    const char *xdg;    // XDG_DATA_HOME, nullptr for unset; "@" stands for the temp dir
    const char *folder; // expected player folder below the temp dir, "" for the home one
};

TEST_F(Installed, PlayersFolderFollowsTheDataHome) {
    const DataHomeCase cases[] = {
        {"unset", nullptr, ""},
        {"absolute", "@/xdg data", "/xdg data/plumvault"},
        // A relative data home is invalid and ignored, never taken from the
        // directory the command happens to be started in.
        {"relative", "relative data", ""},
        {"empty", "", ""},
    };
    for (const DataHomeCase &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home + "/.local");
        std::vector<std::string> extra;
        if (c.xdg != nullptr) {
            std::string xdg = c.xdg;
            if (xdg.starts_with("@")) xdg = dir.path() + xdg.substr(1);
            extra.push_back("XDG_DATA_HOME=" + xdg);
        }
        const std::string folder = *c.folder ? dir.path() + c.folder : user;
        ASSERT_TRUE(start_game(headless_env(home, extra), folder))
            << pvtest::read_file("game_output.txt");
        EXPECT_TRUE(fs::is_regular_file(folder + "/data/levels.lvp"));
        EXPECT_EQ(fs::exists(user), folder == user);
        EXPECT_FALSE(fs::exists(dir.path() + "/relative data"));
    }
}

TEST_F(Installed, AnUpgradedPackReplacesThePlayersAndKeepsTheOld) {
    const std::vector<std::string> env = headless_env(home);
    ASSERT_TRUE(start_game(env, user));
    // As if the player's pack came from an older version of the game.
    const std::string pack = user + "/data/levels.lvp";
    pvtest::write_file(pack, "the pack of an older version");
    pvtest::write_file(pack + ".sav", "progress");
    ASSERT_TRUE(start_game(env, user));
    EXPECT_EQ(pvtest::read_file(pack), pvtest::read_file(share + "/data/levels.lvp"));
    EXPECT_EQ(pvtest::read_file(pack + ".bak"), "the pack of an older version");
    EXPECT_EQ(pvtest::read_file(pack + ".sav"), "progress");
}

TEST_F(Installed, WithoutAnyHomeTheCommandRefusesAndWritesNothing) {
    const RunResult r =
        run({command}, {"PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=dummy"}, kStartTimeoutS);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("HOME"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() + "/plumvault"));
    EXPECT_FALSE(fs::exists(dir.path() + "/.local"));
}

// A broken install is told apart from a game that fails, before the
// player's folder is touched.
TEST_F(Installed, AnIncompleteInstallIsReportedAndNothingIsWritten) {
    for (const char *gone : {"share/plumvault/assets", "share/plumvault/data/levels.lvp",
                             "libexec/plumvault/plumvault"}) {
        SCOPED_TRACE(gone);
        const std::string path = prefix + "/" + gone;
        const std::string kept = dir.path() + "/kept";
        fs::rename(path, kept);
        const RunResult r = run({command}, headless_env(home), kStartTimeoutS);
        fs::rename(kept, path);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("incomplete"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(user));
    }
}

} // namespace
} // namespace pvinstall
