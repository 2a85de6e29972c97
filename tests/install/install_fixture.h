// Running programs for the install tests: cmake's install step, the desktop
// entry checker and the installed command, each with an environment of the
// test's choosing and a bound on how long it may run.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pvinstall {

struct RunResult {
    int status = -1; // exit status, or -1 when the program did not exit by itself
    std::string output;
};

// Runs a program to its end (killed after `timeout_s`), output and errors
// collected together.
RunResult run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
              int timeout_s = 120);

// Installs the build into `prefix`; true on success.
bool install_to(const std::string &prefix, std::string *log);

// Starts a program in the background; 0 on failure.
pid_t start(const std::vector<std::string> &argv, const std::vector<std::string> &env);
// Waits until `path` exists while `pid` still runs, at most `timeout_s`.
// False when the time ran out or the program ended first.
bool wait_for_file(pid_t pid, const std::string &path, int timeout_s);
// Kills a program started with start() and reaps it.
void stop(pid_t pid);

// An environment with a plain PATH, the given HOME, SDL's headless drivers
// and any extra NAME=value pairs.
std::vector<std::string> headless_env(const std::string &home,
                                      const std::vector<std::string> &extra = {});

// Width and height from a PNG's header; false when it is no PNG.
bool png_size(const std::string &path, int *width, int *height);

} // namespace pvinstall
