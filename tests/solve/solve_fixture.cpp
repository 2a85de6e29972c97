#include "solve_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "data/level_text.h"
#include "pv_test.h"

namespace solvetest {

static constexpr const char *WALL = "####################";
static constexpr const char *OPEN = "#..................#";

std::string room(std::vector<std::pair<int, const char *>> rows, const std::string &objects) {
    std::string text = "name: \"Test\"\ngrid:\n";
    for (int r = 0; r < 15; r++) {
        const char *row = r == 0 || r == 14 ? WALL : OPEN;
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
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, pvtest::read_file("solve_out.txt"),
                   pvtest::read_file("solve_err.txt")};
}

} // namespace solvetest
