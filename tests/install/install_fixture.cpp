/*
 * Starts child programs with posix_spawn, with their standard output and errors written together
 * into a log file in the current directory, and waits on them by polling waitpid every 20 ms until
 * a deadline passes. run() spawns into run_output.txt, waits, kills the child on timeout and then
 * reads the log back. start() spawns into game_output.txt and leaves the caller to follow up with
 * wait_for_file() and then stop().
 */
#include "install_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "pv_test.h"

namespace pvinstall {

namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);

// Pointers into `strings`, ended by a null as exec expects; they are valid only while `strings`
// lives unchanged.
std::vector<char *> c_strings(const std::vector<std::string> &strings) {
    std::vector<char *> out;
    for (const std::string &s : strings)
        out.push_back(const_cast<char *>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const std::string &output_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as its stdout, truncating whatever an earlier run left in the file.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order, so this dup2 comes after the open and stderr lands in the same
    // file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char *> args = c_strings(argv);
    std::vector<char *> vars = c_strings(env);
    pid_t pid = 0;
    // args[0] is taken as a path and not searched in PATH; a nonzero result is reported as pid 0.
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// The exit status once the program ended within `timeout_s`, else -1 with
// the program still running.
int wait_exit(pid_t pid, int timeout_s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        int raw = 0;
        // A program ended by a signal yields 128 instead of an exit status.
        if (waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
        std::this_thread::sleep_for(kPoll);
    }
    return -1;
}

} // namespace

RunResult run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
              int timeout_s) {
    RunResult r;
    const std::string log = "run_output.txt";
    const pid_t pid = spawn(argv, env, log);
    if (pid == 0) {
        r.output = "cannot start " + argv[0];
        return r;
    }
    r.status = wait_exit(pid, timeout_s);
    // Killing and reaping here leaves no zombie, and the status stays -1.
    if (r.status < 0) stop(pid);
    r.output = pvtest::read_file(log);
    return r;
}

bool install_to(const std::string &prefix, std::string *log) {
    // cmake gets only a plain PATH, nothing else from the test's environment.
    const RunResult r = run({PV_CMAKE_COMMAND, "--install", PV_BINARY_DIR, "--prefix", prefix},
                            {"PATH=/usr/bin:/bin"});
    *log = r.output;
    return r.status == 0;
}

pid_t start(const std::vector<std::string> &argv, const std::vector<std::string> &env) {
    return spawn(argv, env, "game_output.txt");
}

bool wait_for_file(pid_t pid, const std::string &path, int timeout_s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        int raw = 0;
        // The program ended before the file appeared; this also reaps it.
        if (waitpid(pid, &raw, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    int raw = 0;
    waitpid(pid, &raw, 0);
}

std::vector<std::string> headless_env(const std::string &home,
                                      const std::vector<std::string> &extra) {
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home, "SDL_VIDEODRIVER=dummy",
                                    "SDL_AUDIODRIVER=dummy"};
    // Sanitizer builds print leaks at exit; a killed game never gets there.
    if (const char *asan = getenv("ASAN_OPTIONS"))
        env.push_back(std::string("ASAN_OPTIONS=") + asan);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

bool png_size(const std::string &path, int *width, int *height) {
    const std::string bytes = pvtest::read_file(path);
    // 24 bytes cover the 8-byte signature and the IHDR chunk's length and type, then width at
    // offset 16 and height at 20, both big-endian.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; i++)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    *width = be32(16);
    *height = be32(20);
    return true;
}

} // namespace pvinstall
