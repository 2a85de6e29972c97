// The solver's verdict in the editor's message panel: asked again after each
// change once the mouse button is up, and drawn in the panel in one or two
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game.h"
#include "data/level.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor/editor_grid.h"
#include "editor_fixture.h"
#include "rl_test.h"
#include "screen_fixture.h"
#include "ui/ux_assets.h"

namespace pvedit {
namespace {

// The panel's screen in window pixels, inside its bezel.
constexpr int kPanelLeft = 1059, kPanelTop = 732, kPanelRight = 1317, kPanelBottom = 798;

using VerdictPanel = EditorScreen;

TEST_F(VerdictPanel, TheVerdictFollowsEachChange) {
    open({named_level("A", "player 13 5\nexit 13 8\n")});
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 3 MOVES");
    click(tile_button(CELL_FLOOR_1));
    click(cell_centre(13, 7));
    EXPECT_EQ(verdict_settled(), "CANNOT BE WON");
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    click(object_button(LE_OBJECT_DELETE));
    click(cell_centre(13, 5));
    EXPECT_EQ(verdict_settled(), "NO PLAYER OR NO EXIT");
    click(object_button(LE_OBJECT_PLAYER));
    click(cell_centre(13, 3));
    click(object_button(LE_OBJECT_EXIT));
    click(cell_centre(13, 4));
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 1 MOVE");
}

// A drag asks once, when the button is let go: while it is held the panel
// keeps the verdict of the level before the drag.
TEST_F(VerdictPanel, ADragIsJudgedWhenTheButtonIsLetGo) {
    open({named_level("A", "player 13 5\nexit 13 8\n")});
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 3 MOVES");
    click(tile_button(CELL_FLOOR_1));
    move(cell_centre(13, 6));
    mouse_down();
    move(cell_centre(12, 6));
    move(cell_centre(11, 6));
    frame(20);
    EXPECT_TRUE(LE_verdict_stale);
    EXPECT_EQ(verdict_shown(), "WINNABLE IN 3 MOVES") << "not asked while the button is held";
    mouse_up();
    frame(); // the frame that sees the button up
    EXPECT_FALSE(LE_verdict_stale);
    EXPECT_EQ(verdict_settled(), "CANNOT BE WON");
}

TEST_F(VerdictPanel, AnotherLevelIsJudgedWhenLoaded) {
    open({named_level("A", "player 13 5\nexit 13 8\n"), named_level("B", "player 13 5\n")});
    EXPECT_EQ(verdict_settled(), "WINNABLE IN 3 MOVES");
    click(tool_button(BUTTON_ID_LE_LEVELS));
    click(row_button(1, BUTTON_ID_LE_LOAD_LEVEL));
    EXPECT_EQ(verdict_settled(), "NO PLAYER OR NO EXIT");
}

// Green ink in the panel spans the wider line's measured width; the level
// list, whose picture has no panel, shows none.
TEST_F(VerdictPanel, ThePanelShowsTheWords) {
    RLT_SetDrawingSkipped(false);
    open({named_level("A", "player 13 5\nexit 13 8\n")});
    ASSERT_EQ(verdict_settled(), "WINNABLE IN 3 MOVES");
    ASSERT_NE(LE_verdict_lines[1][0], '\0') << "two lines: the words are wider than the panel";
    frame();
    auto ink = [] {
        int left = 10000, right = -1, count = 0;
        for (int y = kPanelTop; y < kPanelBottom; y++)
            for (int x = kPanelLeft; x < kPanelRight; x++) {
                const Color c = RLT_GetFramePixel(x, y);
                if (c.r != INTERFACE_GREEN.r || c.g != INTERFACE_GREEN.g ||
                    c.b != INTERFACE_GREEN.b)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                count++;
            }
        return std::tuple{left, right, count};
    };
    const auto [left, right, count] = ink();
    ASSERT_GT(count, 0);
    const float width = std::max(MeasureTextEx(font2, LE_verdict_lines[0], 38.4f, 0).x,
                                 MeasureTextEx(font2, LE_verdict_lines[1], 38.4f, 0).x);
    EXPECT_NEAR(float(right - left + 1), width, 4.0f);
    EXPECT_LE(right, kPanelRight);
    click(tool_button(BUTTON_ID_LE_LEVELS));
    EXPECT_EQ(std::get<2>(ink()), 0);
}

} // namespace
} // namespace pvedit
