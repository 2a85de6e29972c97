// The headless player as a program: its reports, its refusals, and the
// recorded solutions of the shipped levels.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/level_text.h"
#include "play_fixture.h"
#include "pv_test.h"

namespace pvplay {
namespace {

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

SimRun run_sim(const std::vector<std::string> &args) {
    std::string cmd = quote(PV_SIM_PATH);
    for (const std::string &a : args)
        cmd += " " + quote(a);
    cmd += " > sim_out.txt 2> sim_err.txt";
    SimRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = pvtest::read_file("sim_out.txt");
    r.err = pvtest::read_file("sim_err.txt");
    return r;
}

void write_pack(const std::string &path, const std::vector<std::string> &levels) {
    const std::vector<std::uint8_t> bytes = pack_file(levels);
    pvtest::write_file(path, std::string(bytes.begin(), bytes.end()));
}

class Sim : public testing::Test {
  protected:
    pvtest::TempDir dir;
};

// The player at (13, 3) with a wall to its left, a beam hanging at (1, 8), a
// switch under the player's second cell, and the exit at (13, 6).
std::string report_level() {
    return room({{13, "#.#................#"}},
                "player 13 3\nswitch 13 4 floor\nbeam 1 8 ceiling\nexit 13 6\n");
}

TEST_F(Sim, ReportsTheLevelAsItStands) {
    write_pack("t.lvp", {report_level()});
    const SimRun r = run_sim({"t.lvp", "0", "L R A", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"won\": false, \"restless\": false, \"moves\": 1,"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"blocked\": [0]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"gravity\": -1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"keycard_in_inventory\": false, \"keycard_activated\": false, "
                         "\"exit_open\": true"),
              std::string::npos)
        << r.out;
    // Gravity turned up: the player went to the ceiling over its switch.
    EXPECT_NE(r.out.find("\"solids\": [{\"type\": 1, \"row\": 1, \"col\": 4}]"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"grid\": [[10, 10, 10"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[10, 0, 10, 0, 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"lit\": [[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]]}"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"frames\": "), std::string::npos);
}

// The number after `"key": ` in a JSON report; -1 when absent.
long json_number(const std::string &out, const std::string &key) {
    const size_t at = out.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::atol(out.c_str() + at + key.size() + 4);
}

TEST_F(Sim, StopsEarlyOnAWinAndSpeaksPlainly) {
    write_pack("t.lvp", {report_level()});
    const SimRun r = run_sim({"t.lvp", "0", "RRRLLLL"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("won: yes\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("moves: 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("player at row 13, col 6\n"), std::string::npos) << r.out;
    // The moves after the win are never played: no frame is spent on them and
    // none of them is reported as blocked.
    EXPECT_EQ(r.out.find("blocked"), std::string::npos) << r.out;
    const SimRun won = run_sim({"t.lvp", "0", "RRR", "--json"});
    const SimRun more = run_sim({"t.lvp", "0", "RRRLLLL", "--json"});
    ASSERT_GT(json_number(won.out, "frames"), 0) << won.out;
    EXPECT_EQ(json_number(more.out, "frames"), json_number(won.out, "frames")) << more.out;
    EXPECT_NE(more.out.find("\"blocked\": []"), std::string::npos) << more.out;
}

// Play never brings two solids together, but a level can be drawn with two in
// one cell: the report counts the frames that end that way.
TEST_F(Sim, ReportsFramesThatEndWithTwoSolidsInOneCell) {
    write_pack("t.lvp", {room({}, "player 13 2\nbox 13 7\nbarrel 13 7\nexit none\n"),
                         room({}, "player 13 2\nbox 13 7\nexit none\n")});
    const SimRun drawn = run_sim({"t.lvp", "0", "RR"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("overlap: two solids shared a cell after "), std::string::npos)
        << drawn.out;
    EXPECT_NE(drawn.out.find(", first after frame 1\n"), std::string::npos) << drawn.out;
    const SimRun json = run_sim({"t.lvp", "0", "RR", "--json"});
    EXPECT_EQ(json_number(json.out, "overlap_frames"), json_number(json.out, "frames")) << json.out;
    const SimRun apart = run_sim({"t.lvp", "1", "RR", "--json"});
    EXPECT_EQ(json_number(apart.out, "overlap_frames"), 0) << apart.out;
    EXPECT_EQ(json_number(apart.out, "first_overlap"), -1) << apart.out;
    EXPECT_NE(run_sim({"t.lvp", "1", "RR"}).out.find("overlap: none\n"), std::string::npos);
}

TEST_F(Sim, StepsPastTheMoveLimitAreNotBlocked) {
    // The count stops at 9999; the ten-thousandth step is made all the same,
    // one cell and no more, and is not reported as blocked.
    write_pack("t.lvp", {room({}, "player 13 5\nexit none\n")});
    std::string moves;
    for (int i = 0; i < 5000; i++)
        moves += "RL";
    const SimRun r = run_sim({"t.lvp", "0", moves, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json_number(r.out, "moves"), 9999) << r.out;
    EXPECT_NE(r.out.find("\"blocked\": []"), std::string::npos) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\"solids\": [{\"type\": 1, \"row\": 13, \"col\": 5}]"), std::string::npos)
        << r.out.substr(0, 400);
}

// U undoes: the walk left is taken back, both from the count and the
// player's place, and the undo is no blocked move.
TEST_F(Sim, UndoTakesBackTheLastMove) {
    write_pack("t.lvp", {room({}, "player 13 5\nexit none\n")});
    const SimRun r = run_sim({"t.lvp", "0", "R L U U R"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("moves: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("player at row 13, col 6\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("blocked"), std::string::npos) << r.out;
}

TEST_F(Sim, CutsOffALevelThatNeverRests) {
    // A beam hanging at (5, 8) pulls a barrel up into the open cell above its
    // emitter, where gravity pulls it back down: it hovers for ever.
    write_pack("t.lvp", {room({}, "player 13 2\nbarrel 13 8\nbeam 5 8 ceiling\nexit none\n")});
    const SimRun r = run_sim({"t.lvp", "0", "RRR", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"won\": false, \"restless\": true, \"moves\": 0, \"frames\": 3600,"),
              std::string::npos)
        << r.out;
}

struct BadInput {
    const char *what;
    std::vector<std::string> args;
    const char *message;
};

class SimRefuses : public Sim, public testing::WithParamInterface<BadInput> {};

TEST_P(SimRefuses, WithAClearMessageAndAFailingStatus) {
    const BadInput &c = GetParam();
    write_pack("t.lvp", {report_level()});
    pvtest::write_file("broken.lvp", "not a levelpack at all");
    pvtest::write_file("empty.lvp", "");
    const SimRun r = run_sim(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SimRefuses,
    testing::Values(
        BadInput{"no_arguments", {}, "expected a levelpack file, a level index and moves"},
        BadInput{"missing_moves", {"t.lvp", "0"}, "expected a levelpack file"},
        BadInput{"missing_file", {"nope.lvp", "0", "R"}, "cannot read levelpack file \"nope.lvp\""},
        BadInput{"malformed_pack", {"broken.lvp", "0", "R"}, "is not a well-formed levelpack"},
        BadInput{"empty_pack_file", {"empty.lvp", "0", "R"}, "is not a well-formed levelpack"},
        BadInput{"index_not_a_number", {"t.lvp", "x", "R"}, "level index \"x\" is not a number"},
        BadInput{"negative_index", {"t.lvp", "-1", "R"}, "is not a number"},
        BadInput{"index_out_of_range", {"t.lvp", "1", "R"}, "out of range: the pack holds 1"},
        BadInput{"bad_move", {"t.lvp", "0", "RLX"}, "moves may hold only L, R, A, U and spaces"},
        BadInput{"lowercase_move", {"t.lvp", "0", "r"}, "moves may hold only"}),
    [](const testing::TestParamInfo<BadInput> &info) { return std::string(info.param.what); });

struct Shipped {
    int index;
    std::string file;
    std::string solution;
    int optimal;
};

// The levels of data/levels/pack.txt in pack order, with their recorded solutions.
std::vector<Shipped> shipped_levels() {
    std::vector<Shipped> levels;
    for (const pvtest::ShippedLevel &s : pvtest::shipped_levels())
        levels.push_back({s.index, s.file, s.level.solution, s.level.optimal});
    return levels;
}

TEST_F(Sim, LeavesTheSavegameBesideThePackAlone) {
    pvtest::copy_shipped_data();
    const std::string sav = "data/levels.lvp.sav";
    pvtest::write_file(sav, "progress that must survive");
    const SimRun r = run_sim({"data/levels.lvp", "0", shipped_levels().at(0).solution, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find("\"won\": true"), std::string::npos) << r.out;
    EXPECT_EQ(pvtest::read_file(sav), "progress that must survive");
}

class ShippedLevel : public testing::TestWithParam<Shipped> {
  protected:
    pvtest::TempDir dir;
};

TEST_P(ShippedLevel, IsWonByItsRecordedSolutionInItsOptimalMoves) {
    const Shipped &s = GetParam();
    ASSERT_FALSE(s.solution.empty()) << s.file << " records no solution: line";
    ASSERT_GT(s.optimal, 0) << s.file << " records no optimal: line (or 0)";
    const SimRun r = run_sim(
        {pvtest::source_path("data/levels.lvp"), std::to_string(s.index), s.solution, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"won\": true, \"restless\": false"), std::string::npos) << r.out;
    EXPECT_EQ(json_number(r.out, "moves"), s.optimal) << r.out;
    EXPECT_NE(r.out.find("\"blocked\": []"), std::string::npos) << r.out;
}

TEST(ShippedLevels, EveryLevelOfThePackIsListed) {
    EXPECT_EQ(shipped_levels().size(), 60u) << "update this count with data/levels/pack.txt";
}

INSTANTIATE_TEST_SUITE_P(Pack, ShippedLevel, testing::ValuesIn(shipped_levels()),
                         [](const testing::TestParamInfo<Shipped> &info) {
                             std::string name =
                                 info.param.file.substr(0, info.param.file.find('.'));
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
} // namespace pvplay
