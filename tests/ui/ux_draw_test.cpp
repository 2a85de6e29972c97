// Drawing, checked by reading the presented frame back through the layer.
// The pictures are the test's own: every cell of every strip one flat colour
// of its own, so a pixel tells which picture and which cell was drawn.
#include <algorithm>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/audio.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"
#include "ux_fixture.h"

namespace {

using uxfx::Tree;

// Clear colour of every frame, so an area that still equals it shows nothing was drawn there; its
// blue of 90 differs from the 140 of every cell colour.
constexpr Color kBackground = {30, 30, 90, 255};

// The flat colour of cell `cell` of picture `picture`.
Color cell_colour(int picture, int cell) {
    // Red steps 18 per picture and green 9 per cell, with blue fixed, so picture 2, cell 3 gives
    // {56, 37, 140}; distinct pairs give distinct colours, which is how a pixel names what was
    // drawn.
    return Color{static_cast<unsigned char>(20 + picture * 18),
                 static_cast<unsigned char>(10 + cell * 9), 140, 255};
}

// One PNG laid out as `cells` cells side by side, each cell_w wide and `height` tall, so the image
// is cell_w * cells wide.
struct Strip {
    const char *path;
    int cell_w, height, cells;
};
// Indexed as the colours: picture 0 is the large button strip, and so on.
enum {
    LG,
    SM,
    ICO,
    MICRO,
    ICONS,
    ICONS_MICRO,
    SOUND,
    TAB,
    LEVEL_SEL,
    PACK_SEL,
    POPUP,
    POPUP2,
    MARKS,
    PLATE
};
// Paths and cell sizes of the pictures written over the shipped assets; the toolkit loads them and
// cuts them into cells as usual, and the tests then find each cell by its colour.
const Strip kStrips[] = {
    {"assets/btn_lg.png", 72, 24, 4},
    {"assets/btn_sm.png", 35, 17, 4},
    {"assets/btn_icon.png", 24, 24, 4},
    {"assets/btn_micro.png", 16, 16, 4},
    {"assets/icons.png", 16, 16, 24},
    {"assets/icons_micro.png", 10, 10, 15},
    {"assets/sound.png", 16, 16, 4},
    {"assets/tab_lvl_editor.png", 103, 40, 1},
    {"assets/level_tab_selector.png", 103, 40, 1},
    {"assets/levelpack_tab_selector.png", 103, 40, 1},
    {"assets/popup.png", 335, 135, 1},
    {"assets/popup2.png", 335, 135, 1},
    {"assets/marks.png", 16, 16, 9},
    {"assets/message_plate.png", 160, 18, 1},
    {"assets/turn_device.png", 512, 272, 1},
};

// Every pixel of every cell is overwritten, so the black the image starts with never reaches the
// file; each export replaces the file already at the path.
void write_strips() {
    for (int p = 0; p < static_cast<int>(std::size(kStrips)); p++) {
        const Strip &s = kStrips[p];
        Image image = GenImageColor(s.cell_w * s.cells, s.height, BLACK);
        for (int cell = 0; cell < s.cells; cell++)
            for (int y = 0; y < s.height; y++)
                for (int x = 0; x < s.cell_w; x++)
                    ImageDrawPixel(&image, cell * s.cell_w + x, y, cell_colour(p, cell));
        ExportImage(image, s.path);
        UnloadImage(image);
    }
}

// Exact RGBA match with no tolerance, so any blending, tinting or filtering of a cell makes it
// stop matching.
bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Pixels of one colour inside a rectangle of the last frame: how many, and
// their bounding box.
struct Found {
    int count = 0;
    // The box starts inverted so that the first match sets all four edges; with no match count
    // stays 0 and the box stays inverted.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
// Reads the whole last frame back on every call and scans the area row by row, its edges truncated
// to whole pixels; the area must lie inside the frame, as indices are not checked.
Found find(Color colour, Rectangle area) {
    Image frame = RLT_GetFrameImage();
    const Color *px = static_cast<const Color *>(frame.data);
    Found f;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y++) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x++) {
            if (!same(px[y * frame.width + x], colour)) continue;
            f.count++;
            f.left = std::min(f.left, x);
            f.top = std::min(f.top, y);
            f.right = std::max(f.right, x);
            f.bottom = std::max(f.bottom, y);
        }
    }
    // Each readback is a new image, freed here so repeated calls do not pile up memory.
    UnloadImage(frame);
    return f;
}

// True when the whole area of the last frame is one colour.
bool all(Color colour, Rectangle area) {
    // Compares the match count with the area's pixel count, for example 30 x 120 = 3600 pixels for
    // a tab's left edge.
    return find(colour, area).count == static_cast<int>(area.width * area.height);
}

class Draw : public uxfx::Toolkit {
  protected:
    // The base SetUp has already loaded the shipped art; popup and UX are shut down, the test
    // pictures written over the asset files, and both started again so their textures come from
    // these pictures.
    void SetUp() override {
        uxfx::Toolkit::SetUp();
        UX_popup_quit();
        UX_quit();
        write_strips();
        ASSERT_TRUE(UX_init());
        UX_popup_init();
        delta = uxfx::kFrameSeconds; // the indicator counts down by the frame loop's delta
    }
    // One complete frame, cleared to kBackground first, so the frame that find reads back holds
    // only this tree.
    void show(const ButtonGroup *root, std::size_t selected = 0) {
        BeginDrawing();
        ClearBackground(kBackground);
        UX_draw_button_group(root, selected);
        EndDrawing();
    }
};

// Passed to Tree as a builder that adds nothing, so each test sets its own groups and buttons.
void build_nothing(ButtonGroup **, std::size_t, std::size_t) {}

// Buttons are drawn at three times their strip cell: 72 x 24 becomes 216 x 72, 35 x 17 becomes 105
// x 51, 24 becomes 72 and 16 becomes 48; shift is the label's move while pressed.
struct TypeCase {
    std::uint8_t type;
    int picture;
    int width, height, shift;
};
const TypeCase kTypes[] = {
    {BUTTON_LARGE, LG, 216, 72, 4},
    {BUTTON_SMALL, SM, 105, 51, 2},
    {BUTTON_ICON, ICO, 72, 72, 1},
    {BUTTON_MICRO, MICRO, 48, 48, 1},
};

// Each status draws its frame over exactly the button's rectangle, at the
// group's origin plus the button's position, cut to whole pixels.
TEST_F(Draw, ButtonsDrawTheFrameOfTheirStatus) {
    for (const TypeCase &t : kTypes) {
        // Status doubles as the cell index in the button strip, so cells 0 up to
        // BUTTON_STATUS_HIDDEN are each checked.
        for (std::uint8_t status = 0; status <= BUTTON_STATUS_HIDDEN; status++) {
            SCOPED_TRACE(std::to_string(t.type) + " status " + std::to_string(status));
            // One child group and no buttons at the root; the whole button is set up again for
            // every status.
            Tree tree(1, 0, build_nothing);
            ButtonGroup &group = tree.root->children[0];
            // The origins add to 100.5 + 20.75 = 121.25 across and 230 down, which the drawing
            // cuts to (121, 230).
            UX_set_button_group(&group, 1, 0, GROUP_MENU_MAIN, 0, Vector2{100.5f, 200}, nullptr,
                                nullptr);
            UX_set_button(&group.buttons[0], 1, "", t.type, Vector2{20.75f, 30});
            group.buttons[0].status = status;
            show(tree.root);
            Rectangle button = {121, 230, static_cast<float>(t.width),
                                static_cast<float>(t.height)};
            // A hidden button leaves the whole window at the background colour.
            if (status == BUTTON_STATUS_HIDDEN) {
                EXPECT_TRUE(
                    all(kBackground, Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}));
                continue;
            }
            EXPECT_TRUE(all(cell_colour(t.picture, status), button));
            // One-pixel lines just outside each of the four edges must stay background, so the
            // frame is exactly the button's size and no larger.
            EXPECT_TRUE(all(kBackground, Rectangle{120, 230, 1, button.height}));
            EXPECT_TRUE(all(kBackground, Rectangle{121, 229, button.width, 1}));
            EXPECT_TRUE(all(kBackground, Rectangle{121 + button.width, 230, 1, button.height}));
            EXPECT_TRUE(all(kBackground, Rectangle{121, 230 + button.height, button.width, 1}));
        }
    }
}

// The label, black, moves by the type's pressed shift while pressed.
TEST_F(Draw, PressedLabelMovesByThePressedShift) {
    for (const TypeCase &t : kTypes) {
        SCOPED_TRACE(int(t.type));
        Tree tree(0, 1, build_nothing);
        Button &b = tree.root->buttons[0];
        UX_set_button(&b, 1, "Ab", t.type, Vector2{300, 300});
        Rectangle area = {300, 300, static_cast<float>(t.width), static_cast<float>(t.height)};
        // Hover gives the label's unshifted place; only the pressed status moves it.
        b.status = BUTTON_STATUS_HOVER;
        show(tree.root);
        // Black appears in no cell colour and not in the background, so every black pixel in the
        // area belongs to the label.
        Found still = find(BLACK, area);
        b.status = BUTTON_STATUS_PRESSED;
        show(tree.root);
        Found pressed = find(BLACK, area);
        // Guards against a label that is not drawn, where every comparison below would pass on
        // empty boxes.
        ASSERT_GT(still.count, 10);
        // Equal counts with both corners moved by the shift show a pure translation, not a redraw
        // at another size.
        EXPECT_EQ(pressed.count, still.count);
        EXPECT_EQ(pressed.left, still.left + t.shift);
        EXPECT_EQ(pressed.top, still.top + t.shift);
        // The label starts at its offset and lies inside its button.
        EXPECT_GE(still.left, 300 + static_cast<int>(b.text_offset.x));
        EXPECT_LT(still.right, 300 + t.width);
        EXPECT_GE(still.top, 300 + static_cast<int>(b.text_offset.y));
        EXPECT_LT(still.bottom, 300 + t.height);
    }
}

// `size` is the drawn icon's side: 16 x 3 = 48 for icons and 10 x 3 = 30 for micro icons.
struct IconCase {
    const char *name;
    std::uint8_t type;
    std::uint8_t icon;
    int strip; // -1: the label is drawn instead
    int size;
};

TEST_F(Draw, IconButtonsShowTheirIconWithinTheStripElseTheLabel) {
    // Icon 24 lies past the 24-cell strip and UX_ICONS_MICRO_COUNT past the micro strip; both, no
    // icon, and a large button must fall back to the label.
    const IconCase cases[] = {
        {"icon 0", BUTTON_ICON, 0, ICONS, 48},
        {"icon 23", BUTTON_ICON, 23, ICONS, 48},
        {"icon 24", BUTTON_ICON, 24, -1, 0},
        {"micro play", BUTTON_MICRO, UX_MICRO_ICON_PLAY, ICONS_MICRO, 30},
        {"micro test", BUTTON_MICRO, UX_MICRO_ICON_TEST, ICONS_MICRO, 30},
        {"micro 15", BUTTON_MICRO, UX_ICONS_MICRO_COUNT, -1, 0},
        {"micro none", BUTTON_MICRO, BUTTON_ICON_NONE, -1, 0},
        {"large ignores icons", BUTTON_LARGE, 3, -1, 0},
    };
    for (const IconCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Both statuses are checked so that the icon is seen to take the pressed shift too.
        for (std::uint8_t status : {BUTTON_STATUS_NORMAL, BUTTON_STATUS_PRESSED}) {
            Tree tree(0, 1, build_nothing);
            Button &b = tree.root->buttons[0];
            UX_set_button(&b, 1, "lbl", c.type, Vector2{400, 300});
            UX_set_button_icon(&b, c.icon);
            b.status = status;
            show(tree.root);
            Rectangle area = {400, 300, static_cast<float>(b.width), static_cast<float>(b.height)};
            int black = find(BLACK, area).count;
            if (c.strip < 0) {
                EXPECT_GT(black, 10) << "the label";
                continue;
            }
            EXPECT_EQ(black, 0) << "no label under an icon";
            // Icon and micro buttons move 1 pixel while pressed, the same shift as in kTypes.
            int shift = status == BUTTON_STATUS_PRESSED ? 1 : 0;
            // The icon is centred with integer halves: a 72-pixel icon button gives 400 + 36 - 24
            // = 412, or 413 while pressed.
            float x = static_cast<float>(400 + b.width / 2 - c.size / 2 + shift);
            float y = static_cast<float>(300 + b.height / 2 - c.size / 2 + shift);
            Rectangle icon = {x, y, static_cast<float>(c.size), static_cast<float>(c.size)};
            EXPECT_TRUE(all(cell_colour(c.strip, c.icon), icon));
            // The exact count proves that no pixel of the icon's colour lies outside the expected
            // square.
            EXPECT_EQ(find(cell_colour(c.strip, c.icon), area).count, c.size * c.size);
        }
    }
}

// The three row kinds draw their tab at the group's place, their texts in
// green and no children; other kinds draw their children.
TEST_F(Draw, RowsDrawTabTextsAndNumber) {
    Tree tree(3, 0, build_nothing);
    ButtonGroup &list = tree.root->children[0];
    // Forty-two level rows; their drawing place is set by the two offset calls that follow.
    UX_set_button_group(&list, 0, 42, GROUP_MENU_LIST, 0, Vector2{50, 10}, nullptr, nullptr);
    for (std::size_t r = 0; r < 42; r++)
        UX_set_button_group(&list.children[r], 0, 0, GROUP_MENU_LEVEL_ROW, r, Vector2{0, 0}, "Row",
                            "par 12");
    UX_set_button_group_offset(&list, 0, 135, 1);
    UX_set_level_single_offsets(tree.root, 41); // only row 41 shows, at (50, 10)
    // This pack row gets one child group holding a large button, which must stay undrawn.
    UX_set_button_group(&tree.root->children[1], 0, 1, GROUP_MENU_LEVELPACK_ROW, 0,
                        Vector2{500, 10}, "Pack", "Author");
    UX_set_button_group(&tree.root->children[1].children[0], 1, 0, GROUP_MENU_MAIN, 0,
                        Vector2{0, 0}, nullptr, nullptr);
    UX_set_button(&tree.root->children[1].children[0].buttons[0], 1, "", BUTTON_LARGE,
                  Vector2{0, 200});
    // Editor row index 6 is matched by the selected index passed to show below.
    UX_set_button_group(&tree.root->children[2], 0, 0, GROUP_EDITOR_LEVEL_ROW, 6, Vector2{950, 10},
                        "Level", nullptr);
    show(tree.root);
    // Only the tab's left 30 columns are checked, because the texts start 30 pixels in from the
    // tab's left edge.
    EXPECT_TRUE(all(cell_colour(LEVEL_SEL, 0), Rectangle{50, 10, 30, 120}));
    EXPECT_TRUE(all(cell_colour(PACK_SEL, 0), Rectangle{500, 10, 30, 120}));
    EXPECT_EQ(
        find(cell_colour(LG, 0), Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}).count, 0)
        << "a row's children are not drawn";
    EXPECT_TRUE(all(cell_colour(TAB, 0), Rectangle{950, 10, 30, 120}));
    // The micro mark sits at (+264, +74) and is 30 x 30, three times a 10-pixel cell; it is
    // unmarked unless the selected index equals the row's index.
    EXPECT_TRUE(all(cell_colour(ICONS_MICRO, UX_MICRO_ICON_UNMARKED),
                    Rectangle{950 + 264, 10 + 74, 30, 30}));
    show(tree.root, 6);
    EXPECT_TRUE(
        all(cell_colour(ICONS_MICRO, UX_MICRO_ICON_MARKED), Rectangle{950 + 264, 10 + 74, 30, 30}));

    // The green texts, drawn again by hand on a bare tab, give the same frame:
    // the level row with its subtitle beside the number, the pack row with its
    // subtitle under the title.
    Image drawn = RLT_GetFrameImage();
    BeginDrawing();
    ClearBackground(kBackground);
    // The tab is stretched to 309 x 120 and the texts use font2 at size 25 with no spacing: title
    // at (+30, +17), number at (+30, +62) and level subtitle at (+138, +62).
    DrawTexturePro(UX_level_tab_selector_texture, *UX_level_tab_selector,
                   Rectangle{50, 10, 309, 120}, Vector2{0, 0}, 0, WHITE);
    DrawTextEx(font2, "Row", Vector2{80, 27}, 25, 0, INTERFACE_GREEN);
    DrawTextEx(font2, "par 12", Vector2{188, 72}, 25, 0, INTERFACE_GREEN);
    // Row index 41 is shown one-based and padded to three digits.
    DrawTextEx(font2, "#042", Vector2{80, 72}, 25, 0, INTERFACE_GREEN);
    DrawTexturePro(UX_levelpack_tab_selector_texture, *UX_levelpack_tab_selector,
                   Rectangle{500, 10, 309, 120}, Vector2{0, 0}, 0, WHITE);
    DrawTextEx(font2, "Pack", Vector2{530, 27}, 25, 0, INTERFACE_GREEN);
    DrawTextEx(font2, "Author", Vector2{530, 72}, 25, 0, INTERFACE_GREEN);
    EndDrawing();
    Image by_hand = RLT_GetFrameImage();
    struct RowCase {
        const char *what;
        int left;
    };
    // Each 309 x 120 tab area must match pixel for pixel, and enough green must be present that
    // the texts really rendered; rows are indexed with the window width as the stride.
    for (const RowCase &row :
         {RowCase{"the level row with #042", 50}, RowCase{"the pack row", 500}}) {
        const Color *a = static_cast<const Color *>(drawn.data);
        const Color *b = static_cast<const Color *>(by_hand.data);
        int differ = 0, green = 0;
        for (int y = 10; y < 130; y++) {
            for (int x = row.left; x < row.left + 309; x++) {
                differ += !same(a[y * GAME_WINDOW_WIDTH + x], b[y * GAME_WINDOW_WIDTH + x]);
                green += same(a[y * GAME_WINDOW_WIDTH + x], INTERFACE_GREEN);
            }
        }
        EXPECT_EQ(differ, 0) << row.what << " as drawn by hand";
        EXPECT_GT(green, 100) << row.what;
    }
    // Both readbacks are freed here, since they were kept across the comparison.
    UnloadImage(drawn);
    UnloadImage(by_hand);
}

// The small seal is the 7 x 7 corner of the marks' last cell, three times
// its size right of the row's number; a row without the mark shows its tab.
TEST_F(Draw, ALevelRowWonAtItsRecordCarriesTheSmallSeal) {
    Tree tree(2, 0, build_nothing);
    for (int i = 0; i < 2; i++)
        UX_set_button_group(&tree.root->children[i], 0, 0, GROUP_MENU_LEVEL_ROW, i,
                            Vector2{50.0f + 400.0f * i, 10}, "Row", "M: 012");
    tree.root->children[0].record_mark = true;
    show(tree.root);
    const Color seal = cell_colour(MARKS, UX_MARK_RECORD_SMALL);
    // Seal at (+87, +63) relative to the row, with a side of 7 x 3 = 21 pixels.
    EXPECT_TRUE(all(seal, Rectangle{50 + 87, 10 + 63, 21, 21}));
    // A 3-pixel border around the seal holds no more seal pixels, so exactly 21 x 21 = 441 are
    // drawn.
    EXPECT_EQ(find(seal, Rectangle{50 + 87 - 3, 10 + 63 - 3, 27, 27}).count, 21 * 21);
    EXPECT_EQ(find(seal, Rectangle{450, 10, 309, 120}).count, 0);
}

TEST_F(Draw, LevelRowNumberCountsFromOne) {
    const std::size_t indices[] = {0, 41};
    const char *const numbers[] = {"#001", "#042"};
    for (int i = 0; i < 2; i++) {
        // One row more than the index, so the row with that index exists; the earlier rows are
        // hidden below.
        Tree tree(indices[i] + 1, 0, build_nothing);
        // Titles and subtitles are null, so the only green drawn is the number.
        for (std::size_t r = 0; r <= indices[i]; r++)
            UX_set_button_group(&tree.root->children[r], 0, 0, GROUP_MENU_LEVEL_ROW, r,
                                Vector2{100, 100}, nullptr, nullptr);
        for (std::size_t r = 0; r < indices[i]; r++)
            tree.root->children[r].visible = 0;
        show(tree.root);
        Found drawn = find(INTERFACE_GREEN, Rectangle{100, 100, 309, 120});
        BeginDrawing();
        ClearBackground(kBackground);
        // The number sits 30 right and 62 below the row at (100, 100).
        DrawTextEx(font2, numbers[i], Vector2{130, 162}, 25, 0, INTERFACE_GREEN);
        EndDrawing();
        Found by_hand = find(INTERFACE_GREEN, Rectangle{100, 100, 309, 120});
        // Count and horizontal extent are compared, which is enough to tell "#001" from "#002" or
        // "#1".
        EXPECT_EQ(drawn.count, by_hand.count) << numbers[i];
        EXPECT_EQ(drawn.left, by_hand.left) << numbers[i];
        EXPECT_EQ(drawn.right, by_hand.right) << numbers[i];
        EXPECT_GT(drawn.count, 20);
    }
}

TEST_F(Draw, HiddenGroupDrawsNothingOfItsOwn) {
    const std::uint8_t kinds[] = {GROUP_MENU_MAIN, GROUP_MENU_LEVEL_ROW, GROUP_EDITOR_LEVEL_ROW,
                                  GROUP_MENU_LEVELPACK_ROW};
    for (std::uint8_t kind : kinds) {
        SCOPED_TRACE(int(kind));
        Tree tree(1, 0, build_nothing);
        ButtonGroup &group = tree.root->children[0];
        // Titled with one button and a child group holding another button, so each kind has its
        // own tab and texts plus children that could draw.
        UX_set_button_group(&group, 1, 1, kind, 0, Vector2{100, 100}, "Title", "Sub");
        UX_set_button(&group.buttons[0], 1, "Play", BUTTON_LARGE, Vector2{0, 0});
        UX_set_button_group(&group.children[0], 1, 0, GROUP_MENU_MAIN, 0, Vector2{0, 0}, nullptr,
                            nullptr);
        UX_set_button(&group.children[0].buttons[0], 1, "Back", BUTTON_SMALL, Vector2{300, 0});
        show(tree.root);
        EXPECT_FALSE(all(kBackground, Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}))
            << "drawn while visible";
        // Clearing `visible` must remove the tab, the texts, the buttons and the children alike.
        group.visible = 0;
        show(tree.root);
        EXPECT_TRUE(all(kBackground, Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}));
    }
}

struct SoundCase {
    bool music, fx;
};

// Effects on the left, music on the right, for one second of frames.
TEST_F(Draw, SoundIndicatorShowsBothSwitchesForOneSecond) {
    const SoundCase cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // Truncated, so a frame time that does not divide one second rounds the count down.
    const int frames_in_a_second = static_cast<int>(1.0f / uxfx::kFrameSeconds);
    for (const SoundCase &c : cases) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", fx " +
                     (c.fx ? "on" : "off"));
        audio_has_music = c.music;
        audio_has_fx = c.fx;
        // Starts the countdown that UX_audio_draw runs down by the frame delta on each call.
        UX_audio_enable_display();
        Color fx = cell_colour(SOUND, c.fx ? UX_SOUND_FX_ON : UX_SOUND_FX_OFF);
        Color music = cell_colour(SOUND, c.music ? UX_SOUND_MUSIC_ON : UX_SOUND_MUSIC_OFF);
        // One frame past the second: frames 0 to N-1 show the switches and frame N is the first
        // one without them.
        for (int f = 0; f <= frames_in_a_second; f++) {
            BeginDrawing();
            ClearBackground(kBackground);
            UX_audio_draw();
            EndDrawing();
            // Reading whole frames back is slow: look at the first and the
            // last frames that show it and the first that does not.
            if (f > 1 && f < frames_in_a_second - 1) continue;
            // Only frames 0, 1, N-1 and N get here.
            bool showing = f < frames_in_a_second;
            // Effects at x = 1386 and music at x = 1461, each 48 x 48, three times a 16-pixel
            // cell.
            EXPECT_EQ(all(fx, Rectangle{1386, 20, 48, 48}), showing) << "frame " << f;
            EXPECT_EQ(all(music, Rectangle{1461, 20, 48, 48}), showing) << "frame " << f;
            if (!showing) {
                EXPECT_TRUE(
                    all(kBackground, Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}));
            }
        }
        // The countdown ends at exactly 0 and does not drop below it on the extra frame.
        EXPECT_EQ(_UX_audio_draw_ttl, 0);
    }
}

// Draw calls here run outside a frame only to advance the countdown.
TEST_F(Draw, SecondToggleRestartsTheFullSecond) {
    UX_audio_enable_display();
    const int half = static_cast<int>(0.5f / uxfx::kFrameSeconds);
    for (int f = 0; f < half; f++)
        UX_audio_draw();
    // Had this call not restarted the second, the countdown would end after the remaining half
    // instead of the full second checked below.
    UX_audio_enable_display();
    const int second = static_cast<int>(1.0f / uxfx::kFrameSeconds);
    for (int f = 0; f < second - 1; f++)
        UX_audio_draw();
    EXPECT_GT(_UX_audio_draw_ttl, 0);
    UX_audio_draw();
    EXPECT_EQ(_UX_audio_draw_ttl, 0);
}

// The popup dims the screen, shows the panel with the field when it has one,
// the caret 10 pixels right of the text and the buttons on top.
TEST_F(Draw, PopupWithFieldDrawsPanelTextCaretAndButtons) {
    // Two buttons with a text field that starts holding "Vault".
    UX_popup_show("Name the level", 2, "Ok", "Cancel", true, "Vault", nullptr);
    BeginDrawing();
    ClearBackground(WHITE);
    UX_popup_draw();
    EndDrawing();
    // White at 255 under black at half alpha gives about 127, within 2.
    Color dim = RLT_GetFramePixel(10, 10);
    EXPECT_NEAR(dim.r, 127, 2) << "white under black at half alpha";
    EXPECT_TRUE(same(RLT_GetFramePixel(280, 120), cell_colour(POPUP2, 0)))
        << "the panel with the field";
    // Text starts at x = 366; the caret begins 10 pixels after its width as measured in font2 at
    // size 31.
    int caret_x = static_cast<int>(366 + MeasureTextEx(font2, "Vault", 31, 0).x + 10);
    EXPECT_TRUE(all(INTERFACE_GREEN, Rectangle{static_cast<float>(caret_x), 318, 10, 20}));
    // The pixels just left and right of the caret are not green, so it is exactly 10 wide.
    EXPECT_FALSE(same(RLT_GetFramePixel(caret_x - 1, 320), INTERFACE_GREEN));
    EXPECT_FALSE(same(RLT_GetFramePixel(caret_x + 10, 320), INTERFACE_GREEN));
    EXPECT_GT(find(INTERFACE_GREEN, Rectangle{366, 312, 200, 40}).count, 200) << "the text";
    EXPECT_GT(find(BLACK, Rectangle{336, 211, 400, 40}).count, 50) << "the message";
    // Left columns of the two large buttons at x = 460 and 860, each 72 tall, three times the
    // strip's 24.
    EXPECT_TRUE(all(cell_colour(LG, BUTTON_STATUS_NORMAL), Rectangle{460, 394, 10, 72}));
    EXPECT_TRUE(all(cell_colour(LG, BUTTON_STATUS_NORMAL), Rectangle{860, 394, 10, 72}));

    // Clearing the flag closes the popup; the frame must then stay fully white, with no dimming.
    _UX_popup_enabled = false;
    BeginDrawing();
    ClearBackground(WHITE);
    UX_popup_draw();
    EndDrawing();
    EXPECT_TRUE(all(WHITE, Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}))
        << "a closed popup draws nothing";
}

struct PanelCase {
    const char *name;
    bool has_input;
    int picture;
};

// The panel with the text field only when the popup has one; the plain
// panel shows neither the field's text nor its caret.
TEST_F(Draw, PopupPanelFollowsTheTextField) {
    const PanelCase cases[] = {{"with a field", true, POPUP2}, {"without a field", false, POPUP}};
    for (const PanelCase &c : cases) {
        SCOPED_TRACE(c.name);
        UX_popup_show("Sure?", 2, "Yes", "No", c.has_input, "Vault", nullptr);
        BeginDrawing();
        ClearBackground(WHITE);
        UX_popup_draw();
        EndDrawing();
        // Two points near opposite corners of the panel must show the expected picture.
        EXPECT_TRUE(same(RLT_GetFramePixel(280, 120), cell_colour(c.picture, 0)));
        EXPECT_TRUE(same(RLT_GetFramePixel(1260, 500), cell_colour(c.picture, 0)));
        EXPECT_EQ(find(INTERFACE_GREEN, Rectangle{366, 312, 300, 40}).count > 0, c.has_input);
        // Closed before the next case so that it shows its own popup alone.
        _UX_popup_enabled = false;
    }
}

// "\n" in a message starts a new line at the message's left edge.
TEST_F(Draw, PopupMessageBreaksLinesAtNewlines) {
    const Rectangle message = {300, 190, 960, 190}; // above the buttons
    auto drawn = [&](const char *text) {
        // One button and no field, so black in this area can only come from the message.
        UX_popup_show(text, 1, "Yes", "", false, nullptr, nullptr);
        BeginDrawing();
        ClearBackground(WHITE);
        UX_popup_draw();
        EndDrawing();
        _UX_popup_enabled = false;
        return find(BLACK, message);
    };
    const Found one = drawn("Wide line");
    const Found two = drawn("Wide line\nWide line");
    ASSERT_GT(one.count, 20);
    // The message's left edge is at x = 336.
    EXPECT_EQ(one.left, 336);
    // Both lines hold the same text, so double the pixels with equal left and right edges means
    // the second line starts at the same x.
    EXPECT_EQ(two.count, 2 * one.count);
    EXPECT_EQ(two.left, one.left);
    EXPECT_EQ(two.right, one.right) << "the second line starts under the first";
    EXPECT_EQ(two.top, one.top);
    // More than double the one-line height, since the lines are separated by a gap.
    EXPECT_GT(two.bottom - two.top, 2 * (one.bottom - one.top)) << "the second line is below";
}

} // namespace
