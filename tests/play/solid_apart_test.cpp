// Two solids never share a cell. The one way play used to bring two together
// is a solid carried against its own gravity: a beam flings it up (or down)
// past the beam's last lit cell, and until it turns it used to be tested at
// its trailing edge, so it passed into a cell a solid or a wall held and
// could come to rest there. Each fixture below shows that path and what the
// rule does instead: the carried solid stops short of the held cell and its
// own gravity takes over.
#include <string>

#include "data/level.h"
#include "play/level_play.h"
#include "play/solid.h"
#include "play_fixture.h"
#include "pv_test.h"
#include "raylib.h"

namespace pvplay {
namespace {

class SolidsApart : public PlayTest {
  protected:
    // Plays frames and fails at the first that ends with two solids in one cell.
    void frames_apart(int n) {
        for (int f = 0; f < n; f++) {
            frame();
            int a = -1, b = -1;
            ASSERT_FALSE(solid_overlap(&a, &b)) << "frame " << f << ": solids " << a << " and " << b
                                                << " at row " << row(a) << ", col " << col(a);
        }
    }
};

// A beam lighting part of column 9, a one-way cell at the end of the ride
// and something in the cell beyond it.
struct CarriedCase {
    const char *what;
    int row_a;
    const char *text_a; // grid rows replaced: the one-way cell and what is beyond
    int row_b;
    const char *text_b;
    const char *objects;
    const char *moves;
    int mover;       // the solid the beam carries
    int blocked_row; // the held cell's row, which it must never reach
    int blocker;     // the solid in that cell, or -1 for a wall
    int toward;      // the way it is carried: -1 up, +1 down
};

class Carried : public SolidsApart, public testing::WithParamInterface<CarriedCase> {};

TEST_P(Carried, StopsShortOfAHeldCellAndFallsBack) {
    const CarriedCase &c = GetParam();
    load({room({{c.row_a, c.text_a}, {c.row_b, c.text_b}}, c.objects)});
    settle();
    // The moves but the last, played to rest; the last one starts the ride.
    const std::string moves = c.moves;
    play(moves.substr(0, moves.size() - 1));
    const int blocker_row = c.blocker >= 0 ? row(c.blocker) : -1;
    const int blocker_col = c.blocker >= 0 ? col(c.blocker) : -1;
    const int key = moves.back() == 'L' ? KEY_LEFT : KEY_RIGHT;
    hold(key);
    frame();
    release(key);
    bool turned = false; // it reached the held cell's neighbour and came back
    for (int f = 0; f < 600; f++) {
        frame();
        int a = -1, b = -1;
        ASSERT_FALSE(solid_overlap(&a, &b)) << "frame " << f << ": solids " << a << " and " << b;
        // Never into the held cell, not even for a frame of a fall.
        const int r = row(c.mover);
        if (c.toward < 0) {
            ASSERT_GT(r, c.blocked_row) << "frame " << f;
        } else {
            ASSERT_LT(r, c.blocked_row) << "frame " << f;
        }
        if (r == c.blocked_row - c.toward) turned = true;
        if (c.blocker >= 0) {
            ASSERT_EQ(row(c.blocker), blocker_row) << "the solid in the held cell moved";
            ASSERT_EQ(col(c.blocker), blocker_col) << "the solid in the held cell moved";
        }
    }
    EXPECT_TRUE(turned) << "the ride never reached the cell below the held one";
    // Flung at a cell it may not enter, it falls back into the beam and is
    // flung again: the level does not come to rest until the player resets.
    EXPECT_TRUE(solid_something_no_idle());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Carried,
    testing::Values(
        // The player rides up into a box resting on the one-way floor.
        CarriedCase{"player_into_box", 9, "#..................#", 10, "#########^##########",
                    "player 13 7\nbox 9 9\nbeam 11 9 ceiling\nexit none\n", "RR", 0, 9, 1, -1},
        // A pushed box rides up into a barrel there.
        CarriedCase{"box_into_barrel", 9, "#..................#", 10, "#########^##########",
                    "player 13 6\nbox 13 8\nbarrel 9 9\nbeam 11 9 ceiling\nexit none\n", "RR", 1, 9,
                    2, -1},
        // The player rides up into a wall: it used to come to rest inside it.
        CarriedCase{"player_into_wall", 9, "####################", 10, "#########^##########",
                    "player 13 7\nbeam 11 9 ceiling\nexit none\n", "RR", 0, 9, -1, -1},
        // Gravity up and a beam pulling down from row 8: the player falls
        // down the beam, coasts on through rows 9 and 10 and the one-way
        // ceiling into a box hanging under it.
        CarriedCase{"player_down_into_box", 11, "#########v##########", 0, "####################",
                    "player 10 7\nbox 13 9\nswitch 10 7 floor\nbeam 8 9 floor\nexit none\n", "ARR",
                    0, 12, 1, 1}),
    [](const testing::TestParamInfo<CarriedCase> &info) { return std::string(info.param.what); });

// The route on the shipped level that showed it: the player rides the beam up
// onto the box that rode it first.
TEST_F(SolidsApart, UpperDeckKeepsThePlayerOutOfTheBoxsCell) {
    load({pvtest::read_file(pvtest::source_path("data/levels/23_upper_deck.txt"))});
    settle();
    play("LLLLLLLRR");
    ASSERT_EQ(row(1), 4);
    ASSERT_EQ(col(1), 7) << "the box rode the beam up first";
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    frames_apart(600);
    EXPECT_EQ(col(0), 7);
    EXPECT_GT(row(0), 4) << "the player stays under the box";
    EXPECT_EQ(row(1), 4);
}

// Where nothing holds the cell, a ride past the beam goes on as it always
// has: up through the one-way floor, to rest on top of it.
TEST_F(SolidsApart, AnOpenRideStillEndsOnTopOfTheOneWayFloor) {
    load({room({{10, "#########^##########"}}, "player 13 7\nbeam 11 9 ceiling\nexit none\n")});
    settle();
    play("RR");
    EXPECT_EQ(row(0), 9);
    EXPECT_EQ(col(0), 9);
    EXPECT_FALSE(solid_something_no_idle());
}

TEST_F(SolidsApart, TheInvariantNamesTheFirstPairSharingACell) {
    load({room({}, "player 13 2\nbox 13 5\nbarrel 13 7\n")});
    settle();
    int a = -1, b = -1;
    EXPECT_FALSE(solid_overlap(&a, &b));
    l->solids[2].position = l->solids[1].position;
    ASSERT_TRUE(solid_overlap(&a, &b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

} // namespace
} // namespace pvplay
