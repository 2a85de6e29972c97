#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game.h"
#include "app/intro.h"
#include "platform/input.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"
#include "shell_fixture.h"
#include "ui/ux_assets.h"

namespace {

class Intro : public testing::Test {
  protected:
    void SetUp() override {
        InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "test");
        shellfx::write_interface_assets();
        ASSERT_TRUE(UX_init());
    }
    void TearDown() override {
        RLT_SetFrameHook(nullptr, nullptr);
        UX_quit();
        CloseWindow();
        RLT_SetFixedFrameTime(0);
    }
    // Plays the intro and answers how many frames it drew.
    int play() {
        int start = RLT_GetFrameCount();
        intro_play();
        return RLT_GetFrameCount() - start;
    }
    pvtest::TempDir dir;
};

// Per frame: where the curtain's top edge is, found down the logo's middle
// column (the logo is white, the curtain and the background black).
struct CurtainWatch {
    int start;
    std::vector<int> tops;
};

void watch_curtain(int frame, void *user) {
    CurtainWatch *w = static_cast<CurtainWatch *>(user);
    (void)frame;
    int top = GAME_WINDOW_HEIGHT;
    for (int y = 245; y < 632; y++) {
        if (RLT_GetFramePixel(768, y).r == 0) {
            top = y;
            break;
        }
    }
    w->tops.push_back(top);
}

TEST_F(Intro, ShortFramesTakeSeveralFramesPerStepThenHoldFourSeconds) {
    // 1/64 s is exact in binary: a step needs 4 frames (3 give 0.047 s), so
    // the curtain takes 100 frames; the frame that opens it fully also starts
    // the 4-second hold, which ends 255 frames later before drawing.
    shellfx::write_intro_logo();
    RLT_SetFixedFrameTime(1.0f / 64.0f);
    EXPECT_EQ(play(), 99 + 255);
}

TEST_F(Intro, LongFramesLowerCurtainByExactlyOneStepEach) {
    shellfx::write_intro_logo();
    RLT_SetFixedFrameTime(0.25f);
    CurtainWatch watch{RLT_GetFrameCount(), {}};
    RLT_SetFrameHook(watch_curtain, &watch);
    // 25 frames for 25 steps; the hold of 4 s is 16 frames of 0.25 s, the
    // first of them being the frame that opened the curtain.
    EXPECT_EQ(play(), 24 + 15);
    ASSERT_GE(watch.tops.size(), 25u);
    for (int k = 1; k <= 25; k++) {
        int counter = 25 - k;
        int expected_top = GAME_WINDOW_HEIGHT - counter * 32;
        if (expected_top < 245) expected_top = 245;                 // covers the whole logo
        if (expected_top >= 632) expected_top = GAME_WINDOW_HEIGHT; // logo fully shown
        EXPECT_EQ(watch.tops[k - 1], expected_top) << "frame " << k;
    }
}

TEST_F(Intro, KeysDuringCurtainDoNotShortenIt) {
    shellfx::write_intro_logo();
    RLT_SetFixedFrameTime(1.0f / 64.0f);
    int start = RLT_GetFrameCount();
    RLT_SetFrameHook(
        [](int frame, void *user) {
            int rel = frame - *static_cast<int *>(user);
            if (rel < 90) RLT_PushKey(KEY_SPACE, rel % 2 == 0);
        },
        &start);
    EXPECT_EQ(play(), 99 + 255);
}

// The hold ends in the frame that sees the key; one more frame of the same
// picture takes the key's press, so that it does not act again in the menu
// (Escape would ask to quit at once).
TEST_F(Intro, KeyDuringHoldEndsItAndIsConsumed) {
    shellfx::write_intro_logo();
    RLT_SetFixedFrameTime(1.0f / 64.0f);
    int start = RLT_GetFrameCount();
    RLT_SetFrameHook(
        [](int frame, void *user) {
            if (frame - *static_cast<int *>(user) == 150) RLT_PushKey(KEY_ESCAPE, true);
        },
        &start);
    EXPECT_EQ(play(), 151);
    EXPECT_TRUE(IsKeyDown(KEY_ESCAPE)) << "still held";
    EXPECT_FALSE(input_is_pressed_nav(INPUT_NAV_CANCEL));
    EXPECT_FALSE(input_is_pressed_nav(INPUT_NAV_BACK));
    EXPECT_FALSE(input_is_anything_pressed());
    RLT_PushKey(KEY_ESCAPE, false);
    RLT_PollInput();
}

TEST_F(Intro, MissingOrWrongSizedLogoSkipsIntro) {
    RLT_SetFixedFrameTime(1.0f / 64.0f);
    EXPECT_EQ(play(), 0);
    shellfx::write_picture("assets/intro_logo.png", 182, 129);
    EXPECT_EQ(play(), 0);
    shellfx::write_picture("assets/intro_logo.png", 183, 130);
    EXPECT_EQ(play(), 0);
}

TEST_F(Intro, TextIsCentredAboveLogo) {
    shellfx::write_intro_logo();
    RLT_SetFixedFrameTime(1.0f);
    int start = RLT_GetFrameCount();
    RLT_SetFrameHook(
        [](int frame, void *user) {
            if (frame - *static_cast<int *>(user) < 25) return;
            // Once the curtain is gone, the text lies between y 108 and the logo,
            // centred on x 768 up to a few pixels of glyph bearing.
            Image img = RLT_GetFrameImage();
            const Color *px = static_cast<const Color *>(img.data);
            int left = GAME_WINDOW_WIDTH, right = -1;
            for (int y = 108; y < 245; y++) {
                for (int x = 0; x < GAME_WINDOW_WIDTH; x++) {
                    if (px[y * GAME_WINDOW_WIDTH + x].r == 190) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            UnloadImage(img);
            RLT_PushKey(KEY_ENTER, true);
            ASSERT_LT(left, right);
            EXPECT_NEAR((left + right) / 2.0, 768.0, 6.0);
        },
        &start);
    EXPECT_EQ(play(), 26);
    RLT_PushKey(KEY_ENTER, false);
    RLT_PollInput();
}

} // namespace
