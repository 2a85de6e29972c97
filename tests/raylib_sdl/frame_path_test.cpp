// Where a frame is drawn: straight into a window that shows it at 1:1, into
// the logical frame scaled at present for any other size, the choice made
// again whenever the window changes; and the picture read back the same
// either way, with the software renderer and with a GPU one.
#include <cstring>

#include "layer_helpers.h"

namespace {

struct RendererCase {
    const char *name;
    const char *driver; // nullptr: the software renderer on the dummy driver
};

void PrintTo(const RendererCase &c, std::ostream *os) { *os << c.name; }

class FramePath : public testing::TestWithParam<RendererCase> {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL drivers trip AddressSanitizer inside LLVM (memory freed
        // with the wrong call) and abort the whole program: the GPU cases run
        // in the plain build only.
        if (GetParam().driver != nullptr) GTEST_SKIP() << "GL driver under AddressSanitizer";
#endif
        RLT_SetHeadlessRenderer(GetParam().driver);
        RLT_SetFixedFrameTime(1.0f / 60.0f);
        InitWindow(LOGICAL_W, LOGICAL_H, "frame path test");
        if (!IsWindowReady() && GetParam().driver != nullptr) {
            GTEST_SKIP() << "no " << GetParam().driver << " renderer through EGL here";
        }
        ASSERT_TRUE(IsWindowReady());
        const char *want = GetParam().driver ? GetParam().driver : "software";
        ASSERT_STREQ(RLT_GetRendererName(), want);
    }
    void TearDown() override {
        RLT_KeepFrames(false);
        CloseWindow();
        RLT_SetFixedFrameTime(0);
        RLT_SetHeadless(true);
    }
    pvtest::TempDir dir_;
};

// Sprites at fractional places, mirrored and faded, a translucent fill and
// text: everything whose pixels could come out differently on another path.
void draw_scene(Texture2D sprite) {
    BeginDrawing();
    ClearBackground(Color{40, 44, 52, 255});
    DrawTexturePro(sprite, Rectangle{0, 0, 8, 8}, Rectangle{100.4f, 60.6f, 48, 48}, Vector2{0, 0},
                   0, WHITE);
    DrawTexturePro(sprite, Rectangle{0, 0, -8, 8}, Rectangle{300, 60, 48, 48}, Vector2{0, 0}, 0,
                   Color{255, 255, 255, 128});
    DrawRectangle(500, 40, 200, 100, Color{0, 200, 255, 100});
    DrawText("Frame 1:1", 40, 300, 40, YELLOW);
    DrawRectangle(0, 0, 4, 4, RED);
    DrawRectangle(LOGICAL_W - 4, LOGICAL_H - 4, 4, 4, GREEN);
    EndDrawing();
}

Texture2D make_sprite() {
    Image img = GenImageColor(8, 8, BLANK);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            if ((x + y) % 3 != 0)
                ImageDrawPixel(&img, x, y,
                               Color{static_cast<unsigned char>(x * 30), 120,
                                     static_cast<unsigned char>(y * 30), 255});
    Texture2D t = LoadTextureFromImage(img);
    UnloadImage(img);
    return t;
}

struct SizeCase {
    const char *name;
    int w, h; // 0: go borderless over the desktop
    bool direct;
};

TEST_P(FramePath, StraightIntoTheWindowOnlyAtOneToOne) {
    const SizeCase cases[] = {
        {"opened at 1:1", LOGICAL_W, LOGICAL_H, true},
        {"three quarters", 1152, 612, false},
        {"one pixel wider", LOGICAL_W + 1, LOGICAL_H, false},
        {"larger with bars", 2000, 900, false},
        {"back to 1:1", LOGICAL_W, LOGICAL_H, true},
        {"borderless over the desktop", 0, 0, false},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.w > 0)
            RLT_SetWindowSize(c.w, c.h);
        else
            ToggleBorderlessWindowed();
        BeginDrawing();
        ClearBackground(BLACK);
        EndDrawing();
        EXPECT_EQ(RLT_IsFrameDrawnDirect(), c.direct);
    }
    // Leaving borderless mode restores the 1:1 window, and its path.
    ToggleBorderlessWindowed();
    BeginDrawing();
    EndDrawing();
    EXPECT_TRUE(RLT_IsFrameDrawnDirect());
}

// The same scene drawn straight into a 1:1 window and through the logical
// frame of a scaled one reads back as the same logical pixels.
TEST_P(FramePath, SamePixelsEitherWay) {
    RLT_KeepFrames(true);
    Texture2D sprite = make_sprite();
    draw_scene(sprite);
    ASSERT_TRUE(RLT_IsFrameDrawnDirect());
    FrameShot direct;
    RLT_SetWindowSize(1152, 612);
    draw_scene(sprite);
    ASSERT_FALSE(RLT_IsFrameDrawnDirect());
    FrameShot scaled;
    UnloadTexture(sprite);
    ASSERT_NE(direct.image.data, nullptr);
    ASSERT_NE(scaled.image.data, nullptr);
    // The picture is there at all: its corner marks and the fill.
    EXPECT_TRUE(color_near(direct.at(1, 1), RED, 0)) << color_str(direct.at(1, 1));
    EXPECT_TRUE(color_near(direct.at(LOGICAL_W - 1, LOGICAL_H - 1), GREEN, 0));
    EXPECT_FALSE(color_near(direct.at(600, 90), Color{40, 44, 52, 255}, 0));
    int differ = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < LOGICAL_H; y++) {
        for (int x = 0; x < LOGICAL_W; x++) {
            Color a = direct.at(x, y), b = scaled.at(x, y);
            // Alpha is left out: a window may have no alpha channel.
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            if (differ++ == 0) first_x = x, first_y = y;
        }
    }
    EXPECT_EQ(differ, 0) << "first at " << first_x << "," << first_y << ": "
                         << color_str(direct.at(first_x, first_y)) << " straight, "
                         << color_str(scaled.at(first_x, first_y)) << " through the frame";
}

INSTANTIATE_TEST_SUITE_P(Renderers, FramePath,
                         testing::Values(RendererCase{"software", nullptr},
                                         RendererCase{"opengl", "opengl"}),
                         [](const testing::TestParamInfo<RendererCase> &info) {
                             return std::string(info.param.name);
                         });

// A GPU window's pixels are undefined once presented: a frame drawn straight
// into it reads back only when frames are kept, and then as drawn.
class GpuFrame : public FramePath {};

TEST_P(GpuFrame, ReadBackOfAStraightFrameNeedsItKept) {
    BeginDrawing();
    ClearBackground(BLUE);
    EndDrawing();
    ASSERT_TRUE(RLT_IsFrameDrawnDirect());
    FrameShot unkept;
    EXPECT_EQ(unkept.image.data, nullptr) << "a guess at pixels that are gone";
    RLT_KeepFrames(true);
    BeginDrawing();
    ClearBackground(ORANGE);
    DrawRectangle(10, 10, 5, 5, RED);
    EndDrawing();
    FrameShot kept;
    ASSERT_NE(kept.image.data, nullptr);
    EXPECT_TRUE(color_near(kept.at(12, 12), RED, 0)) << color_str(kept.at(12, 12));
    EXPECT_TRUE(color_near(kept.at(700, 700), ORANGE, 0)) << color_str(kept.at(700, 700));
    EXPECT_TRUE(color_near(RLT_GetFramePixel(12, 12), RED, 0));
    // Once no longer kept, nothing stale answers for a new frame.
    RLT_KeepFrames(false);
    BeginDrawing();
    ClearBackground(BLUE);
    EndDrawing();
    FrameShot after;
    EXPECT_EQ(after.image.data, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Renderers, GpuFrame, testing::Values(RendererCase{"opengl", "opengl"}),
                         [](const testing::TestParamInfo<RendererCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
