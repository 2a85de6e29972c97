// The editor's designer panel asks the searches beside the frame loop for the
// analyser's figures: they must be the figures `plumvault-solve --analyse`
// prints for the same level, within the same limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pv_test.h"
#include "solve/solve_analyse.h"
#include "solve/solve_job.h"
#include "solve/solve_job_messages.h"
#include "solve_fixture.h"

namespace {

using solvetest::room;
using solvetest::run_solve;

// The number after `"key": ` in a JSON line; NaN when null or absent.
double json_field(const std::string &line, const std::string &key) {
    const std::size_t at = line.find("\"" + key + "\": ");
    if (at == std::string::npos) return std::nan("");
    const char *p = line.c_str() + at + key.size() + 4;
    return std::strncmp(p, "null", 4) == 0 ? std::nan("") : std::atof(p);
}

// The panel's answer for a level, asked and polled as the editor's frames do.
SolveMeasureAnswer measured(const std::string &text, std::uint64_t max_states) {
    SolveMeasureRequest request;
    request.max_states = max_states;
    request.max_seconds = 20.0;
    request.raw = solvetest::raw_of(text);
    solve_job_ask(SOLVE_JOB_MEASURE, solve_job_encode(request));
    std::vector<std::uint8_t> bytes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::uint8_t polled = solve_job_poll(SOLVE_JOB_MEASURE, &bytes);
    while (polled == SOLVE_JOB_RUNNING && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        polled = solve_job_poll(SOLVE_JOB_MEASURE, &bytes);
    }
    SolveMeasureAnswer answer;
    EXPECT_EQ(polled, SOLVE_JOB_ANSWERED);
    EXPECT_TRUE(solve_job_decode(bytes, &answer));
    return answer;
}

struct PanelCase {
    const char *what;
    std::string text;
    std::uint64_t max_states;
    std::size_t settling, inert; // what the fixture is drawn to show
};

class PanelFigures : public testing::TestWithParam<PanelCase> {
  protected:
    void TearDown() override { solve_job_stop(SOLVE_JOB_MEASURE); }
    pvtest::TempDir dir;
};

TEST_P(PanelFigures, AreTheAnalysersForTheSameLevel) {
    const PanelCase &c = GetParam();
    pvtest::write_file("level.txt", c.text);
    const std::string line =
        run_solve("level.txt --analyse --json --threads 1 --max-seconds 20 --max-states " +
                  std::to_string(c.max_states))
            .out;
    ASSERT_NE(line.find("\"level\": 0"), std::string::npos) << line;
    const SolveMeasureAnswer m = measured(c.text, c.max_states);
    if (line.find("\"complete\": false") != std::string::npos) {
        EXPECT_EQ(m.ended, SOLVE_ENDED_TOO_DEEP) << "the panel says TOO DEEP TO TELL";
        EXPECT_EQ(double(m.states), json_field(line, "states"));
        return;
    }
    ASSERT_EQ(m.ended, SOLVE_ENDED_WINNABLE) << line;
    EXPECT_EQ(m.settling.size(), c.settling);
    EXPECT_EQ(m.inert.size() / 3, c.inert);
    EXPECT_EQ(double(m.opt), json_field(line, "opt"));
    EXPECT_EQ(double(m.states), json_field(line, "states"));
    EXPECT_NEAR(double(m.dead) / m.states, json_field(line, "dead"), 5e-5);
    EXPECT_EQ(double(m.traps), json_field(line, "traps"));
    EXPECT_EQ(double(m.first_trap), json_field(line, "first_trap"));
    EXPECT_NEAR(m.random_win, json_field(line, "random_win"), 5e-7);
    EXPECT_NEAR(double(m.walks) / m.opt, json_field(line, "walk_share"), 5e-5);
    EXPECT_EQ(double(m.walk_run), json_field(line, "walk_run"));
    EXPECT_NEAR(m.repeat_share, json_field(line, "repeat_share"), 5e-5);
    EXPECT_EQ(double(m.decisions), json_field(line, "decisions"));
    EXPECT_NEAR(double(m.unused_cells) / m.open_cells, json_field(line, "unused"), 5e-5);
    // The lists, written as the program writes them.
    std::string settling = "[";
    for (std::uint8_t s : m.settling)
        settling += (settling.size() > 1 ? ", " : "") + std::to_string(s);
    EXPECT_NE(line.find("\"settling\": " + settling + "]"), std::string::npos) << line;
    std::string inert = "[";
    for (std::size_t i = 0; i + 2 < m.inert.size(); i += 3)
        inert += std::string(inert.size() > 1 ? ", " : "") + "{\"kind\": \"" +
                 solve_object_name(m.inert[i]) + "\", \"row\": " + std::to_string(m.inert[i + 1]) +
                 ", \"col\": " + std::to_string(m.inert[i + 2]) + "}";
    EXPECT_NE(line.find("\"inert\": " + inert + "]"), std::string::npos) << line;
    EXPECT_EQ(m.route.size(), m.route_traps.size());
    EXPECT_EQ(m.route.size(),
              std::string(line.substr(line.find("\"solution\": \"") + 13)).find('"'));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PanelFigures,
    testing::Values(
        // A box pushed onto its goal at the exit, a barrel out of the way, and a
        // box drawn in mid-air over its goal: taken out with its goal, each
        // leaves the same three moves, so all three change nothing.
        PanelCase{"inert_and_mid_air",
                  room({}, "player 13 1\nbox 13 3\ngoal 13 5\nbarrel 13 16\nbox 6 10\n"
                           "goal 13 10\nexit 13 4\n"),
                  1000000, 1, 3},
        // A pit to lose in, and the switch up to the exit through a one-way
        // floor that an open cell would serve as well.
        PanelCase{"pit_and_switch",
                  room({{2, "####^###############"}, {13, "###.################"}},
                       "player 12 5\nswitch 12 4 floor\nexit 1 6\n"),
                  1000000, 0, 1},
        // The same level, cut short by the state limit.
        PanelCase{"at_the_limit",
                  room({}, "player 13 1\nbox 13 3\ngoal 13 5\nbarrel 13 16\nbox 6 10\n"
                           "goal 13 10\nexit 13 4\n"),
                  4, 0, 0}),
    [](const testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.what); });

} // namespace
