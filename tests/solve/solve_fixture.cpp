/*
 * Builds small level texts, raw level bytes and serialized packs for the solver tests, and runs
 * the solver tool as a child process. room stacks fifteen grid rows, walls at rows 0 and 14 and
 * open rows between unless the caller replaces a row by number, then appends the object lines.
 * write_pack turns each text into raw bytes through raw_of and hands them to write_raw_pack, which
 * serializes them with LP_serialize. run_solve writes the tool's output to two fixed files in the
 * working directory and reads them back.
 */
#include "solve_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "data/level_text.h"
#include "data/levelpack.h"
#include "pv_test.h"

namespace solvetest {

static constexpr const char *WALL = "####################";
static constexpr const char *OPEN = "#..................#";

std::string room(std::vector<std::pair<int, const char *>> rows, const std::string &objects) {
    std::string text = "name: \"Test\"\ngrid:\n";
    for (int r = 0; r < 15; r++) {
        const char *row = r == 0 || r == 14 ? WALL : OPEN;
        // When two entries name the same row, the later one wins, since each match overwrites row.
        for (const auto &[n, given] : rows)
            if (n == r) row = given;
        text += std::string(row) + "\n";
    }
    return text + objects;
}

std::vector<std::uint8_t> raw_of(const std::string &text) {
    LevelText level;
    std::string error;
    EXPECT_TRUE(L_text_parse(text, &level, &error)) << error << "\n" << text;
    return level.raw;
}

ToolRun run_solve(const std::string &args) {
    const std::string cmd =
        std::string("'") + PV_SOLVE_PATH + "' " + args + " >solve_out.txt 2>solve_err.txt";
    const int raw = std::system(cmd.c_str());
    // A run ended by a signal reports -1 rather than an exit code.
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, pvtest::read_file("solve_out.txt"),
                   pvtest::read_file("solve_err.txt")};
}

void write_raw_pack(const std::string &path, std::vector<std::vector<std::uint8_t>> raws) {
    std::vector<LevelpackEntry> entries;
    for (auto &raw : raws)
        entries.push_back(
            LevelpackEntry{static_cast<std::uint32_t>(raw.size()), raw.data(), nullptr, 0, 0});
    Levelpack pack{};
    pack.name = const_cast<char *>("Solver test");
    pack.author = const_cast<char *>("Tests");
    pack.level_count = static_cast<std::uint8_t>(entries.size());
    pack.entries = entries.data();
    std::uint8_t *bytes = nullptr;
    std::size_t length = 0;
    ASSERT_TRUE(LP_serialize(&pack, &bytes, &length));
    pvtest::write_file(path, std::string(reinterpret_cast<char *>(bytes), length));
    std::free(bytes);
}

void write_pack(const std::string &path, const std::vector<std::string> &texts) {
    std::vector<std::vector<std::uint8_t>> raws;
    for (const std::string &t : texts)
        raws.push_back(raw_of(t));
    write_raw_pack(path, std::move(raws));
}

} // namespace solvetest
