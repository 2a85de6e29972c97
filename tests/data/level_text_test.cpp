// The text form of a level: lossless both ways, and errors that say where.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "data/level.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "pack_fixture.h"
#include "pv_test.h"

using pvdata::Bytes;

namespace {

// Writes raw level bytes as text and fails the test if the writer refuses. The default optimal of
// -1 writes no optimal line, as EmptyLevelReadsAsExpected shows, and "optimal: -1" is refused on
// parsing.
std::string to_text(const Bytes &raw, const std::string &solution = "", int optimal = -1) {
    std::string text, error;
    EXPECT_TRUE(L_text_write(raw.data(), raw.size(), solution, &text, &error, optimal)) << error;
    return text;
}

// Parses text back into raw bytes. The solution and optimal outputs are filled only when a pointer
// is given. The text is printed with any error so the offending line can be found.
Bytes to_raw(const std::string &text, std::string *solution = nullptr, int *optimal = nullptr) {
    LevelText lt;
    std::string error;
    EXPECT_TRUE(L_text_parse(text, &lt, &error)) << error << "\n" << text;
    if (solution) *solution = lt.solution;
    if (optimal) *optimal = lt.optimal;
    return lt.raw;
}

// Expects the parse to fail and returns its message, which the error tests search for a line, a
// column and a reason.
std::string parse_error(const std::string &text) {
    LevelText lt;
    std::string error;
    EXPECT_FALSE(L_text_parse(text, &lt, &error)) << text;
    return error;
}

// A random loadable level: every byte value in the grid, every kind in any
// number, several things in one cell, any direction byte.
Bytes random_level(std::mt19937 &rng) {
    // pick(n) yields 0..n-1 from the shared generator, so the fixed seed always gives the same 300
    // levels.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::string name;
    // One name in three takes the full 254 bytes and the rest take 0 to 19. Every name byte is
    // 1..255, since the text form refuses a NUL.
    for (int i = pick(3) == 0 ? 254 : pick(20); i > 0; i--)
        name += char(1 + pick(255));
    // The 300 cells make the 15 rows by 20 columns of GRID_15. A quarter of them get any byte and
    // the rest a value 0..17.
    Bytes grid(300);
    for (uint8_t &g : grid)
        g = pick(4) == 0 ? uint8_t(rng()) : uint8_t(pick(18));
    auto list = [&](int record, bool solid) {
        // Lists usually hold 0..3 records, but one in four holds up to 39. Rows and columns lean
        // towards 5 so that several things land in one cell.
        int n = pick(4) == 0 ? pick(40) : pick(4);
        Bytes b{uint8_t(n)};
        for (int i = 0; i < n; i++) {
            int r = pick(3) == 0 ? 5 : pick(15), c = pick(3) == 0 ? 5 : pick(20);
            b.push_back(uint8_t(r));
            b.push_back(uint8_t(c));
            // Lists with three-byte records carry a third byte: solids get a type 1..3, and the
            // others get any direction byte.
            if (record == 3) b.push_back(solid ? uint8_t(1 + pick(3)) : uint8_t(rng()));
        }
        return b;
    };
    Bytes fixed;
    // These are three row, column pairs with rows up to 15 and columns up to 20, so (15, 20),
    // which is written as none, also occurs. OddContentsAreSpelledOut shows the pair order as
    // keycard, reader, exit.
    for (int i = 0; i < 3; i++) {
        fixed.push_back(uint8_t(pick(16)));
        fixed.push_back(uint8_t(pick(21)));
    }
    return pvdata::level_bytes(name, int32_t(rng()), grid, list(3, true), list(2, false),
                               list(3, false), list(3, false), list(3, false), fixed);
}

// Each row is 21 characters with its newline, so the error tests reach a cell at 21 * row +
// column.
const char *const GRID_15 = "####################\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "#..................#\n"
                            "####################\n";

} // namespace

TEST(LevelText, RandomLevelsGoBothWaysUnchanged) {
    std::mt19937 rng(42);
    for (int i = 0; i < 300; i++) {
        Bytes raw = random_level(rng);
        Level *lv = nullptr;
        // Each random level must first load as a real level, so the text form is tested only on
        // bytes the game accepts.
        ASSERT_TRUE(L_load_level_from_raw_data(0, raw.data(), raw.size(), &lv)) << L_load_error;
        L_unload_level(lv);
        free(lv);
        // Every third level records no optimal (-1) and the others record their index. Odd levels
        // also carry a solution.
        const int recorded = i % 3 == 0 ? -1 : i;
        std::string text = to_text(raw, i % 2 ? "LRA" : "", recorded);
        std::string solution;
        // Starts at -2, a value no case uses, so the check proves that the parser set it.
        int optimal = -2;
        ASSERT_EQ(to_raw(text, &solution, &optimal), raw) << text;
        EXPECT_EQ(solution, i % 2 ? "LRA" : "");
        EXPECT_EQ(optimal, recorded);
        // Writing the parsed result again must give identical text, not merely equal raw bytes.
        EXPECT_EQ(to_text(to_raw(text), solution, optimal), text);
    }
}

TEST(LevelText, EmptyLevelReadsAsExpected) {
    // With the default arguments there is no solution and no optimal line, so the text holds only
    // level content in the writer's fixed order of lines.
    std::string text = to_text(pvdata::empty_level());
    std::string expected = std::string("name: \"Level #000\"\nextra_value: 42\ngrid:\n") + GRID_15 +
                           "player 13 7\nbox 1 9\nbarrel 13 1\ngoal 13 15\n"
                           "plate 1 3 ceiling\nplate 13 5 floor\n"
                           "keycard 6 5\nreader 13 1\nexit 13 4\n";
    EXPECT_EQ(text, expected);
}

TEST(LevelText, OddContentsAreSpelledOut) {
    Bytes grid = pvdata::walled_grid();
    // Grid offsets are 20 * row + column, so 21 is row 1, column 1.
    grid[20 + 1] = 7;   // (1, 1): no character of its own
    grid[40 + 2] = 255; // (2, 2)
    grid[60 + 3] = '?'; // the byte value of the placeholder itself
    // The name mixes a quote, a backslash and bytes 1 and 255 to test escapes. The solids list
    // holds two records in cell (5, 5), and the first fixed pair, (15, 20), writes as "keycard
    // none".
    Bytes raw = pvdata::level_bytes("Q\"\\\x01\xff", -1, grid, {2, 5, 5, 2, 5, 5, 1}, {0},
                                    {1, 3, 3, 0x80}, {0}, {0}, {15, 20, 0, 0, 15, 3});
    std::string text = to_text(raw);
    for (const char *part :
         {"name: \"Q\\\"\\\\\\x01\\xff\"\n", "extra_value: -1\n", "#?.", "cell 1 1 7\n",
          "cell 2 2 255\n", "cell 3 3 63\n", "box 5 5\nplayer 5 5\n", "switch 3 3 128\n",
          "keycard none\n", "reader 0 0\n", "exit 15 3\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The '?' cells with their cell lines, the escapes and the none must all read back to the same
    // bytes.
    EXPECT_EQ(to_raw(text), raw);
}

TEST(LevelText, AnalyserFiguresGoBothWays) {
    // A minimal text with a name, the grid and one player; every other kind is absent.
    const Bytes raw = to_raw(std::string("name: \"A\"\ngrid:\n") + GRID_15 + "player 13 2\n");
    const struct {
        long long states;
        int dead_tenths, traps;
        const char *lines;
    } cases[] = {{12, 0, 0, "states: 12\ndead: 0.0%\ntraps: 0\n"},
                 {4000000000LL, 1000, 9999, "states: 4000000000\ndead: 100.0%\ntraps: 9999\n"},
                 {73, 458, 3, "states: 73\ndead: 45.8%\ntraps: 3\n"}};
    // dead_tenths is a share in tenths of a percent, so 458 prints as 45.8% and 1000 as 100.0%.
    // The second case's state count does not fit in 32 bits.
    for (const auto &c : cases) {
        std::string text, error;
        ASSERT_TRUE(L_text_write(raw.data(), raw.size(), "RR", &text, &error, 2, c.states,
                                 c.dead_tenths, c.traps));
        // The analyser lines must sit between the optimal line and the grid line.
        EXPECT_NE(text.find(std::string("optimal: 2\n") + c.lines + "grid:\n"), std::string::npos)
            << text;
        LevelText lt;
        ASSERT_TRUE(L_text_parse(text, &lt, &error)) << error;
        EXPECT_EQ(lt.states, c.states);
        EXPECT_EQ(lt.dead_tenths, c.dead_tenths);
        EXPECT_EQ(lt.traps, c.traps);
    }
}

TEST(LevelText, HandWrittenFormsAreAccepted) {
    // Kinds interleaved, comments, CRLF, spacing, directions as numbers, defaults.
    std::string text = std::string("; a comment\r\n\r\n  name:   \"A\"  \r\nextra_value: 7\r\n") +
                       "goal 1 1\r\nplayer 13 2\r\ngrid:\r\n" + GRID_15 +
                       "goal 1 2\nswitch 13 4 -1\nplate 2 2 1\nbeam 3 3 255\n"
                       "box 13 3\nexit 13 17\n";
    // Turns the grid rows' line ends into CRLF as well. Each search starts from the beginning and
    // stops once no '#' is directly followed by a newline.
    for (size_t at; (at = text.find("#\n")) != std::string::npos;)
        text.replace(at, 2, "#\r\n");
    Bytes raw = to_raw(text);
    Level *lv = nullptr;
    // Loads the parsed bytes to check what they mean, not just that parsing succeeded.
    ASSERT_TRUE(L_load_level_from_raw_data(0, raw.data(), raw.size(), &lv));
    EXPECT_STREQ(lv->name, "A");
    EXPECT_EQ(lv->extra_value, 7);
    // Solids keep the order of their lines: player before box, even though the box line comes
    // after the grid.
    ASSERT_EQ(lv->solids_count, 2);
    EXPECT_EQ(lv->solids[0].type, SOLID_PLAYER);
    EXPECT_EQ(lv->solids[1].type, SOLID_BOX);
    ASSERT_EQ(lv->goals_count, 2);
    // Goal lines before and after the grid join one list in text order, so the second goal is
    // "goal 1 2" in column 2.
    EXPECT_EQ(L_position_col(lv->goals[1]), 2);
    // The switch given as -1 and the beam given as byte 255 both load as direction -1, while the
    // plate's 1 stays 1.
    EXPECT_EQ(lv->gravity_switches[0].dir, -1);
    EXPECT_EQ(lv->switch_plates[0].dir, 1);
    EXPECT_EQ(lv->gravity_beams[0].dir, -1);
    EXPECT_EQ(lv->keycard.x, 1008); // absent means not placed
    EXPECT_EQ(lv->keycard_reader.y, 768);
    L_unload_level(lv);
    free(lv);
}

TEST(LevelText, ErrorsNameLineAndColumn) {
    std::string head = "name: \"A\"\ngrid:\n";
    std::string grid = GRID_15;
    std::string bad_char = grid;
    bad_char[21 * 3 + 5] = 'x'; // row 3, column 6
    std::string short_row = grid;
    short_row.erase(21 * 2 + 10, 1);
    struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"", "no name line"},
        {head + bad_char, "line 6, column 6: unknown cell character 'x'"},
        {head + short_row, "line 5, column 20: grid row has 19 cells"},
        {head + std::string(grid, 0, 21 * 10), "line 13, column 1: grid has 10 rows"},
        {"name: \"A\"\n", "line 1, column 1: no grid"},
        {"name: A\n", "line 1, column 7: expected a quoted text"},
        {"name: \"A\n", "line 1, column 9: no closing quote"},
        {"name: \"\\q\"\n", "line 1, column 8: bad escape"},
        {"name: \"\\x00\"\n", "line 1, column 8: a text cannot hold"},
        {"name: \"" + std::string(255, 'n') + "\"\n", "line 1, column 7: name longer than 254"},
        {head + grid + "player 15 2\n", "line 18, column 8: row 15 out of range 0..14"},
        {head + grid + "goal 1 20\n", "line 18, column 8: column 20 out of range 0..19"},
        {head + grid + "exit 16 0\n", "line 18, column 6: row 16 out of range 0..15"},
        {head + grid + "keycard 1 21\n", "line 18, column 11: column 21 out of range 0..20"},
        {head + grid + "exit 1 1\nexit 2 2\n", "line 19, column 1: exit given twice"},
        {head + grid + "switch 1 1 sideways\n", "line 18, column 12: expected floor, ceiling"},
        {head + grid + "box 1 1 1\n", "line 18, column 9: unexpected '1'"},
        {head + grid + "crate 1 1\n", "line 18, column 1: unknown line 'crate'"},
        {head + grid + "cell 1 1 7\n", "line 18, column 1: cell (1, 1) is not '?'"},
        {"extra_value: 2147483648\n", "line 1, column 14: extra_value 2147483648 out of range"},
        {"solution: RRxL\n", "line 1, column 13: solution moves are L, R and A only"},
        {"name: \"A\"\nname: \"B\"\n", "line 2, column 1: name given twice"},
        {"optimal: 12\noptimal: 12\n", "line 2, column 1: optimal given twice"},
        {"optimal: -1\n", "line 1, column 10: optimal move count -1 out of range 0..9999"},
        {"optimal: 10000\n", "line 1, column 10: optimal move count 10000 out of range"},
        {"optimal: many\n", "line 1, column 10: expected optimal move count"},
        {"optimal: 12 13\n", "line 1, column 13: unexpected '1'"},
        {"states: -3\n", "line 1, column 9: state count -3 out of range"},
        {"traps: 2\ntraps: 2\n", "line 2, column 1: traps: given twice"},
        {"dead: 45%\n", "line 1, column 7: expected a share such as 45.2%, found '45%'"},
        {"dead: 45.25%\n", "line 1, column 7: expected a share such as 45.2%"},
        {"dead: 100.1%\n", "line 1, column 7: expected a share such as 45.2%"},
        {"dead: .5%\n", "line 1, column 7: expected a share such as 45.2%"},
        {"dead: 4.5\n", "line 1, column 7: expected a share such as 45.2%"},
    };
    for (auto &c : cases)
        EXPECT_NE(parse_error(c.text).find(c.error), std::string::npos)
            << "wanted: " << c.error << "\ngot:    " << parse_error(c.text);

    std::string qgrid = grid;
    qgrid[21 * 4 + 7] = '?';
    EXPECT_NE(parse_error(head + qgrid).find("line 7, column 8: '?' without a cell line"),
              std::string::npos)
        << parse_error(head + qgrid);
    // A cell line may not give byte 16, because the grid writes that byte as '^'.
    EXPECT_NE(parse_error(head + qgrid + "cell 4 7 16\n").find("has its own character '^'"),
              std::string::npos);
    EXPECT_NE(parse_error(head + qgrid + "cell 4 7 20\ncell 4 7 21\n")
                  .find("line 19, column 1: cell (4, 7) given twice"),
              std::string::npos)
        << parse_error(head + qgrid + "cell 4 7 20\ncell 4 7 21\n");
    std::string many = head + grid;
    for (int i = 0; i < 256; i++)
        many += "goal 1 1\n";
    EXPECT_NE(parse_error(many).find("line 273, column 1: more than 255 goals"), std::string::npos)
        << parse_error(many);
}

TEST(LevelText, ShippedPackRoundTrips) {
    // Reads the shipped pack directly, without the acceptance check, with the trace off only for
    // the load.
    Bytes file = pvdata::read_bytes(pvtest::source_path("data/levels.lvp"));
    Levelpack *p = nullptr;
    LP_trace = false;
    ASSERT_TRUE(_LP_load_levelpack("levels.lvp", file.data(), file.size(), &p));
    LP_trace = true;
    ASSERT_GE(p->level_count, 6);
    for (int i = 0; i < p->level_count; i++) {
        // Copies each entry's raw bytes so that they can be compared after the text round trip.
        Bytes raw(p->entries[i].raw_data, p->entries[i].raw_data + p->entries[i].raw_len);
        std::string text = to_text(raw);
        EXPECT_EQ(to_raw(text), raw) << "level " << i;
    }
    LP_free_levelpack(&p);
}

TEST(LevelText, ShippedSourcesAreInTheWritersForm) {
    // Apart from comments, each source reads back exactly as the writer writes it,
    // so that review diffs stay small.
    int seen = 0;
    for (auto &entry : std::filesystem::directory_iterator(pvtest::source_path("data/levels"))) {
        std::string path = entry.path().string();
        // pack.txt is skipped, and every other .txt file is a level source counted against the
        // shipped list.
        if (entry.path().extension() != ".txt" || entry.path().filename() == "pack.txt") continue;
        seen++;
        std::string text = pvtest::read_file(path), plain;
        // A last line without its newline is taken as it is (and then differs
        // from the writer's form, which ends every line).
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            // When there is no final newline, the last line runs to the end of the text.
            if (end == std::string::npos) end = text.size() - 1;
            std::string line = text.substr(start, end - start + 1);
            // Only lines starting with ';' are dropped, so the expected text is the source minus
            // its comment lines.
            if (line[0] != ';') plain += line;
            start = end + 1;
        }
        LevelText lt;
        std::string error, written;
        ASSERT_TRUE(L_text_parse(text, &lt, &error)) << path << ": " << error;
        ASSERT_TRUE(L_text_write(lt.raw.data(), lt.raw.size(), lt.solution, &written, &error,
                                 lt.optimal, lt.states, lt.dead_tenths, lt.traps));
        EXPECT_EQ(written, plain) << path;
    }
    // Every shipped level must have a source file in the directory.
    EXPECT_EQ(seen, static_cast<int>(pvtest::shipped_levels().size()));
}
