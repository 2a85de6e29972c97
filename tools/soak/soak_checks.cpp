// The data directory after a game: every pack in it accepted by the pack tool,
// the savegame whole, the configuration in its one form.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/config.h"
#include "data/savegame.h"
#include "soak.h"

extern char **environ;

namespace fs = std::filesystem;

static std::string read_whole(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs the pack tool's check; "" when it accepts the file.
static std::string pack_tool_check(const std::string &tool, const std::string &pack) {
    const std::string log = "pack-check.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::string check = "check";
    std::string file = pack;
    std::string program = tool;
    // Acceptance only: whether randomly edited levels can be won is no fault.
    std::string no_solve = "--no-solve";
    char *argv[] = {program.data(), check.data(), file.data(), no_solve.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "cannot run " + tool;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return "lost the pack tool";
    const std::string output = read_whole(log);
    fs::remove(log);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return "plumvault-pack check " + pack + " refused it:\n" + output;
}

static std::string check_savegame(const std::string &path) {
    if (!fs::exists(path)) return "";
    const std::string bytes = read_whole(path);
    auto *sv = static_cast<SavegameData *>(std::calloc(1, sizeof(SavegameData)));
    const bool parsed = _SV_load_savegame_data(
        sv, reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    _SV_data_free(sv);
    return parsed ? ""
                  : path + " is not a whole savegame (" + std::to_string(bytes.size()) + " bytes)";
}

static std::string check_config() {
    const std::string text = read_whole(CONFIG_PATH);
    static const std::regex form("fullscreen=[01];music=[01];fx=[01]");
    if (std::regex_match(text, form)) return "";
    return std::string(CONFIG_PATH) + " reads \"" + text + "\"";
}

std::string soak_check_data(const std::string &pack_tool) {
    if (!fs::exists("data/levels.lvp")) return "data/levels.lvp is gone";
    std::string why = pack_tool_check(pack_tool, "data/levels.lvp");
    // The backup the editor keeps is the pack a player puts back by hand.
    if (why.empty() && fs::exists("data/levels.lvp.bak"))
        why = pack_tool_check(pack_tool, "data/levels.lvp.bak");
    if (why.empty()) why = check_savegame("data/levels.lvp.sav");
    if (why.empty()) why = check_config();
    return why;
}
