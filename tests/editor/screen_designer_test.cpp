// The designer panel: D shows the analyser's figures on the open level where
// the palettes are, and marks on the grid the objects that change nothing
// and the solids that fall before the first move; P adds the optimal route
// with its traps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "editor/editor.h"
#include "editor/editor_grid.h"
#include "editor/editor_measures.h"
#include "raylib.h"
#include "rl_test.h"
#include "screen_fixture.h"

namespace pvedit {
namespace {

class Designer : public EditorScreen {
  protected:
    // D, then frames until the figures are in.
    void show_panel() {
        tap(KEY_D);
        ASSERT_TRUE(LE_designer_shown);
        settle_figures();
    }
    void settle_figures() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        frame();
        // Figures still to come: asked once the verdict is in, then measured.
        const auto waiting = [] {
            return LE_designer_marks_stale() && (LE_measures_state == LE_MEASURES_THINKING ||
                                                 LE_measures_state == LE_MEASURES_KNOWN);
        };
        while (waiting() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        frame();
    }
    static std::string line(const char *label) {
        for (const LE_DesignerLine &l : LE_designer_lines())
            if (std::string(l.label) == label) return l.value;
        return "(no line)";
    }
    // Pixels of the colour in a cell's outer frame, as drawn in the last frame.
    static int frame_pixels(int row, int col, Color c) {
        const Vector2 at = L_cell_to_position(row, col);
        int n = 0;
        for (int y = int(at.y); y < int(at.y) + LEVEL_CELL_SIZE; y++)
            for (int x = int(at.x); x < int(at.x) + LEVEL_CELL_SIZE; x++) {
                const Color p = RLT_GetFramePixel(x, y);
                if (p.r == c.r && p.g == c.g && p.b == c.b) n++;
            }
        return n;
    }
    void TearDown() override {
        LE_designer_shown = false;
        LE_route_shown = false;
        EditorScreen::TearDown();
    }
};

constexpr Color kInertColour{255, 176, 32, 255};
constexpr Color kSettlingColour{222, 64, 222, 255};

TEST_F(Designer, AnInertBarrelIsMarkedAndTheFiguresShown) {
    RLT_SetDrawingSkipped(false);
    // The barrel lies beyond the exit, out of every route.
    open({named_level("Barrel", "player 13 2\nbarrel 13 16\nexit 13 6\n")});
    show_panel();
    ASSERT_EQ(LE_measures_state, LE_MEASURES_KNOWN);
    EXPECT_EQ(line("FEWEST MOVES"), "4");
    EXPECT_EQ(line("INERT"), "1 MARKED");
    EXPECT_EQ(line("MID-AIR"), "NO");
    const std::vector<LE_Mark> marks = LE_designer_marks();
    EXPECT_EQ(marks, (std::vector<LE_Mark>{{LE_MARK_INERT, 13, 16}}));
    EXPECT_GT(frame_pixels(13, 16, kInertColour), 48 * 4) << "its frame is drawn";
    // Hidden, the panel marks nothing and the palette is back.
    tap(KEY_D);
    EXPECT_TRUE(LE_designer_marks().empty());
    EXPECT_EQ(frame_pixels(13, 16, kInertColour), 0);
}

TEST_F(Designer, SolidsThatFallBeforeTheFirstMoveAreMarkedWhereTheyAreDrawn) {
    RLT_SetDrawingSkipped(false);
    open({named_level("Drop", "player 13 2\nbox 6 9\ngoal 13 9\nexit 13 12\n")});
    show_panel();
    ASSERT_EQ(LE_measures_state, LE_MEASURES_KNOWN);
    EXPECT_EQ(line("MID-AIR"), "1 MARKED");
    const std::vector<LE_Mark> marks = LE_designer_marks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back(), (LE_Mark{LE_MARK_SETTLING, 6, 9}));
    EXPECT_GT(frame_pixels(6, 9, kSettlingColour), 48 * 4);
}

TEST_F(Designer, ALevelWithNeitherShowsNoMarkUntilTheRouteIsAsked) {
    open({named_level("Pit", "player 13 2\nexit 13 6\n")});
    show_panel();
    ASSERT_EQ(LE_measures_state, LE_MEASURES_KNOWN);
    EXPECT_TRUE(LE_designer_marks().empty());
    tap(KEY_P);
    // The player's place before each of the four steps.
    EXPECT_EQ(LE_designer_marks(), (std::vector<LE_Mark>{{LE_MARK_ROUTE, 13, 2},
                                                         {LE_MARK_ROUTE, 13, 3},
                                                         {LE_MARK_ROUTE, 13, 4},
                                                         {LE_MARK_ROUTE, 13, 5}}));
}

TEST_F(Designer, AnEditIsMeasuredAgainAndNoStaleMarkIsShownMeanwhile) {
    open({named_level("Barrel", "player 13 2\nbarrel 13 16\nexit 13 6\n")});
    // The tool is chosen first: the panel stands where the palettes are, and
    // the grid paints with the tool chosen while it is shown.
    click(tile_button(CELL_FLOOR_1));
    show_panel();
    ASSERT_EQ(LE_designer_marks().size(), 1u);
    // A wall between the player and the exit: the level can no longer be won.
    mouse_down();
    move(cell_centre(13, 4));
    EXPECT_TRUE(LE_designer_marks().empty()) << "figures of the level before the edit";
    mouse_up();
    settle_figures();
    EXPECT_EQ(line("CANNOT BE WON"), "");
    EXPECT_TRUE(LE_designer_marks().empty());
}

} // namespace
} // namespace pvedit
