/*
 * Tests the interface asset loader against fixtures written into a temporary directory. kPictures
 * gives each picture file the size the loader must accept and the globals it fills. write_all
 * writes flat-colour PNGs of those sizes plus two font copies, and the tests call UX_init and
 * UX_quit, then inspect the globals and the layer's loaded-texture count. The dir member is built
 * before SetUp, so relative asset paths land in a fresh directory per test. TearDown always calls
 * UX_quit before closing the window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <span>
#include <string>

#include "app/game.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"

namespace {

// One row per picture: the file, the size it must have, the texture global the loader fills, the
// frame rectangles it cuts, and the address of the whole-texture rectangle pointer, or null when
// there is none.
struct Picture {
    const char *path;
    int width, height;
    Texture2D *texture;
    std::span<Rectangle *> frames; // empty for pictures used whole
    Rectangle **whole;             // the whole-texture rectangle, if any
};

// The last entry has neither frames nor a whole rectangle, so only its texture and size are
// checked.
const Picture kPictures[] = {
    {"assets/popup.png", 335, 135, &UX_popup_texture, {}, &UX_popup},
    {"assets/popup2.png", 335, 135, &UX_popup_2_texture, {}, &UX_popup_2},
    {"assets/btn_lg.png", 288, 24, &UX_btn_lg_texture, UX_btn_lg_frames, nullptr},
    {"assets/btn_sm.png", 140, 17, &UX_btn_sm_texture, UX_btn_sm_frames, nullptr},
    {"assets/btn_icon.png", 96, 24, &UX_btn_ico_texture, UX_btn_ico_frames, nullptr},
    {"assets/btn_micro.png", 64, 16, &UX_btn_micro_texture, UX_btn_micro_frames, nullptr},
    {"assets/icons.png", 384, 16, &UX_icons_texture, UX_icons_frames, nullptr},
    {"assets/icons_micro.png", 150, 10, &UX_icons_micro_texture, UX_icons_micro_frames, nullptr},
    {"assets/tab_lvl_editor.png", 103, 40, &UX_level_tab_texture, {}, &UX_level_tab},
    {"assets/level_tab_selector.png",
     103,
     40,
     &UX_level_tab_selector_texture,
     {},
     &UX_level_tab_selector},
    {"assets/levelpack_tab_selector.png",
     103,
     40,
     &UX_levelpack_tab_selector_texture,
     {},
     &UX_levelpack_tab_selector},
    {"assets/sound.png", 64, 16, &UX_sound_texture, UX_sound_frames, nullptr},
    {"assets/marks.png", 144, 16, &UX_marks_texture, UX_marks_frames, nullptr},
    {"assets/message_plate.png", 160, 18, &UX_message_plate_texture, {}, &UX_message_plate},
    {"assets/turn_device.png", 512, 272, &UX_turn_device_texture, {}, nullptr},
};

// One flat colour is enough because only the sizes are checked. ExportImage chooses the file
// format from the extension.
void write_picture(const char *path, int width, int height) {
    Image image = GenImageColor(width, height, Color{120, 60, 30, 255});
    ExportImage(image, path);
    UnloadImage(image);
}

void write_all() {
    for (const Picture &p : kPictures)
        write_picture(p.path, p.width, p.height);
    // Both font files are copies of one system font. copy_file with default options throws if the
    // target exists, so write_all runs once per fresh directory.
    const char *font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::copy_file(font, "assets/font1.ttf");
    std::filesystem::copy_file(font, "assets/font2.ttf");
}

// Textures the window held before the interface was loaded.
int textures_before = 0;

// Checked through the layer as well as the globals: the unloader zeroes the
// globals itself, so only the layer can tell that the textures are really gone.
void expect_nothing_loaded() {
    EXPECT_FALSE(_ux_init);
    // Compared against the count taken in SetUp, so textures the window held before loading are
    // not counted.
    EXPECT_EQ(RLT_CountLoadedTextures(), textures_before);
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(p.path);
        EXPECT_EQ(p.texture->id, 0u);
        // Every entry of a frame table must be null again, not only the first.
        for (Rectangle *frame : p.frames)
            EXPECT_EQ(frame, nullptr);
        if (p.whole != nullptr) {
            EXPECT_EQ(*p.whole, nullptr);
        }
    }
    EXPECT_EQ(UX_mark_record_small, nullptr);
    EXPECT_EQ(font1.glyphs, nullptr);
    EXPECT_EQ(font2.glyphs, nullptr);
    EXPECT_EQ(font1.texture.id, 0u);
    EXPECT_EQ(font2.texture.id, 0u);
}

class UXAssets : public testing::Test {
  protected:
    // The window must be open before any texture can load. The baseline count is read right after,
    // so later counts are relative to it.
    void SetUp() override {
        InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "test");
        textures_before = RLT_CountLoadedTextures();
    }
    void TearDown() override {
        // Runs even when the test already released everything; a second UX_quit is shown elsewhere
        // to change nothing.
        UX_quit();
        CloseWindow();
    }
    pvtest::TempDir dir;
};

TEST_F(UXAssets, LoadsEveryPictureWithItsFrameTable) {
    write_all();
    // The mouse is moved and polled before loading so the test can check that UX_init records the
    // current mouse position as the previous reading.
    RLT_PushMouseMove(321, 123);
    RLT_PollInput();
    ASSERT_TRUE(UX_init());
    EXPECT_TRUE(_ux_init);
    EXPECT_EQ(_UX_mouse_pos_prev.x, 321);
    EXPECT_EQ(_UX_mouse_pos_prev.y, 123);
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(p.path);
        EXPECT_NE(p.texture->id, 0u);
        EXPECT_EQ(p.texture->width, p.width);
        EXPECT_EQ(p.texture->height, p.height);
        if (p.whole != nullptr) {
            ASSERT_NE(*p.whole, nullptr);
            EXPECT_EQ((*p.whole)->x, 0);
            EXPECT_EQ((*p.whole)->y, 0);
            EXPECT_EQ((*p.whole)->width, p.width);
            EXPECT_EQ((*p.whole)->height, p.height);
        }
        // Frames split the width evenly. btn_lg is 288 wide with 4 frames, giving 72-pixel cells,
        // so frame 3 starts at 216. For pictures used whole, frames is empty and the loop below
        // does not run.
        float cell = static_cast<float>(p.width) / static_cast<float>(p.frames.size());
        for (size_t i = 0; i < p.frames.size(); i++) {
            ASSERT_NE(p.frames[i], nullptr) << "cell " << i;
            EXPECT_EQ(p.frames[i]->x, cell * static_cast<float>(i)) << "cell " << i;
            EXPECT_EQ(p.frames[i]->y, 0) << "cell " << i;
            EXPECT_EQ(p.frames[i]->width, cell) << "cell " << i;
            EXPECT_EQ(p.frames[i]->height, p.height) << "cell " << i;
        }
    }
    // The cell sizes the buttons and icons are cut to.
    EXPECT_EQ(UX_btn_lg_frames[3]->x, 216);
    // btn_sm is 140 / 4 = 35 per cell. icons has 16-pixel cells, so cell 23 starts at 368.
    // icons_micro is 150 wide in 10-pixel cells. sound has 16-pixel cells, so x 48 is cell 3.
    EXPECT_EQ(UX_btn_sm_frames[1]->width, 35);
    EXPECT_EQ(UX_icons_frames[23]->x, 368);
    EXPECT_EQ(UX_icons_micro_frames[13]->width, 10);
    EXPECT_EQ(UX_sound_frames[UX_SOUND_MUSIC_OFF]->x, 48);
    // The small seal is the 7 x 7 corner of the last mark's cell.
    ASSERT_NE(UX_mark_record_small, nullptr);
    // marks is 144 wide in 16-pixel cells, so the last of its 9 cells starts at 128. The seal
    // takes its top-left 7 x 7.
    EXPECT_EQ(UX_mark_record_small->x, 128);
    EXPECT_EQ(UX_mark_record_small->y, 0);
    EXPECT_EQ(UX_mark_record_small->width, 7);
    EXPECT_EQ(UX_mark_record_small->height, 7);
}

TEST_F(UXAssets, FontsHoldPrintableAsciiAsBitmapGlyphs) {
    write_all();
    ASSERT_TRUE(UX_init());
    for (const Font *font : {&font1, &font2}) {
        EXPECT_EQ(font->baseSize, 64);
        // 95 glyphs are the printable codes 32 through 126 in order, so a glyph's index is its
        // code minus 32, as used for 'O' below.
        EXPECT_EQ(font->glyphCount, 95);
        EXPECT_EQ(font->glyphPadding, 0);
        ASSERT_NE(font->glyphs, nullptr);
        ASSERT_NE(font->recs, nullptr);
        EXPECT_EQ(font->glyphs[0].value, 32);
        EXPECT_EQ(font->glyphs[94].value, 126);
        EXPECT_NE(font->texture.id, 0u);
        EXPECT_GT(MeasureTextEx(*font, "Plumvault", 64, 0).x, 100);
        // Bitmap glyphs: every pixel of a round letter fully in or fully out.
        const Image &glyph = font->glyphs['O' - 32].image;
        ASSERT_EQ(glyph.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        const Color *px = static_cast<const Color *>(glyph.data);
        int solid = 0, partial = 0;
        // Alpha 255 counts as solid and any alpha from 1 to 254 as partial. An anti-aliased
        // rendering would leave partial pixels around the curve of 'O'.
        for (int i = 0; i < glyph.width * glyph.height; i++) {
            solid += px[i].a == 255;
            partial += px[i].a != 0 && px[i].a != 255;
        }
        EXPECT_GT(solid, 50);
        EXPECT_EQ(partial, 0);
    }
}

TEST_F(UXAssets, QuitReleasesEverythingAndTwiceIsHarmless) {
    write_all();
    ASSERT_TRUE(UX_init());
    // Every picture and the two fonts' atlases.
    EXPECT_EQ(RLT_CountLoadedTextures(),
              textures_before + static_cast<int>(std::size(kPictures)) + 2);
    UX_quit();
    expect_nothing_loaded();
    UX_quit();
    expect_nothing_loaded();
    // Loading again after a release works as the first time.
    ASSERT_TRUE(UX_init());
    // A width of 64 shows the sound picture was really loaded again, not left zeroed.
    EXPECT_EQ(UX_sound_texture.width, 64);
}

// Every picture, missing or one pixel off in either direction, fails the load
// and leaves nothing loaded, whatever was accepted before it.
TEST_F(UXAssets, MissingOrWrongSizedPictureLeavesNothingLoaded) {
    write_all();
    // Only one picture is wrong at a time. Each is restored at its correct size after its
    // variants, and the final UX_init shows the full set loads again.
    for (const Picture &p : kPictures) {
        struct Variant {
            const char *what;
            int width, height;
        };
        const Variant variants[] = {
            {"missing", 0, 0},
            {"narrower", p.width - 1, p.height},
            {"taller", p.width, p.height + 1},
        };
        for (const Variant &v : variants) {
            SCOPED_TRACE(std::string(p.path) + " " + v.what);
            std::filesystem::remove(p.path);
            // Width 0 marks the missing variant: the file is only removed, not rewritten.
            if (v.width > 0) write_picture(p.path, v.width, v.height);
            EXPECT_FALSE(UX_init());
            expect_nothing_loaded();
            UX_quit(); // does nothing after a failed load
            expect_nothing_loaded();
        }
        write_picture(p.path, p.width, p.height);
    }
    EXPECT_TRUE(UX_init());
}

// Only font1's file is removed. The load still succeeds, font1 ends with no glyphs, and font2
// stays complete.
TEST_F(UXAssets, MissingFontLeavesFontWithoutGlyphsButLoads) {
    write_all();
    std::filesystem::remove("assets/font1.ttf");
    ASSERT_TRUE(UX_init());
    EXPECT_EQ(font1.glyphCount, 0);
    EXPECT_EQ(font2.glyphCount, 95);
}

} // namespace
