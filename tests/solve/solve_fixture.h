// Small levels for the solver's tests, written in the level text form.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace solvetest {

// A walled room; `rows` replace grid rows by number.
std::string room(std::vector<std::pair<int, const char *>> rows, const std::string &objects);
// The raw level data of a level text; fails the test when it does not parse.
std::vector<std::uint8_t> raw_of(const std::string &text);

// A sealed pack of the given raw entries, whatever they hold, written to path.
void write_raw_pack(const std::string &path, std::vector<std::vector<std::uint8_t>> raws);
// The same of level texts.
void write_pack(const std::string &path, const std::vector<std::string> &texts);

// plumvault-solve run with `args` in the working directory: its exit status
// (-1 when it did not exit) and what it printed.
struct ToolRun {
    int status;
    std::string out, err;
};
ToolRun run_solve(const std::string &args);

} // namespace solvetest
