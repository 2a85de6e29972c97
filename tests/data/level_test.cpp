// Raw level data: the loader's checks, field by field, and the way back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "data/level.h"
#include "pack_fixture.h"

using pvdata::Bytes;

namespace {

// Loads into a private record and frees it again; reports success.
bool loads(const Bytes &b) {
    Level *lv = reinterpret_cast<Level *>(&lv); // anything but null: a failure must clear it
    bool ok = L_load_level_from_raw_data(3, b.data(), b.size(), &lv);
    // Success and a non-null level must always go together.
    EXPECT_EQ(ok, lv != nullptr);
    if (lv) {
        L_unload_level(lv);
        free(lv);
    }
    return ok;
}

// Takes the bytes by value, so each case changes its own copy and base stays as it was.
Bytes with(Bytes b, size_t offset, uint8_t value) {
    b.at(offset) = value;
    return b;
}

// Offsets inside the empty level (name of 10 characters).
constexpr size_t GRID = 16, SOLID0 = 317, GOAL0 = 327, PLATE0 = 332, KEYCARD = 338, READER = 340,
                 EXIT = 342;

// The empty level with one switch at (5, 5) and one beam at (1, 10) added.
Bytes level_with_switch_and_beam() {
    // The solid list is a count followed by row, column, type triples, so the first solid is at
    // row 13, column 7 with type 1. The switch and beam lists add one record each at (5, 5) and
    // (1, 10), with direction bytes 1 and 0xFF.
    return pvdata::level_bytes("Level #000", 42, pvdata::walled_grid(),
                               {3, 13, 7, 1, 1, 9, 2, 13, 1, 3}, {1, 13, 15}, {1, 5, 5, 1},
                               {1, 1, 10, 0xFF}, {2, 1, 3, 0xFF, 13, 5, 1}, {6, 5, 13, 1, 13, 4});
}

// Loads with id 7 and frees the level when destroyed; on failure the loader's error text goes into
// the test message.
struct LevelAfterLoad {
    Level *lv = nullptr;
    explicit LevelAfterLoad(const Bytes &b) {
        EXPECT_TRUE(L_load_level_from_raw_data(7, b.data(), b.size(), &lv)) << L_load_error;
    }
    ~LevelAfterLoad() {
        if (lv) {
            L_unload_level(lv);
            free(lv);
        }
    }
};

} // namespace

// Checks that the fixture's empty level, the loader's constant and the fixed head and tail bytes
// all agree.
TEST(Level, EmptyLevelConstantIsTheDocumentedBytes) {
    Bytes expected = pvdata::empty_level();
    ASSERT_EQ(expected.size(), EMPTY_LEVEL_RAW_DATA_LEN);
    EXPECT_EQ(0, memcmp(expected.data(), EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA_LEN));
    const uint8_t head[16] = {0x0B, 0x4C, 0x65, 0x76, 0x65, 0x6C, 0x20, 0x23,
                              0x30, 0x30, 0x30, 0x00, 0x2A, 0x00, 0x00, 0x00};
    const uint8_t tail[28] = {0x03, 0x0D, 0x07, 0x01, 0x01, 0x09, 0x02, 0x0D, 0x01, 0x03,
                              0x01, 0x0D, 0x0F, 0x00, 0x00, 0x02, 0x01, 0x03, 0xFF, 0x0D,
                              0x05, 0x01, 0x06, 0x05, 0x0D, 0x01, 0x0D, 0x04};
    EXPECT_EQ(0, memcmp(head, EMPTY_LEVEL_RAW_DATA, 16));
    // The tail is the last 28 of the 344 bytes.
    EXPECT_EQ(0, memcmp(tail, EMPTY_LEVEL_RAW_DATA + 344 - 28, 28));
}

TEST(Level, EmptyLevelLoadsWithItsContents) {
    LevelAfterLoad r(Bytes(EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA + 344));
    const Level *lv = r.lv;
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->id, 7);
    EXPECT_STREQ(lv->name, "Level #000");
    EXPECT_EQ(lv->extra_value, 42);
    EXPECT_EQ(lv->moves, 0u);
    // Indexing is grid[row][col]; cells on the outer rows and columns are floor.
    EXPECT_EQ(lv->grid[0][5], CELL_FLOOR_1);
    EXPECT_EQ(lv->grid[7][0], CELL_FLOOR_1);
    EXPECT_EQ(lv->grid[7][19], CELL_FLOOR_1);
    EXPECT_EQ(lv->grid[14][5], CELL_FLOOR_1);
    EXPECT_EQ(lv->grid[7][7], CELL_BACK_1);
    ASSERT_EQ(lv->solids_count, 3);
    EXPECT_EQ(lv->goal_boxes_count, 1);
    EXPECT_EQ(lv->goals_count, 1);
    EXPECT_EQ(lv->gravity_switches_count, 0);
    EXPECT_EQ(lv->gravity_beams_count, 0);
    ASSERT_EQ(lv->switch_plates_count, 2);
    const uint8_t types[3] = {SOLID_PLAYER, SOLID_BOX, SOLID_BARREL};
    // A cell maps to pixels as col * 48 + 48 and row * 48 + 48, so the player at column 7 and row
    // 13 is at (384, 672).
    const float xs[3] = {7 * 48 + 48, 9 * 48 + 48, 1 * 48 + 48};
    const float ys[3] = {13 * 48 + 48, 1 * 48 + 48, 13 * 48 + 48};
    for (int i = 0; i < 3; i++) {
        const Solid &s = lv->solids[i];
        EXPECT_EQ(s.type, types[i]);
        EXPECT_EQ(s.position.x, xs[i]);
        EXPECT_EQ(s.position.y, ys[i]);
        EXPECT_EQ(s.gravity, 1);
        EXPECT_EQ(s.state, SOLID_STATE_IDLE);
        EXPECT_EQ(s.speed_y, 0.0f);
        EXPECT_EQ(s.move_dir, 0);
        EXPECT_EQ(s.facing, 0);
        EXPECT_EQ(s.on_goal, 0);
        EXPECT_EQ(s.target_x, 0.0f);
    }
    EXPECT_EQ(lv->goals[0].x, 15 * 48 + 48);
    EXPECT_EQ(lv->goals[0].y, 13 * 48 + 48);
    // The two plates load with opposite directions, -1 and 1.
    EXPECT_EQ(lv->switch_plates[0].dir, -1);
    EXPECT_EQ(lv->switch_plates[1].dir, 1);
    EXPECT_EQ(L_position_row(lv->switch_plates[0].position), 1);
    EXPECT_EQ(L_position_col(lv->switch_plates[0].position), 3);
    // Keycard, reader and exit all fall inside the grid here; compare the unplaced case further
    // down.
    for (Vector2 p : {lv->keycard, lv->keycard_reader, lv->exit}) {
        EXPECT_LT(L_position_row(p), LEVEL_ROWS);
        EXPECT_LT(L_position_col(p), LEVEL_COLS);
    }
    EXPECT_EQ(lv->keycard.x, 5 * 48 + 48);
    EXPECT_EQ(lv->keycard.y, 6 * 48 + 48);
    EXPECT_EQ(lv->exit.x, 4 * 48 + 48);
}

TEST(Level, EmptyLevelSerializesBackToItsBytes) {
    // Loads into the global level l, which the raw writer serialises back.
    ASSERT_TRUE(L_load_from_raw_data(0, EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA_LEN));
    uint8_t *data = nullptr;
    uint32_t len = 0;
    char *name = nullptr;
    int32_t extra = 0;
    L_set_to_raw(&data, &len, &name, &extra);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(len, EMPTY_LEVEL_RAW_DATA_LEN);
    EXPECT_EQ(0, memcmp(data, EMPTY_LEVEL_RAW_DATA, len));
    EXPECT_STREQ(name, "Level #000");
    // The name comes back as its own allocation, which L_free_raw_data releases along with the
    // data.
    EXPECT_NE(name, l->name); // a copy
    EXPECT_EQ(extra, 42);
    L_free_raw_data(data, name);
    L_end_level();
    EXPECT_EQ(l, nullptr);
}

// With no level loaded, data and length are cleared while name and extra keep their values;
// freeing two nulls is accepted.
TEST(Level, SerializingWithoutALevelGivesNothing) {
    ASSERT_EQ(l, nullptr);
    uint8_t *data = reinterpret_cast<uint8_t *>(&data);
    uint32_t len = 99;
    char *name = const_cast<char *>("untouched");
    int32_t extra = 5;
    L_set_to_raw(&data, &len, &name, &extra);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(len, 0u);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(extra, 5);
    L_free_raw_data(nullptr, nullptr);
}

// Every prefix, from 0 to 343 bytes, and one extra trailing byte all fail, so only the exact
// length loads.
TEST(Level, EveryShorterOrLongerStringFails) {
    Bytes full = pvdata::empty_level();
    ASSERT_TRUE(loads(full));
    for (size_t n = 0; n < full.size(); n++)
        EXPECT_FALSE(loads(Bytes(full.begin(), full.begin() + n))) << "length " << n;
    Bytes longer = full;
    longer.push_back(0);
    EXPECT_FALSE(loads(longer));
    // Null data of length zero fails and leaves l null.
    EXPECT_FALSE(L_load_level_from_raw_data(0, nullptr, 0, &l));
    EXPECT_EQ(l, nullptr);
}

struct ByteCase {
    const char *what;
    size_t offset;
    uint8_t value;
    bool loads;
};

// Rows run 0 to 14 and columns 0 to 19 for solids, goals and plates, while keycard, reader and
// exit also accept row 15 and column 20. Bytes are unsigned, so 128 and 255 are too large, not
// negative. Grid codes and plate directions load whatever their value.
TEST(Level, FieldRangesOfTheEmptyLevel) {
    const ByteCase cases[] = {
        {"solid type 0", SOLID0 + 2, 0, false},
        {"solid type 4", SOLID0 + 2, 4, false},
        {"solid type 3", SOLID0 + 2, 3, true},
        {"solid row 14", SOLID0, 14, true},
        {"solid row 15", SOLID0, 15, false},
        {"solid col 19", SOLID0 + 1, 19, true},
        {"solid col 20", SOLID0 + 1, 20, false},
        {"solid row 128 is not negative", SOLID0, 128, false},
        {"solid col 255 is not negative", SOLID0 + 1, 255, false},
        {"goal row 15", GOAL0, 15, false},
        {"goal col 20", GOAL0 + 1, 20, false},
        {"goal row 0", GOAL0, 0, true},
        {"plate row 15", PLATE0, 15, false},
        {"plate col 20", PLATE0 + 1, 20, false},
        {"plate dir 0", PLATE0 + 2, 0, true},
        {"plate dir 0x7F", PLATE0 + 2, 0x7F, true},
        {"keycard row 15", KEYCARD, 15, true},
        {"keycard row 16", KEYCARD, 16, false},
        {"keycard col 20", KEYCARD + 1, 20, true},
        {"keycard col 21", KEYCARD + 1, 21, false},
        {"reader row 16", READER, 16, false},
        {"reader col 21", READER + 1, 21, false},
        {"exit row 16", EXIT, 16, false},
        {"exit col 21", EXIT + 1, 21, false},
        {"exit row 255", EXIT, 255, false},
        {"grid code 6", GRID + 30, 6, true},
        {"grid code 200", GRID + 31, 200, true},
        {"grid code 255", GRID, 255, true},
        {"name length 0", 0, 0, false},
        {"name without its NUL", 11, 'x', false},
        {"name with a NUL inside", 5, 0, false},
        {"name length 255 swallows a NUL", 0, 255, false},
        {"solid count past the end", SOLID0 - 1, 200, false},
        {"goal count one more", GOAL0 - 1, 2, false},
    };
    // Every case changes a single byte of the unchanged empty level.
    Bytes base = pvdata::empty_level();
    for (const ByteCase &c : cases)
        EXPECT_EQ(loads(with(base, c.offset, c.value)), c.loads) << c.what;
}

TEST(Level, SwitchAndBeamRangesAndDirections) {
    Bytes b = level_with_switch_and_beam();
    // switch record starts right after the goal list, the beam after it
    const size_t sw = GOAL0 + 2 + 1, beam = sw + 3 + 1;
    // The first case writes 11 over the name-length byte, which already holds 11, so it is a
    // control that must load.
    const ByteCase cases[] = {
        {"as built", 0, 11, true},
        {"switch row 15", sw, 15, false},
        {"switch col 20", sw + 1, 20, false},
        {"switch dir 0x80", sw + 2, 0x80, true},
        {"beam row 15", beam, 15, false},
        {"beam col 20", beam + 1, 20, false},
        {"beam dir 2", beam + 2, 2, true},
    };
    for (const ByteCase &c : cases)
        EXPECT_EQ(loads(with(b, c.offset, c.value)), c.loads) << c.what;

    LevelAfterLoad r(b);
    ASSERT_NE(r.lv, nullptr);
    // A direction byte of 1 loads as 1, and 0xFF loads as -1.
    EXPECT_EQ(r.lv->gravity_switches[0].dir, 1);
    EXPECT_EQ(r.lv->gravity_beams[0].dir, -1);
    // A loaded beam has no lit rows yet.
    for (int row = 0; row < LEVEL_ROWS; row++)
        EXPECT_EQ(r.lv->gravity_beams[0].lit[row], 0);
}

// Row 15, column 20 is one cell past the grid: 20 * 48 + 48 = 1008 and 15 * 48 + 48 = 768.
TEST(Level, UnplacedThingsLoadAtTheCellBeyondTheGrid) {
    Bytes b = pvdata::empty_level();
    for (size_t at : {KEYCARD, READER, EXIT}) {
        b[at] = 15;
        b[at + 1] = 20;
    }
    LevelAfterLoad r(b);
    ASSERT_NE(r.lv, nullptr);
    for (Vector2 p : {r.lv->keycard, r.lv->keycard_reader, r.lv->exit}) {
        EXPECT_EQ(p.x, 1008);
        EXPECT_EQ(p.y, 768);
    }
}

// SOLID0 + 2 and SOLID0 + 5 are the type bytes of the first two solids, and setting both to the
// barrel type leaves no box. The level still loads although one goal remains.
TEST(Level, BarrelsNeedNoGoal) {
    Bytes b = with(with(pvdata::empty_level(), SOLID0 + 5, SOLID_BARREL), SOLID0 + 2, 3);
    LevelAfterLoad r(b);
    ASSERT_NE(r.lv, nullptr);
    EXPECT_EQ(r.lv->goal_boxes_count, 0);
}

// The solid types are 3, 2, 1, 2, which gives two boxes and so goal_boxes_count 2. The negative
// extra value tests the signed 32-bit field.
TEST(Level, LengthRuleAndOrderSurviveARoundTrip) {
    // Several objects in one cell, and kinds in an order the editor would not make.
    Bytes b = pvdata::level_bytes("", -123456789, pvdata::walled_grid(),
                                  {4, 5, 5, 3, 5, 5, 2, 5, 5, 1, 0, 0, 2}, {3, 5, 5, 5, 5, 14, 19},
                                  {2, 5, 5, 0xFF, 5, 5, 0x01}, {1, 0, 0, 0x42},
                                  {3, 7, 7, 1, 7, 7, 1, 7, 7, 0xFF}, {15, 20, 0, 0, 15, 0});
    // The size is the fixed part plus each list's records: 4 solids of 3 bytes, 3 goals of 2, 2
    // plates of 3, 1 switch of 3 and 3 beams of 3.
    ASSERT_EQ(b.size(), 317u + 0 + 3 * 4 + 2 * 3 + 3 * 2 + 3 * 1 + 3 * 3);
    ASSERT_TRUE(L_load_from_raw_data(0, b.data(), b.size())) << L_load_error;
    EXPECT_EQ(l->goal_boxes_count, 2);
    EXPECT_EQ(l->extra_value, -123456789);
    uint8_t *data = nullptr;
    uint32_t len = 0;
    char *name = nullptr;
    int32_t extra = 0;
    L_set_to_raw(&data, &len, &name, &extra);
    ASSERT_EQ(len, b.size());
    // Writing back reproduces the input byte for byte, keeping the order of the solids and the
    // shared cells.
    EXPECT_EQ(0, memcmp(data, b.data(), len));
    EXPECT_STREQ(name, "");
    L_free_raw_data(data, name);
    L_end_level();
}

// The name is kept whole in memory but cut when written. The length byte counts the NUL, so 254
// characters give 255, and the data grows from 344 bytes by 254 - 10 to 588.
TEST(Level, LongNamesAreCutTo254Characters) {
    ASSERT_TRUE(L_load_from_raw_data(0, EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA_LEN));
    std::string long_name(300, 'n');
    L_set_name(long_name.c_str());
    EXPECT_STREQ(l->name, long_name.c_str());
    uint8_t *data = nullptr;
    uint32_t len = 0;
    char *name = nullptr;
    int32_t extra = 0;
    L_set_to_raw(&data, &len, &name, &extra);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(len, 344u - 10 + 254);
    EXPECT_EQ(std::string(name), std::string(254, 'n'));
    Level *back = nullptr;
    // The cut data loads again and keeps the 254-character name.
    ASSERT_TRUE(L_load_level_from_raw_data(0, data, len, &back));
    EXPECT_EQ(strlen(back->name), 254u);
    L_unload_level(back);
    free(back);
    L_free_raw_data(data, name);
    L_end_level();
}

// Changing the caller's buffer afterwards must not reach the stored name.
TEST(Level, SetNameCopiesTheText) {
    ASSERT_TRUE(L_load_from_raw_data(0, EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA_LEN));
    char text[] = "Mine";
    L_set_name(text);
    text[0] = 'X';
    EXPECT_STREQ(l->name, "Mine");
    L_end_level();
    L_end_level(); // ending twice is harmless
    EXPECT_EQ(l, nullptr);
}

// L_check passes on a level that loaded.
TEST(Level, CheckAcceptsEveryLoadedLevel) {
    ASSERT_TRUE(L_load_from_raw_data(0, EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA_LEN));
    EXPECT_TRUE(L_check());
    L_end_level();
}

// L_load_error names the field that failed; type 9 is outside the solid types, row 15 is past a
// goal's rows, row 16 is past the exit's rows, and a zero name length fails.
TEST(Level, FailuresNameTheField) {
    struct {
        Bytes b;
        const char *needle;
    } cases[] = {
        {with(pvdata::empty_level(), SOLID0 + 2, 9), "solid 0"},
        {with(pvdata::empty_level(), GOAL0, 15), "goal 0"},
        {with(pvdata::empty_level(), EXIT, 16), "exit"},
        {with(pvdata::empty_level(), 0, 0), "name"},
    };
    for (auto &c : cases) {
        EXPECT_FALSE(loads(c.b));
        EXPECT_NE(strstr(L_load_error, c.needle), nullptr) << L_load_error;
    }
}
