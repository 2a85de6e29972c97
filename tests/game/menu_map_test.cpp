// The archive panel's map of a level, painted from raw level data: every cell
// and object a 6 x 6 block of its own, the legend's colours for the legend's
// objects, and beams lit as far as they reach when the level starts.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "menu/menu_map.h"
#include "menu_fixture.h"
#include "pv_test.h"
#include "raylib.h"

namespace pvgame {
namespace {

using Block = std::array<Color, M_MAP_CELL * M_MAP_CELL>;

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool same(const Block &a, const Block &b) {
    for (std::size_t i = 0; i < a.size(); i++)
        if (!same(a[i], b[i])) return false;
    return true;
}

// A painted map, unloaded with the object.
struct Map {
    Image image = {};
    explicit Map(const std::string &text) {
        std::vector<std::uint8_t> raw = level_raw(text);
        EXPECT_TRUE(M_map_paint_raw(raw.data(), raw.size(), &image));
    }
    ~Map() { UnloadImage(image); }
    Map(const Map &) = delete;
    Map &operator=(const Map &) = delete;
    Color at(int x, int y) const {
        return static_cast<const Color *>(image.data)[y * image.width + x];
    }
    Block block(int row, int col) const {
        Block b;
        for (int y = 0; y < M_MAP_CELL; y++)
            for (int x = 0; x < M_MAP_CELL; x++)
                b[static_cast<std::size_t>(y * M_MAP_CELL + x)] =
                    at(col * M_MAP_CELL + x, row * M_MAP_CELL + y);
        return b;
    }
    int count(Color c) const {
        int n = 0;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++)
                n += same(at(x, y), c);
        return n;
    }
};

Block upside_down(const Block &b) {
    Block out;
    for (int y = 0; y < M_MAP_CELL; y++)
        for (int x = 0; x < M_MAP_CELL; x++)
            out[static_cast<std::size_t>(y * M_MAP_CELL + x)] =
                b[static_cast<std::size_t>((M_MAP_CELL - 1 - y) * M_MAP_CELL + x)];
    return out;
}

// The pixels of `with` that `without` does not have; the rest transparent.
Block own_pixels(const Block &with, const Block &without) {
    Block out;
    for (std::size_t i = 0; i < with.size(); i++)
        out[i] = same(with[i], without[i]) ? BLANK : with[i];
    return out;
}

// The most frequent colour of a block, transparency left out.
Color main_ink(const Block &b) {
    std::map<std::uint32_t, int> counts;
    for (const Color &c : b)
        if (c.a != 0) counts[std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b]++;
    std::uint32_t best = 0;
    int most = 0;
    for (const auto &[key, n] : counts)
        if (n > most) most = n, best = key;
    return Color{static_cast<unsigned char>(best >> 16), static_cast<unsigned char>(best >> 8),
                 static_cast<unsigned char>(best), 255};
}

// Cells and objects each in a cell of their own, with open cells between.
const std::string kEverything = pvtest::level_room(
    {{2, "#.#.^.v.P.p.K.k....#"}, {4, "#.......Q.q.L.l....#"}}, "player 6 1\n"
                                                                "box 6 3\n"
                                                                "barrel 6 5\n"
                                                                "box 8 7\n"
                                                                "goal 6 7\n"
                                                                "goal 8 7\n"
                                                                "switch 6 9 floor\n"
                                                                "switch 6 11 ceiling\n"
                                                                "plate 6 13 floor\n"
                                                                "plate 6 15 ceiling\n"
                                                                "beam 12 17 floor\n"
                                                                "beam 1 18 ceiling\n"
                                                                "keycard 8 1\n"
                                                                "reader 8 3\n"
                                                                "exit 8 5\n");

struct Cell {
    const char *what;
    int row, col;
};
const Cell kCells[] = {
    {"open", 2, 1},
    {"wall", 2, 2},
    {"one-way floor", 2, 4},
    {"one-way ceiling", 2, 6},
    {"plate gate shut", 2, 8},
    {"plate gate open", 2, 10},
    {"keycard gate shut", 2, 12},
    {"keycard gate open", 2, 14},
    {"player", 6, 1},
    {"box", 6, 3},
    {"barrel", 6, 5},
    {"goal", 6, 7},
    {"box on a goal", 8, 7},
    {"switch on a floor", 6, 9},
    {"switch under a ceiling", 6, 11},
    {"plate on a floor", 6, 13},
    {"plate under a ceiling", 6, 15},
    {"beam on a floor", 12, 17},
    {"beam under a ceiling", 1, 18},
    {"beam's light", 6, 17},
    {"keycard", 8, 1},
    {"reader", 8, 3},
    {"exit", 8, 5},
};

TEST(MenuMap, EveryCellAndObjectLooksItsOwn) {
    Map map(kEverything);
    ASSERT_EQ(map.image.width, 120);
    ASSERT_EQ(map.image.height, 90);
    for (std::size_t i = 0; i < std::size(kCells); i++)
        for (std::size_t j = i + 1; j < std::size(kCells); j++)
            EXPECT_FALSE(same(map.block(kCells[i].row, kCells[i].col),
                              map.block(kCells[j].row, kCells[j].col)))
                << kCells[i].what << " and " << kCells[j].what << " look the same";
}

// The map shows what is open when the level starts: an inverse gate looks
// like the other gates in its state.
TEST(MenuMap, InverseGatesLookLikeTheOthersInTheirState) {
    Map map(kEverything);
    const std::pair<int, int> same_looks[] = {{8, 8}, {10, 10}, {12, 12}, {14, 14}};
    for (const auto &[inverse, plain] : same_looks)
        EXPECT_TRUE(same(map.block(4, inverse), map.block(2, plain))) << "column " << inverse;
}

// One-way floors show a ledge on the side that holds; what hangs from a
// ceiling is drawn as what stands on a floor, upside down.
TEST(MenuMap, LedgesAndHangingThingsFaceTheirSupport) {
    Map map(kEverything);
    struct LedgeCase {
        const char *what;
        int col;
        int held_row, open_row; // pixel rows inside the cell
    };
    const LedgeCase ledges[] = {{"floor", 4, 0, M_MAP_CELL - 1}, {"ceiling", 6, M_MAP_CELL - 1, 0}};
    for (const LedgeCase &c : ledges) {
        for (int x = 0; x < M_MAP_CELL; x++) {
            EXPECT_NE(map.at(c.col * M_MAP_CELL + x, 2 * M_MAP_CELL + c.held_row).a, 0)
                << c.what << ": the ledge";
            EXPECT_EQ(map.at(c.col * M_MAP_CELL + x, 2 * M_MAP_CELL + c.open_row).a, 0)
                << c.what << ": the open side";
        }
    }
    // The things themselves: what differs from the level without them.
    const std::string kind[] = {"switch", "plate", "beam"};
    for (const std::string &what : kind) {
        SCOPED_TRACE(what);
        const std::string objects = what + " 6 5 floor\n" + what + " 6 9 ceiling\n";
        Map with(pvtest::level_room({}, objects));
        Map without(pvtest::level_room({}, ""));
        const Block standing = own_pixels(with.block(6, 5), without.block(6, 5));
        const Block hanging = own_pixels(with.block(6, 9), without.block(6, 9));
        EXPECT_TRUE(same(upside_down(standing), hanging));
        EXPECT_FALSE(same(standing, hanging));
    }
}

// The legend beside the map, in the panel's picture, names five things by a
// colour: the map draws each of them mostly in that colour.
TEST(MenuMap, LegendObjectsWearTheLegendsColours) {
    Image back = LoadImage(pvtest::source_path("assets/back_selector.png").c_str());
    ASSERT_EQ(back.width, 512);
    Map map(kEverything);
    const Cell legend[] = {
        {"box", 6, 3}, {"goal", 6, 7}, {"keycard", 8, 1}, {"switch", 6, 9}, {"player", 6, 1}};
    // The legend's squares: five pixels wide, 14 pixels apart.
    constexpr int LEGEND_X = 186 + 2, LEGEND_Y = 99 + 2, LEGEND_STEP = 14;
    for (int i = 0; i < 5; i++) {
        const Color key = static_cast<const Color *>(
            back.data)[(LEGEND_Y + LEGEND_STEP * i) * back.width + LEGEND_X];
        EXPECT_TRUE(same(main_ink(map.block(legend[i].row, legend[i].col)), key)) << legend[i].what;
    }
    UnloadImage(back);
}

// A beam lights its column from its emitter to the first solid cell; the
// cells it lights differ from the same cells without the beam.
TEST(MenuMap, BeamsLightTheirColumnUpToTheFirstSolidCell) {
    struct BeamCase {
        char blocker;
        bool stops;
    };
    const BeamCase cases[] = {{'#', true}, {'%', true},  {'P', true},  {'K', true}, {'^', true},
                              {'v', true}, {'p', false}, {'k', false}, {'q', false}};
    for (const BeamCase &c : cases) {
        SCOPED_TRACE(std::string(1, c.blocker));
        std::string row4 = "#..................#";
        std::string row11 = row4;
        row4[5] = c.blocker;
        row11[9] = c.blocker;
        const std::vector<std::pair<int, const char *>> grid = {{4, row4.c_str()},
                                                                {11, row11.c_str()}};
        Map lit(pvtest::level_room(grid, "beam 10 5 floor\nbeam 2 9 ceiling\n"));
        Map dark(pvtest::level_room(grid, ""));
        for (int r = 1; r < 14; r++) {
            // Rising from row 10 in column 5; falling from row 2 in column 9.
            const bool up_lit = r <= 10 && (r > 4 || !c.stops);
            const bool down_lit = r >= 2 && (r < 11 || !c.stops);
            EXPECT_EQ(!same(lit.block(r, 5), dark.block(r, 5)), up_lit) << "row " << r;
            EXPECT_EQ(!same(lit.block(r, 9), dark.block(r, 9)), down_lit) << "row " << r;
        }
    }
}

// Wall faces towards open space are lit, the rock inside is even; nothing is
// drawn for a keycard, reader or exit that is not placed.
TEST(MenuMap, WallsShowTheirFacesAndUnplacedThingsNothing) {
    Map map(pvtest::level_room(
        {{5, "#.....###..........#"}, {6, "#.....###..........#"}, {7, "#.....###..........#"}},
        "player 13 2\n"));
    const Block inside = map.block(6, 7);
    for (const Color &c : inside)
        EXPECT_TRUE(same(c, inside[0])) << "the rock inside the block is even";
    const Block face = map.block(5, 7);
    for (int x = 0; x < M_MAP_CELL; x++) {
        EXPECT_FALSE(same(face[static_cast<std::size_t>(x)], inside[0])) << "the lit top face";
        EXPECT_TRUE(same(face[static_cast<std::size_t>(M_MAP_CELL + x)], inside[0]));
    }
    EXPECT_TRUE(same(map.block(0, 0), inside)) << "no face towards the outside of the grid";
    // The exit is drawn in the boxes' green; this level has neither.
    Map with_exit(pvtest::level_room({}, "player 13 2\nexit 13 18\n"));
    const Color exit_ink = main_ink(with_exit.block(13, 18));
    EXPECT_GT(with_exit.count(exit_ink), 0);
    EXPECT_EQ(map.count(exit_ink), 0);
}

TEST(MenuMap, DataThatDoesNotLoadGivesNoMap) {
    std::vector<std::uint8_t> raw = level_raw(player_room(3));
    Image image = {};
    EXPECT_FALSE(M_map_paint_raw(raw.data(), raw.size() - 1, &image));
    EXPECT_EQ(image.data, nullptr);
    EXPECT_FALSE(M_map_paint_raw(raw.data(), 0, &image));
}

} // namespace
} // namespace pvgame
