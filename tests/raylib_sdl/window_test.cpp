// The frame cycle, the scripted clock, and the logical frame inside a window
// of any size.
#include "layer_helpers.h"

namespace {

class Window : public LayerWindow {};

TEST_F(Window, FixedClockGivesExactFrameTimes) {
    RLT_SetFixedFrameTime(0.25f);
    int start = RLT_GetFrameCount();
    for (int i = 0; i < 3; i++)
        empty_frame();
    EXPECT_EQ(RLT_GetFrameCount(), start + 3);
    EXPECT_FLOAT_EQ(GetFrameTime(), 0.25f);
    EXPECT_DOUBLE_EQ(GetTime(), (start + 3) * 0.25);
    SetTargetFPS(60); // no pacing with a scripted clock: this must not sleep
    empty_frame();
    EXPECT_FLOAT_EQ(GetFrameTime(), 0.25f);
}

TEST_F(Window, LogicalSizeStaysWhateverTheWindowSize) {
    EXPECT_EQ(GetScreenWidth(), LOGICAL_W);
    EXPECT_EQ(GetScreenHeight(), LOGICAL_H);
    const int sizes[][2] = {{768, 408}, {1366, 700}, {2000, 900}, {1536, 816}};
    for (const auto &s : sizes) {
        RLT_SetWindowSize(s[0], s[1]);
        BeginDrawing();
        ClearBackground(BLACK);
        DrawRectangle(LOGICAL_W - 10, LOGICAL_H - 10, 10, 10, RED);
        EndDrawing();
        EXPECT_EQ(GetScreenWidth(), LOGICAL_W);
        FrameShot shot;
        EXPECT_EQ(shot.image.width, LOGICAL_W);
        EXPECT_EQ(shot.image.height, LOGICAL_H);
        EXPECT_TRUE(color_near(shot.at(LOGICAL_W - 1, LOGICAL_H - 1), RED, 0));
    }
}

struct MouseCase {
    int win_w, win_h;
    float mx, my; // in window pixels
    float lx, ly; // expected logical pixels
};

// The frame keeps its aspect inside the window, centred with bars; the mouse
// is reported in logical pixels.
TEST_F(Window, MouseIsInLogicalPixelsWhenScaled) {
    const MouseCase cases[] = {
        {1536, 816, 100, 200, 100, 200},
        {768, 408, 384, 204, 768, 408}, // half size
        {1000, 408, 116, 0, 0, 0},      // bars left and right: 116 px each
        {1000, 408, 500, 204, 768, 408},
        {768, 600, 0, 96, 0, 0}, // bars above and below: 96 px each
        {768, 600, 768, 504, 1536, 816},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h));
        RLT_SetWindowSize(c.win_w, c.win_h);
        RLT_PushWindowMouseMove(c.mx, c.my);
        empty_frame();
        EXPECT_NEAR(GetMousePosition().x, c.lx, 0.5);
        EXPECT_NEAR(GetMousePosition().y, c.ly, 0.5);
    }
}

TEST_F(Window, BorderlessWindowedTogglesBackAndForth) {
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    ToggleBorderlessWindowed();
    EXPECT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_FALSE(IsWindowFullscreen());
    empty_frame();
    ToggleBorderlessWindowed();
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
}

TEST(WindowLifetime, OpensAndClosesRepeatedly) {
    pvtest::TempDir dir;
    for (int i = 0; i < 3; i++) {
        InitWindow(LOGICAL_W, LOGICAL_H, "again");
        ASSERT_TRUE(IsWindowReady());
        EXPECT_FALSE(WindowShouldClose());
        Image img = GenImageColor(2, 2, RED);
        Texture2D t = LoadTextureFromImage(img);
        UnloadImage(img);
        EXPECT_TRUE(IsTextureValid(t));
        BeginDrawing();
        ClearBackground(BLACK);
        DrawTexture(t, 0, 0, WHITE);
        DrawText("again", 10, 10, 20, WHITE);
        EndDrawing();
        EXPECT_TRUE(color_near(RLT_GetFramePixel(1, 1), RED, 0));
        RLT_PushCloseRequest();
        RLT_PollInput();
        EXPECT_TRUE(WindowShouldClose());
        CloseWindow();
        EXPECT_FALSE(IsWindowReady());
    }
    // Without a window, drawing and loading do nothing and do not crash.
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(0, 0, 10, 10, RED);
    DrawText("none", 0, 0, 20, RED);
    EndDrawing();
    Image img = GenImageColor(2, 2, RED);
    EXPECT_EQ(LoadTextureFromImage(img).id, 0u);
    UnloadImage(img);
    EXPECT_EQ(RLT_GetFrameImage().data, nullptr);
}

} // namespace
