// plumvault-soak [--seconds S] [--frames F] [--seed N] [--draw-every K] [--keep]
// Plays games with the random player until S seconds or F frames are spent
// (whichever comes first; 20 seconds when neither is given), each game in a
// process of its own, and checks the data directory after each one. Exit
// status 0 when every game ended cleanly and the data stayed sound.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "soak.h"

namespace fs = std::filesystem;

namespace {

// Applies only when neither --seconds nor --frames sets a limit.
constexpr double DEFAULT_SECONDS = 20.0;
// A game that overruns its deadline by this much is taken for hung.
constexpr unsigned HANG_SECONDS = 300;

// Zero seconds and zero frames both mean the limit is unset; source and pack_tool default to the
// build's macros.
struct Options {
    double seconds = 0;
    std::uint64_t frames = 0;
    std::uint64_t seed = 0;
    bool seeded = false;
    int draw_every = 0;
    bool keep = false;
    std::string source = PV_SOURCE_DIR;
    std::string pack_tool = PV_PACK_TOOL;
};

// Exit status 2 sets a usage error apart from a failed soak, which exits with 1.
int usage() {
    std::fprintf(stderr, "usage: plumvault-soak [--seconds S] [--frames F] [--seed N] "
                         "[--draw-every K] [--keep] [--source DIR] [--pack-tool PATH]\n");
    return 2;
}

// --keep is the only flag without a value: any other flag in last place fails, and so does any
// unknown flag. Values are read with strtod and strtoull without checks, so text that is not a
// number reads as 0.
bool parse(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--keep") {
            o.keep = true;
        } else if (!has_value) {
            return false;
        } else if (arg == "--seconds") {
            o.seconds = std::strtod(argv[++i], nullptr);
        } else if (arg == "--frames") {
            o.frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--seed") {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
            o.seeded = true;
        } else if (arg == "--draw-every") {
            o.draw_every = std::atoi(argv[++i]);
        } else if (arg == "--source") {
            o.source = argv[++i];
        } else if (arg == "--pack-tool") {
            o.pack_tool = argv[++i];
        } else {
            return false;
        }
    }
    // For example, --frames 5000 alone gives a run with no time limit; with neither limit set, the
    // run gets 20 seconds.
    if (o.seconds <= 0 && o.frames == 0) o.seconds = DEFAULT_SECONDS;
    // An unseeded run takes the clock count modulo 10^9; main prints the seed so that the run can
    // be replayed.
    if (!o.seeded)
        o.seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) %
                 1000000000ull;
    // A negative --draw-every value is refused, and main then prints the usage.
    return o.draw_every >= 0;
}

// Gives the exit code, the signal number with its name, or else the raw status.
std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
}

void report(const Options &o, const SoakStats &s, double seconds, const char *result) {
    std::printf("plumvault-soak: seed %" PRIu64 ": %s\n", o.seed, result);
    std::printf("  %.1f s, %" PRIu64 " frames (%" PRIu64 " drawn), %" PRIu64 " games, %" PRIu64
                " ended by the quit question\n",
                seconds, s.frames, s.drawn_frames, s.games, s.quits);
    std::printf("  editor saves %" PRIu64 " (failed %" PRIu64 "), levels won %" PRIu64 " (%" PRIu64
                " played with recorded moves), close requests %" PRIu64 "\n",
                s.editor_saves, s.editor_save_errors, s.levels_won, s.solutions_started,
                s.close_requests);
    std::printf("  peak RssAnon %" PRIu64 " kB\n", s.peak_rss_anon_kb);
    std::printf("  screens (entries, frames):\n");
    for (int i = 0; i < SOAK_SCREEN_COUNT; i++)
        std::printf("    %-22s %8" PRIu64 " %10" PRIu64 "\n", soak_screen_name(i), s.entries[i],
                    s.screen_frames[i]);
    std::fflush(stdout);
}

// The game process: its own output goes nowhere (the game prints a line for
// every level it loads); the sanitizers' reports still reach stderr.
[[noreturn]] void game_process(const SoakGamePlan &plan, SoakStats *stats) {
    // If /dev/null cannot be opened, stdout is left as it is.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    const double left = plan.deadline - soak_now();
    // With a time limit, the alarm is the whole seconds left plus 300, so 25.7 s left gives 325.
    // With no time limit the deadline is infinite, and the alarm is 300 plus one second per 600
    // frames of budget, so 60000 frames give 400. The default SIGALRM action ends the process, and
    // main reports that as a signal.
    alarm(left < 1e6 ? unsigned(left) + HANG_SECONDS
                     : HANG_SECONDS + unsigned(plan.frame_budget / 600));
    // The status returned by the game's main loop becomes this process's exit status.
    const int status = soak_play_game(plan, stats);
    std::fflush(stdout);
    // exit, not _exit: the leak check runs at exit.
    std::exit(status);
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage();
    std::printf("plumvault-soak: seed %" PRIu64 " (replay with --seed %" PRIu64 ")\n", o.seed,
                o.seed);
    std::fflush(stdout);

    // mkdtemp rewrites the XXXXXX in dir's own buffer, so dir then names the directory it created.
    std::string dir = (fs::temp_directory_path() / "plumvault-soak-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        std::perror("plumvault-soak: mkdtemp");
        return 1;
    }
    // Everything after this uses relative paths such as data/levels.lvp, which resolve inside the
    // scratch copy.
    fs::current_path(dir);
    fs::copy(fs::path(o.source) / "assets", "assets", fs::copy_options::recursive);
    fs::copy(fs::path(o.source) / "data", "data", fs::copy_options::recursive);
    // This copy sits outside data/ and reaches every game as its pristine_pack.
    fs::create_directory("pristine");
    fs::copy_file("data/levels.lvp", "pristine/levels.lvp");

    // The anonymous shared mapping is made before any fork, so each game process writes into the
    // same figures the parent reads, even when that process crashes.
    auto *stats = static_cast<SoakStats *>(mmap(nullptr, sizeof(SoakStats), PROT_READ | PROT_WRITE,
                                                MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (stats == MAP_FAILED) return 1;
    std::memset(stats, 0, sizeof *stats);

    const double start = soak_now();
    // With no time limit the deadline is infinity, and only the frame count ends the loop.
    const double deadline =
        o.seconds > 0 ? start + o.seconds : std::numeric_limits<double>::infinity();
    const std::uint64_t frames =
        o.frames > 0 ? o.frames : std::numeric_limits<std::uint64_t>::max();
    std::string failure;
    // stats->frames sums the frames of every game so far, because each game adds to the shared
    // figures.
    for (std::uint64_t game = 0; stats->frames < frames && soak_now() < deadline; game++) {
        SoakGamePlan plan{
            soak_mix(o.seed + game),      frames - stats->frames, deadline, o.draw_every,
            dir + "/pristine/levels.lvp", dir + "/data/levels"};
        // Flushing before fork keeps buffered output from being printed a second time by the
        // child.
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            failure = "cannot start a game process";
            break;
        }
        // game_process never returns, so the child never reaches the parent's code below.
        if (pid == 0) game_process(plan, stats);
        int status = 0;
        waitpid(pid, &status, 0);
        // A nonzero exit or a signal stops the soak; the screen and frame the child last wrote to
        // the shared stats show where it was.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            failure = "game " + std::to_string(game + 1) + " ended with " + describe(status) +
                      " at its frame " + std::to_string(stats->game_frame) + " on the " +
                      soak_screen_name(stats->current_screen) + " screen";
            break;
        }
        // The data are checked only after a game that ended cleanly.
        failure = soak_check_data(o.pack_tool);
        if (!failure.empty()) {
            failure = "after game " + std::to_string(game + 1) + ": " + failure;
            break;
        }
    }
    const double seconds = soak_now() - start;
    // Leaves the scratch directory before it may be removed.
    fs::current_path("/");
    // The scratch data stay on disk when the soak failed or --keep was given.
    if (failure.empty() && !o.keep) {
        fs::remove_all(dir);
    } else {
        std::printf("plumvault-soak: the data are kept in %s\n", dir.c_str());
    }
    if (!failure.empty()) std::printf("plumvault-soak: FAILED: %s\n", failure.c_str());
    report(o, *stats, seconds, failure.empty() ? "clean" : "FAILED");
    munmap(stats, sizeof *stats);
    return failure.empty() ? 0 : 1;
}
