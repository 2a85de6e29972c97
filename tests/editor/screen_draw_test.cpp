// What the editor draws, read back from the presented frame, and what happens
// when it cannot start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor_fixture.h"
#include "platform/crc.h"
#include "rl_test.h"
#include "screen_fixture.h"
#include "ui/ux_assets.h"
#include "ui/ux_popup.h"

namespace pvedit {
namespace {

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A pixel inside cell (row, col) that shows texel (8, 8) of its sprite.
Color screen_at_cell(int row, int col) { return RLT_GetFramePixel(48 * col + 73, 48 * row + 73); }

// Reads back the presented frame, so it turns drawing on and loads the sprite sheet as an image
// whose texels the tests compare against.
class Draw : public EditorScreen {
  protected:
    void SetUp() override {
        EditorScreen::SetUp();
        // EditorScreen::SetUp skips drawing, which would leave nothing in the frame to read back.
        RLT_SetDrawingSkipped(false);
        sprites_ = LoadImage("assets/sprites.png");
    }
    void TearDown() override {
        UnloadImage(sprites_);
        EditorScreen::TearDown();
    }
    // Texel (8, 8) of the sprite in sheet cell (col, row).
    Color sprite(int col, int row) const {
        // Sheet cells are 16 x 16 texels of 4 bytes each, so sheet cell (0, 3) gives texel (8, 56)
        // at byte offset 4 * (56 * width + 8).
        const unsigned char *p = static_cast<const unsigned char *>(sprites_.data) +
                                 4 * ((row * 16 + 8) * sprites_.width + col * 16 + 8);
        return Color{p[0], p[1], p[2], p[3]};
    }
    // Whether two cells of the frame show the same 48 x 48 pixels.
    static bool same_cells(int row_a, int col_a, int row_b, int col_b) {
        // Cells are 48 pixels with a 48-pixel border before row and column 0; the first differing
        // pixel ends the comparison.
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 48; x++)
                if (!same(RLT_GetFramePixel(48 * col_a + 48 + x, 48 * row_a + 48 + y),
                          RLT_GetFramePixel(48 * col_b + 48 + x, 48 * row_b + 48 + y)))
                    return false;
        return true;
    }
    // Empty until SetUp loads the sheet, and unloaded in TearDown; the lambda in
    // MountsAndBeamsReachTheirNeighbours reads it directly.
    Image sprites_{};
};

// The half-transparent tint's alpha, 128 of 255.
constexpr float kFadedAlpha = 128.0f / 255.0f;

// `top` drawn with the faded tint over `under`.
Color faded_over(Color top, Color under) {
    auto mix = [](unsigned char t, unsigned char u) {
        // A plain alpha blend, rounded: a channel of 200 over 0 gives 200 * 0.502 = 100.4, rounded
        // to 100.
        return static_cast<unsigned char>(std::lround(t * kFadedAlpha + u * (1.0f - kFadedAlpha)));
    };
    // The frame itself is opaque, so the result's alpha is set to 255 rather than blended.
    return Color{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

// Within the rounding of the renderer's blend.
bool near(Color a, Color b) {
    // Each channel may differ by at most 2 from the computed blend; alpha is not compared.
    constexpr int kTolerance = 2;
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
           std::abs(a.b - b.b) <= kTolerance;
}

::testing::AssertionResult shows(Color seen, Color wanted) {
    if (near(seen, wanted)) return ::testing::AssertionSuccess();
    // Spells out both colours on failure, which a bare boolean expectation would not show.
    return ::testing::AssertionFailure()
           << "seen (" << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << "), wanted ("
           << int(wanted.r) << "," << int(wanted.g) << "," << int(wanted.b) << ")";
}

// The texel of a background picture under window pixel (x, y).
Color texel_at(const Image &image, int x, int y) {
    // Background pictures are drawn at three times their size: window pixel (313, 73) maps to
    // texel (104, 24).
    const unsigned char *p =
        static_cast<const unsigned char *>(image.data) + 4 * ((y / 3) * image.width + x / 3);
    return Color{p[0], p[1], p[2], p[3]};
}

// A wall cell on the top row and a box on open background at (3, 3): each
// layer is either opaque or blended at half alpha over what lies under it.
TEST_F(Draw, TheLayerNotEditedIsFaded) {
    open({room({}, "box 3 3\n")});
    // Each sprite is checked to be fully opaque below, so the expected blends can treat it as a
    // solid colour.
    const Color wall = sprite(0, 3), box = sprite(0, 1), open_back = sprite(0, 16);
    ASSERT_EQ(wall.a, 255);
    ASSERT_EQ(box.a, 255);
    ASSERT_EQ(open_back.a, 255);
    Image back = LoadImage("assets/back_editor.png");
    Image back_2 = LoadImage("assets/back_editor_2.png");
    // The same pixels screen_at_cell reads for cells (0, 5) and (3, 3), used to look up the
    // background picture's texel underneath.
    const int wall_x = 48 * 5 + 73, wall_y = 73;
    const int box_x = 48 * 3 + 73, box_y = 48 * 3 + 73;
    frame();
    EXPECT_TRUE(shows(screen_at_cell(0, 5), wall)) << "tiles: the grid is opaque";
    // In tile mode the box is blended over the open-background tile drawn under it.
    EXPECT_TRUE(shows(screen_at_cell(3, 3), faded_over(box, open_back)))
        << "tiles: the objects are faded";
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    // In object mode the grid is faded over the editor background picture instead.
    EXPECT_TRUE(shows(screen_at_cell(0, 5), faded_over(wall, texel_at(back, wall_x, wall_y))))
        << "objects: the grid is faded";
    EXPECT_TRUE(shows(screen_at_cell(3, 3), box)) << "objects: the objects are opaque";
    click(tool_button(BUTTON_ID_LE_LEVELS));
    // The level list uses the second background picture, so the grid is blended over that one.
    EXPECT_TRUE(shows(screen_at_cell(0, 5), faded_over(wall, texel_at(back_2, wall_x, wall_y))))
        << "levels: the grid is faded";
    // Two blends stacked: the open-background tile faded over the picture, then the box faded over
    // that result.
    EXPECT_TRUE(shows(screen_at_cell(3, 3),
                      faded_over(box, faded_over(open_back, texel_at(back_2, box_x, box_y)))))
        << "levels: the objects are faded over the faded grid";
    UnloadImage(back);
    UnloadImage(back_2);
}

TEST_F(Draw, TheLevelListHasItsOwnBackground) {
    open({room({}, "")});
    Image back = LoadImage("assets/back_editor.png");
    Image back_2 = LoadImage("assets/back_editor_2.png");
    const auto texel = texel_at;
    // A point left of the list and below the grid, clear of every control in
    // both modes, where the two pictures differ.
    int x = -1, y = -1;
    // Takes the first point, row by row, in x 1020 to 1119 and y 735 to 799 where the two pictures
    // differ; both loops stop once x is set.
    for (int py = 735; py < 800 && x < 0; py++)
        for (int px = 1020; px < 1120 && x < 0; px++)
            if (!same(texel(back, px, py), texel(back_2, px, py))) x = px, y = py;
    // If the pictures matched everywhere in that area, this test could not tell which picture is
    // drawn.
    ASSERT_GE(x, 0) << "the pictures differ there";
    frame();
    // Tile mode shows the first picture here; after the Levels button, the second.
    EXPECT_TRUE(same(RLT_GetFramePixel(x, y), texel(back, x, y)));
    click(tool_button(BUTTON_ID_LE_LEVELS));
    EXPECT_TRUE(same(RLT_GetFramePixel(x, y), texel(back_2, x, y)));
    UnloadImage(back);
    UnloadImage(back_2);
}

TEST_F(Draw, TheCursorFrameSurroundsTheCellUnderTheMouse) {
    open({room({}, "")});
    // The cursor frame's colour.
    const Color red{254, 0, 0, 255};
    move(cell_centre(4, 6));
    // For cell (4, 6) the cell starts at (336, 240); the frame starts 3 pixels outside it, at
    // (333, 237), and its far side is 54 pixels on (48 + 6).
    const int left = 48 + 48 * 6 - 3, top = 48 + 48 * 4 - 3;
    EXPECT_TRUE(same(RLT_GetFramePixel(left, top + 20), red));
    EXPECT_TRUE(same(RLT_GetFramePixel(left + 54, top + 20), red));
    EXPECT_TRUE(same(RLT_GetFramePixel(left + 20, top + 54), red));
    // The middle of the cell is left uncovered, so the frame is an outline and not a fill.
    EXPECT_FALSE(same(RLT_GetFramePixel(left + 27, top + 27), red)) << "only the outline";
    // A point right of and below the grid.
    move(Vector2{1300, 790});
    EXPECT_FALSE(same(RLT_GetFramePixel(left, top + 20), red)) << "off the grid, no frame";
}

// Codes the palettes never paint show their gate in its other state, or
// open background.
TEST_F(Draw, CodesWithoutAFrameBorrowOne) {
    // Row 2 pairs a code with the code it should borrow from, two columns apart; the cell lines
    // put the raw codes 7, 9 and 200 at columns 2, 4 and 6 of row 4.
    std::string text = room({{2, "#.p.P.Q.q.k.K.L.l..#"}, {4, "#.?.?.?............#"}},
                            "cell 4 2 7\ncell 4 4 9\ncell 4 6 200\n");
    open({text});
    frame();
    EXPECT_TRUE(same_cells(2, 2, 2, 4)) << "2 as 12";
    EXPECT_TRUE(same_cells(2, 6, 2, 8)) << "13 as 3";
    EXPECT_TRUE(same_cells(2, 10, 2, 12)) << "4 as 14";
    EXPECT_TRUE(same_cells(2, 14, 2, 16)) << "15 as 5";
    // Without this, all four pairs above could pass by drawing every gate the same.
    EXPECT_FALSE(same_cells(2, 4, 2, 8)) << "the gates are told apart";
    // Column 8 of row 4 is open background, so each raw code there must draw as plain open
    // background.
    for (int col : {2, 4, 6})
        EXPECT_TRUE(same_cells(4, col, 4, 8)) << "col " << col << " as open background";
}

TEST_F(Draw, ThingsNotPlacedAreNotDrawn) {
    // Columns 9 of rows 2 and 3 hold nothing and serve as the empty reference; the exit also draws
    // into the row above it.
    open({room({}, "keycard 3 3\nexit 3 6\n")});
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    EXPECT_FALSE(same_cells(3, 3, 3, 9)) << "the keycard shows";
    EXPECT_FALSE(same_cells(2, 6, 2, 9)) << "the exit's top shows";
    // Click each placed object's cell with the delete tool to remove it.
    click(object_button(0)); // [DEL]
    click(cell_centre(3, 3));
    click(cell_centre(3, 6));
    // Moves the cursor off the grid so its red frame does not spoil the cell comparisons.
    move(Vector2{1300, 790});
    EXPECT_TRUE(same_cells(3, 3, 3, 9));
    EXPECT_TRUE(same_cells(2, 6, 2, 9));
    EXPECT_TRUE(same_cells(3, 6, 3, 9));
}

TEST_F(Draw, MountsAndBeamsReachTheirNeighbours) {
    // A ceiling switch on row 0, a floor switch on the last row (14), and a ceiling beam on row 1
    // in column 11.
    open({room({}, "switch 0 5 ceiling\nswitch 14 8 floor\nbeam 1 11 ceiling\n")});
    click(tool_button(BUTTON_ID_LE_TOGGLE));
    move(Vector2{1300, 790});
    // Whether the screen at the pixel corner (x, y) shows the sprite in sheet
    // cell (col, row), judged on its opaque texels.
    auto shows = [this](int x, int y, int col, int row) {
        // Only opaque texels are compared, each at the middle pixel of its 3 x 3 block; a sheet
        // cell with no opaque texel returns false, so an empty sprite cannot pass.
        int opaque = 0;
        for (int ty = 0; ty < 16; ty++)
            for (int tx = 0; tx < 16; tx++) {
                const unsigned char *p = static_cast<const unsigned char *>(sprites_.data) +
                                         4 * ((row * 16 + ty) * sprites_.width + col * 16 + tx);
                if (p[3] != 255) continue;
                opaque++;
                if (!same(RLT_GetFramePixel(x + 3 * tx + 1, y + 3 * ty + 1),
                          Color{p[0], p[1], p[2], 255}))
                    return false;
            }
        return opaque > 0;
    };
    // y 0 is the border above grid row 0, where the ceiling switch's mount is drawn.
    EXPECT_TRUE(shows(48 * 5 + 48, 0, 3, 5)) << "the ceiling mount in the border above";
    // Row 14 starts at 48 * 14 + 48 = 720; 768 is the border below it.
    EXPECT_TRUE(shows(48 * 8 + 48, 720, 0, 4)) << "the floor switch on the last row";
    EXPECT_FALSE(shows(48 * 8 + 48, 768, 3, 4)) << "no mount below the last row";
    // The emitter sits on row 1 (y 96); the beam is then checked on every row from 2 down to 13.
    EXPECT_TRUE(shows(48 * 11 + 48, 96, 0, 8)) << "the emitter";
    for (int row = 2; row <= 13; row++)
        EXPECT_TRUE(shows(48 * 11 + 48, 48 * row + 48, 0, 9)) << "beam row " << row;
    // Row 14 is the room's wall row, and the beam must not be drawn there.
    EXPECT_FALSE(shows(48 * 11 + 48, 48 * 14 + 48, 0, 9)) << "the wall stops it";
}

TEST_F(Draw, LongNamesAreShortenedToFit) {
    const std::string long_name = "A levelpack name far too long for its place";
    open({named_level("Short")}, long_name, "Me");
    // The name shown must be shorter, end in "...", and begin with the same text as the full name.
    const std::string shown = LE_levelpack_name_display;
    EXPECT_LT(shown.size(), long_name.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(long_name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    // Drawn at size 31 with no spacing, the name must fit in 290 pixels.
    EXPECT_LE(MeasureTextEx(font2, shown.c_str(), 31, 0).x, 290);
    // Keeping one more character before the "..." must exceed 290, so the name is cut no more than
    // needed.
    const std::string one_more = long_name.substr(0, shown.size() - 2) + "...";
    EXPECT_GT(MeasureTextEx(font2, one_more.c_str(), 31, 0).x, 290) << "no more cut than needed";
    EXPECT_STREQ(LE_levelpack_author_display, "Me");
    EXPECT_STREQ(LE_level_name_display, "Short");
}

// One way the editor can fail to start, and the popup message expected for it.
struct StartFailure {
    const char *what;
    const char *remove; // an asset to take away, or null
    // When set, level 0 is swapped for bytes that cannot be loaded.
    bool broken_level;
    const char *message;
};

// Missing assets share one message; a level that fails to load gets a shorter one.
const StartFailure kStartFailures[] = {
    {"sprites missing", "assets/sprites.png", false,
     "Error while loading level editor\nassets. Did you modify the /assets\nfolder?"},
    {"list background missing", "assets/back_editor_2.png", false,
     "Error while loading level editor\nassets. Did you modify the /assets\nfolder?"},
    {"level 0 does not load", nullptr, true, "Error while loading level editor"},
};

TEST_F(Draw, AnEditorThatCannotStartReturnsToTheMenu) {
    for (const StartFailure &c : kStartFailures) {
        SCOPED_TRACE(c.what);
        // Each case copies the assets afresh, because an earlier case deleted one of them.
        pvtest::copy_shipped_assets();
        if (c.remove) std::filesystem::remove(c.remove);
        const std::vector<std::uint8_t> bytes = pack_file({room({}, "")});
        pvtest::write_file(kPackPath, std::string(bytes.begin(), bytes.end()));
        // The pack's last four bytes are its CRC trailer, so the checksum covers everything before
        // them, as EditorScreen::open does.
        LP_expected_checksum = CRC32(bytes.data(), bytes.size() - 4);
        ASSERT_TRUE(LP_init_levelpack(kPackFile));
        if (c.broken_level) {
            // Three raw bytes given in place of level 0, which the editor must fail to load.
            const std::uint8_t broken[] = {3, 'x', 0};
            LP_replace_raw_level(0, broken, sizeof broken, "x", 0);
        }
        game_status_new = GAME_STATUS_EDITOR;
        frame();
        // The failing entry leaves no screen active and raises the popup, with no level and no
        // button groups left behind; the next frame returns to the menu.
        EXPECT_EQ(game_status, GAME_STATUS_NONE);
        ASSERT_TRUE(_UX_popup_enabled);
        EXPECT_STREQ(_UX_popup_buffer, c.message);
        EXPECT_EQ(l, nullptr);
        EXPECT_EQ(LE_button_groups, nullptr);
        frame();
        EXPECT_EQ(game_status, GAME_STATUS_MENU);
        // Quit and re-initialise the popup so the next case starts with it closed.
        UX_popup_quit(); // closes the message for the next case
        UX_popup_init();
    }
}

TEST_F(Draw, NoPackNoEditor) {
    // No open() call, so no pack is loaded and entering the editor must fail.
    ASSERT_EQ(lp, nullptr);
    EXPECT_FALSE(LE_enter());
    EXPECT_EQ(LE_button_groups, nullptr);
}

} // namespace
} // namespace pvedit
