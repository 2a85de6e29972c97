// plumvault-sim: plays one level of a levelpack headless with a string of
// moves and tells how it ends. For level designers and tests.
//
//   plumvault-sim FILE.lvp LEVEL MOVES [--json]
//
// LEVEL is a 0-based index; MOVES a string over L (step left), R (step right),
// A (action) and U (undo); spaces are ignored.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/levelpack.h"
#include "platform/audio.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "rl_test.h"
#include "sim_report.h"
#include "sim_run.h"

static constexpr int EXIT_BAD_INPUT = 2;

static int _sim_usage(const char *why) {
    std::fprintf(stderr, "plumvault-sim: %s\nusage: plumvault-sim FILE.lvp LEVEL MOVES [--json]\n",
                 why);
    return EXIT_BAD_INPUT;
}

static bool _sim_read_file(const char *path, std::vector<std::uint8_t> *bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

static bool _sim_parse_index(const char *text, long *index) {
    if (*text == '\0') return false;
    char *end = nullptr;
    errno = 0;
    *index = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && *text >= '0' && *text <= '9';
}

static std::string _sim_base_name(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The game prints trace lines on standard output and saves progress after a
// won level. The player keeps both out of the way: the traces would spoil the
// report, and the save would overwrite a real savegame with this run's moves.
struct SimQuiet {
    int saved_stdout = -1;
    std::string dir;
};

static bool _sim_quiet_begin(SimQuiet *q) {
    char pattern[] = "/tmp/plumvault-sim-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) return false;
    q->dir = pattern;
    std::fflush(stdout);
    q->saved_stdout = dup(STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (q->saved_stdout < 0 || null_fd < 0) return false;
    dup2(null_fd, STDOUT_FILENO);
    close(null_fd);
    return true;
}

static void _sim_quiet_end(SimQuiet *q) {
    std::fflush(stdout);
    if (q->saved_stdout >= 0) {
        dup2(q->saved_stdout, STDOUT_FILENO);
        close(q->saved_stdout);
    }
    if (!q->dir.empty()) {
        // Anything the game wrote there is of no use once the run is over.
        std::string data = q->dir + "/data";
        std::string sav = data + "/" + (lp ? std::string(lp->file_name) : "") + ".sav";
        unlink(sav.c_str());
        rmdir(data.c_str());
        rmdir(q->dir.c_str());
    }
}

int main(int argc, char **argv) {
    bool json = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        if (std::string(argv[i]) == "--json")
            json = true;
        else
            args.emplace_back(argv[i]);
    }
    if (args.size() != 3) return _sim_usage("expected a levelpack file, a level index and moves");

    std::vector<std::uint8_t> bytes;
    if (!_sim_read_file(args[0].c_str(), &bytes))
        return _sim_usage(("cannot read levelpack file \"" + args[0] + "\"").c_str());
    long index = 0;
    if (!_sim_parse_index(args[1].c_str(), &index))
        return _sim_usage(("level index \"" + args[1] + "\" is not a number").c_str());
    if (!sim_moves_valid(args[2])) return _sim_usage("moves may hold only L, R, A, U and spaces");

    RLT_SetHeadless(true);
    audio_set_mode(false, false);
    SimQuiet quiet;
    if (!_sim_quiet_begin(&quiet)) {
        _sim_quiet_end(&quiet);
        std::fprintf(stderr, "plumvault-sim: cannot set up a scratch directory\n");
        return 1;
    }
    LP_trace = false;
    const std::string name = _sim_base_name(args[0]);
    if (bytes.empty() || !_LP_load_levelpack(name.c_str(), bytes.data(), bytes.size(), &lp)) {
        _sim_quiet_end(&quiet);
        return _sim_usage(("\"" + args[0] + "\" is not a well-formed levelpack").c_str());
    }
    if (index >= lp->level_count) {
        _sim_quiet_end(&quiet);
        const std::string why = "level index " + args[1] + " is out of range: the pack holds " +
                                std::to_string(lp->level_count) + " levels";
        return _sim_usage(why.c_str());
    }
    if (!sim_start_level(static_cast<int>(index))) {
        _sim_quiet_end(&quiet);
        return _sim_usage(("level " + args[1] + " does not load").c_str());
    }
    const SimResult result = sim_play(args[2]);
    _sim_quiet_end(&quiet);

    const std::string report = json ? sim_report_json(result) : sim_report_text(result);
    std::fputs(report.c_str(), stdout);
    L_leave();
    LP_end_levelpack();
    return 0;
}
