// The shipped pack measured by the analyser: the figures each level text
// records, and the floors every chapter must clear so that its levels pose a
// puzzle (a level that can be won by walking, or by pressing keys at random,
// fails here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/level.h"
#include "pv_test.h"
#include "solve/solve_analyse.h"
#include "solve_fixture.h"

namespace {

constexpr int CHAPTERS = 10;
constexpr int EXPERT_FIRST_CHAPTER = 9;

struct Measured {
    pvtest::ShippedLevel source;
    SolveAnalysis a;
};

// Every level analysed once for all the tests here.
const std::vector<Measured> &measured_pack() {
    static const std::vector<Measured> pack = [] {
        std::vector<Measured> out;
        SolveLimits limits;
        limits.max_seconds = 200.0;
        for (const pvtest::ShippedLevel &s : pvtest::shipped_levels()) {
            Measured m{s, {}};
            if (s.parsed) {
                EXPECT_TRUE(solve_analyse(s.level.raw.data(), s.level.raw.size(), limits, &m.a));
            }
            out.push_back(std::move(m));
        }
        return out;
    }();
    return pack;
}

// The analyser explores every state of sixty levels: minutes under the
// sanitizers for nothing they could find that the plain build's run of the
// same code does not.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "measured in the plain build"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::map<int, std::vector<const Measured *>> by_chapter() {
    std::map<int, std::vector<const Measured *>> chapters;
    for (const Measured &m : measured_pack())
        chapters[m.source.chapter].push_back(&m);
    return chapters;
}

TEST(PackTargets, EveryLevelTextRecordsTheAnalysersFigures) {
    SKIP_UNDER_SANITIZERS();
    ASSERT_EQ(measured_pack().size(), 60u);
    for (const Measured &m : measured_pack()) {
        const std::string &f = m.source.file;
        ASSERT_TRUE(m.source.parsed) << f;
        ASSERT_TRUE(m.a.complete) << f << ": too many states to measure";
        ASSERT_TRUE(m.a.winnable) << f;
        EXPECT_GT(m.a.opt, 0u) << f << " is won without a move";
        EXPECT_EQ(m.source.level.optimal, static_cast<int>(m.a.opt)) << f;
        EXPECT_EQ(m.source.level.states, static_cast<long long>(m.a.states)) << f;
        EXPECT_EQ(m.source.level.dead_tenths, std::lround(1000.0 * m.a.dead_share())) << f;
        EXPECT_EQ(m.source.level.traps, static_cast<int>(m.a.traps)) << f;
    }
}

// Everything rests when a level opens: a solid that falls before the first
// move is a sketch's leftover, drawn where it does not stay.
TEST(PackTargets, EveryLevelOpensAtRest) {
    SKIP_UNDER_SANITIZERS();
    ASSERT_EQ(measured_pack().size(), 60u);
    for (const Measured &m : measured_pack()) {
        ASSERT_TRUE(m.a.complete) << m.source.file;
        EXPECT_FALSE(m.a.settles()) << m.source.file << ": solid " << m.a.settling.front()
                                    << " falls before the first move";
    }
}

TEST(PackTargets, NoReachableStateHoldsTwoSolidsInOneCell) {
    SKIP_UNDER_SANITIZERS();
    ASSERT_EQ(measured_pack().size(), 60u);
    for (const Measured &m : measured_pack()) {
        ASSERT_TRUE(m.a.complete) << m.source.file;
        EXPECT_EQ(m.a.overlaps, 0u) << m.source.file;
    }
}

TEST(PackTargets, OnlyAChaptersFirstLevelMayBeImpossibleToLose) {
    SKIP_UNDER_SANITIZERS();
    const auto chapters = by_chapter();
    ASSERT_EQ(chapters.size(), static_cast<std::size_t>(CHAPTERS));
    EXPECT_EQ(chapters.begin()->first, 1);
    EXPECT_EQ(chapters.rbegin()->first, CHAPTERS);
    for (const auto &[chapter, levels] : chapters) {
        for (std::size_t i = 1; i < levels.size(); i++) {
            const Measured &m = *levels[i];
            const std::string &f = m.source.file;
            EXPECT_GE(m.a.dead_share(), 0.30) << f;
            EXPECT_GE(m.a.traps, 1u) << f;
            EXPECT_LE(m.a.random_win, 0.25) << f;
        }
    }
}

TEST(PackTargets, TeachingChaptersAreDeepEnoughAndEndOnACombination) {
    SKIP_UNDER_SANITIZERS();
    for (const auto &[chapter, levels] : by_chapter()) {
        if (chapter < 3 || chapter >= EXPERT_FIRST_CHAPTER) continue;
        std::vector<double> opt, states;
        for (const Measured *m : levels) {
            opt.push_back(m->a.opt);
            states.push_back(static_cast<double>(m->a.states));
        }
        EXPECT_GE(median(opt), 14.0) << "chapter " << chapter;
        EXPECT_GE(median(states), 300.0) << "chapter " << chapter;
        EXPECT_GE(levels.back()->a.traps, 2u) << levels.back()->source.file;
    }
}

// Expert levels get their depth from decisions, not from size: no floor on
// the number of states, but a long route, traps along it and no chance at
// random.
TEST(PackTargets, ExpertChaptersAreDeep) {
    SKIP_UNDER_SANITIZERS();
    int experts = 0;
    for (const Measured &m : measured_pack()) {
        if (m.source.chapter < EXPERT_FIRST_CHAPTER) continue;
        experts++;
        const std::string &f = m.source.file;
        EXPECT_GE(m.a.opt, 25u) << f;
        EXPECT_GE(m.a.traps, 3u) << f;
        EXPECT_LE(m.a.random_win, 0.02) << f;
    }
    EXPECT_EQ(experts, 20);
}

TEST(PackTargets, ManyLevelsCanBeLostInTheFirstMoves) {
    SKIP_UNDER_SANITIZERS();
    int early = 0;
    for (const Measured &m : measured_pack())
        if (m.a.first_trap >= 0 && m.a.first_trap <= 2) early++;
    EXPECT_GE(early, 10);
}

// ------------------------------------------------------------ no copies

// A level's contents as text, optionally mirrored left to right: the grid and
// every object as a set (the order of solids does not make another puzzle).
std::string contents(const std::vector<std::uint8_t> &raw, bool mirrored) {
    Level *lv = nullptr;
    if (!L_load_level_from_raw_data(0, raw.data(), raw.size(), &lv)) return "";
    auto col = [&](Vector2 p) {
        const int c = L_position_col(p);
        return mirrored && c < LEVEL_COLS ? LEVEL_COLS - 1 - c : c;
    };
    auto at = [&](Vector2 p) {
        return std::to_string(L_position_row(p)) + "," + std::to_string(col(p));
    };
    std::string out;
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLS; c++)
            out += char('A' + lv->grid[r][mirrored ? LEVEL_COLS - 1 - c : c]);
    std::multiset<std::string> things;
    for (int i = 0; i < lv->solids_count; i++)
        things.insert("s" + std::to_string(lv->solids[i].type) + at(lv->solids[i].position));
    for (int i = 0; i < lv->goals_count; i++)
        things.insert("g" + at(lv->goals[i]));
    for (int i = 0; i < lv->gravity_switches_count; i++)
        things.insert("w" + std::to_string(lv->gravity_switches[i].dir) +
                      at(lv->gravity_switches[i].position));
    for (int i = 0; i < lv->gravity_beams_count; i++)
        things.insert("b" + std::to_string(lv->gravity_beams[i].dir) +
                      at(lv->gravity_beams[i].position));
    for (int i = 0; i < lv->switch_plates_count; i++)
        things.insert("p" + std::to_string(lv->switch_plates[i].dir) +
                      at(lv->switch_plates[i].position));
    things.insert("k" + at(lv->keycard));
    things.insert("r" + at(lv->keycard_reader));
    things.insert("x" + at(lv->exit));
    for (const std::string &t : things)
        out += " " + t;
    L_unload_level(lv);
    std::free(lv);
    return out;
}

TEST(PackCopies, AMirrorImageIsFoundAndALevelIsNotItsOwnMirror) {
    // The check below is only as good as this: a level drawn mirrored by hand
    // must compare equal to the mirror of the original, and differ from it.
    const std::string left = solvetest::room({{12, "#.....#............#"}},
                                             "player 13 2\nbox 13 5\ngoal 13 9\nexit 13 1\n"
                                             "switch 13 3 floor\n");
    const std::string right = solvetest::room({{12, "#............#.....#"}},
                                              "player 13 17\nbox 13 14\ngoal 13 10\nexit 13 18\n"
                                              "switch 13 16 floor\n");
    const std::vector<std::uint8_t> a = solvetest::raw_of(left), b = solvetest::raw_of(right);
    ASSERT_FALSE(contents(a, false).empty());
    EXPECT_EQ(contents(a, true), contents(b, false));
    EXPECT_NE(contents(a, false), contents(b, false));
    EXPECT_NE(contents(a, false), contents(a, true));
}

TEST(PackCopies, NoTwoLevelsShareASolutionOrAreMirrorImages) {
    const std::vector<pvtest::ShippedLevel> levels = pvtest::shipped_levels();
    std::map<std::string, std::string> solutions, seen;
    for (const pvtest::ShippedLevel &s : levels) {
        ASSERT_TRUE(s.parsed) << s.file;
        const auto [at, fresh] = solutions.emplace(s.level.solution, s.file);
        EXPECT_TRUE(fresh) << s.file << " and " << at->second << " share their solution";
        for (bool mirrored : {false, true}) {
            const std::string key = contents(s.level.raw, mirrored);
            const auto it = seen.find(key);
            EXPECT_TRUE(it == seen.end())
                << s.file << (mirrored ? " mirrored" : "") << " is " << it->second;
        }
        seen.emplace(contents(s.level.raw, false), s.file);
    }
}

} // namespace
