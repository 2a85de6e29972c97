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
#include "solve/solve_similar.h"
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
        const std::string line = solve_analysis_measures_line(m.a) + "\n";
        EXPECT_NE(m.source.text.find("\n" + line), std::string::npos) << f << " should record\n"
                                                                      << line;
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

// ------------------------------------------------------------ how they play

// Every target a shipped level is held to, alone; the ones between levels
// (how alike two are) are checked below over the pack.
std::vector<std::string> misses(const Measured &m, bool intro) {
    const SolveAnalysis &a = m.a;
    std::vector<std::string> out;
    auto miss = [&](bool missed, const std::string &what) {
        if (missed) out.push_back(what);
    };
    miss(a.settles(), "a solid falls before the first move");
    miss(a.unused() > 0.25, "unused " + std::to_string(a.unused()));
    if (!intro) {
        miss(!a.inert.empty(), "an object changes nothing");
        miss(a.dead_share() < 0.30, "dead share " + std::to_string(a.dead_share()));
        miss(a.traps < 1, "no trap");
        miss(a.random_win > 0.25, "random_win " + std::to_string(a.random_win));
        miss(a.repeat_share > 0.5, "repeat_share " + std::to_string(a.repeat_share));
        if (a.opt >= 20) {
            miss(a.walk_share() > 0.70, "walk_share " + std::to_string(a.walk_share()));
            miss(a.walk_run > 9, "walk_run " + std::to_string(a.walk_run));
        }
    }
    if (a.opt >= 30)
        miss(a.moves_per_decision() > 6.0,
             "moves_per_decision " + std::to_string(a.moves_per_decision()));
    return out;
}

// What each level misses beside its own targets: a room too like another
// level's, or a solution that starts as another's does.
std::vector<std::vector<std::string>> alike_misses() {
    const std::vector<Measured> &pack = measured_pack();
    struct Grid {
        std::uint8_t cells[LEVEL_ROWS][LEVEL_COLS];
    };
    std::vector<Grid> grids(pack.size());
    for (std::size_t i = 0; i < pack.size(); i++)
        EXPECT_TRUE(solve_level_grid(pack[i].source.level.raw.data(),
                                     pack[i].source.level.raw.size(), grids[i].cells));
    std::vector<std::vector<std::string>> out(pack.size());
    for (std::size_t i = 0; i < pack.size(); i++)
        for (std::size_t j = i + 1; j < pack.size(); j++) {
            const double like = solve_grid_similarity(grids[i].cells, grids[j].cells);
            const std::size_t prefix = solve_common_prefix(pack[i].a.solution, pack[j].a.solution);
            for (auto [self, other] : {std::pair{i, j}, std::pair{j, i}}) {
                const std::string &name = pack[other].source.file;
                if (like >= 0.85)
                    out[self].push_back("room " + std::to_string(like) + " like " + name);
                if (prefix >= 20)
                    out[self].push_back("starts as " + name + " does for " +
                                        std::to_string(prefix) + " inputs");
            }
        }
    return out;
}

TEST(PackTargets, EveryLevelPlaysAsAPuzzleOfItsOwn) {
    SKIP_UNDER_SANITIZERS();
    const std::vector<Measured> &pack = measured_pack();
    ASSERT_EQ(pack.size(), 60u);
    const std::vector<std::vector<std::string>> alike = alike_misses();
    std::map<int, int> seen_in_chapter;
    for (std::size_t i = 0; i < pack.size(); i++) {
        Measured m = pack[i];
        const std::string &f = m.source.file;
        ASSERT_TRUE(m.a.complete && m.a.winnable) << f;
        ASSERT_TRUE(solve_analyse_inert(m.source.level.raw.data(), m.source.level.raw.size(),
                                        SolveLimits{}, &m.a))
            << f;
        const int chapter = m.source.chapter;
        const bool intro = chapter < EXPERT_FIRST_CHAPTER && seen_in_chapter[chapter]++ == 0;
        std::vector<std::string> missed = misses(m, intro);
        missed.insert(missed.end(), alike[i].begin(), alike[i].end());
        std::string all;
        for (const std::string &w : missed)
            all += "\n  " + w;
        EXPECT_TRUE(missed.empty()) << f << all;
    }
}

// How hard a level is to a player, for ordering a chapter: the places where
// they must see the right way (decisions and traps), how much of the level is
// lost ground (the dead share, weighted so that the whole range counts as
// much as a handful of decisions) and how little blind play wins.
double difficulty(const SolveAnalysis &a) {
    return a.decisions + a.traps + 10.0 * a.dead_share() -
           3.0 * std::log10(std::max(a.random_win, 1e-4));
}

TEST(PackTargets, ChaptersRiseToTheirHardestLevel) {
    SKIP_UNDER_SANITIZERS();
    for (const auto &[chapter, levels] : by_chapter()) {
        // A teaching chapter's intro comes first, whatever it measures; the
        // expert chapters have none and rise from their first level.
        const std::size_t first = chapter < EXPERT_FIRST_CHAPTER ? 2 : 1;
        for (std::size_t i = first; i < levels.size(); i++)
            EXPECT_LE(difficulty(levels[i - 1]->a), difficulty(levels[i]->a))
                << levels[i - 1]->source.file << " is harder than " << levels[i]->source.file;
    }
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
