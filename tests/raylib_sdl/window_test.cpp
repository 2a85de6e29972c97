// The frame cycle, the scripted clock, and the logical frame inside a window
// of any size.
#include <algorithm>
#include <chrono>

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
    // No pacing with a scripted clock: at 2 frames a second, three paced
    // frames would take at least a second of real time.
    SetTargetFPS(2);
    auto wall_start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; i++)
        empty_frame();
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    SetTargetFPS(0);
    EXPECT_LT(wall, 0.9);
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

// The whole window as presented, bars included.
struct WindowShot {
    Image image = RLT_GetWindowImage();
    ~WindowShot() { UnloadImage(image); }
    WindowShot() = default;
    WindowShot(const WindowShot &) = delete;
    WindowShot &operator=(const WindowShot &) = delete;
    Color at(int x, int y) const {
        return static_cast<const Color *>(image.data)[static_cast<size_t>(y) * image.width + x];
    }
};

struct PlacementCase {
    const char *name;
    int win_w, win_h; // 0: go borderless over the whole desktop instead
};

// A white frame with a red and a green corner must appear in the window's
// pixels centred between equal bars, its aspect kept, filling the window one
// way; a mouse over its corners and its middle reads back as those logical
// pixels.
TEST_F(Window, FrameLandsCentredAndTheMouseFollowsIt) {
    const PlacementCase cases[] = {
        {"wide window", 2000, 900},           {"tall window", 900, 900},
        {"small window", 700, 500},           {"borderless over the desktop", 0, 0},
        {"exact size", LOGICAL_W, LOGICAL_H},
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.win_w > 0) {
            RLT_SetWindowSize(c.win_w, c.win_h);
        } else {
            ToggleBorderlessWindowed();
            ASSERT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
        }
        BeginDrawing();
        ClearBackground(WHITE);
        DrawRectangle(0, 0, 16, 16, RED);
        DrawRectangle(LOGICAL_W - 16, LOGICAL_H - 16, 16, 16, GREEN);
        EndDrawing();
        WindowShot shot;
        ASSERT_NE(shot.image.data, nullptr);
        const int out_w = shot.image.width, out_h = shot.image.height;
        if (c.win_w > 0) {
            EXPECT_EQ(out_w, c.win_w);
            EXPECT_EQ(out_h, c.win_h);
        } else {
            EXPECT_TRUE(out_w != LOGICAL_W || out_h != LOGICAL_H) << "the window did not change";
        }
        int left = out_w, top = out_h, right = -1, bottom = -1;
        for (int y = 0; y < out_h; y++) {
            for (int x = 0; x < out_w; x++) {
                if (color_near(shot.at(x, y), BLACK, 0)) continue;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
        ASSERT_GT(right, left);
        const int fw = right - left, fh = bottom - top;
        EXPECT_NEAR(left, out_w - right, 1) << "bars left and right differ";
        EXPECT_NEAR(top, out_h - bottom, 1) << "bars above and below differ";
        EXPECT_TRUE(fw == out_w || fh == out_h) << "frame " << fw << "x" << fh;
        EXPECT_NEAR(static_cast<double>(fw) * LOGICAL_H / LOGICAL_W, fh, 1.0) << "aspect lost";
        EXPECT_TRUE(color_near(shot.at(left, top), RED, 0)) << color_str(shot.at(left, top));
        EXPECT_TRUE(color_near(shot.at(right - 1, bottom - 1), GREEN, 0))
            << color_str(shot.at(right - 1, bottom - 1));

        // The headless window has as many points as pixels.
        const float probes[][4] = {
            {static_cast<float>(left), static_cast<float>(top), 0, 0},
            {left + fw / 2.0f, top + fh / 2.0f, LOGICAL_W / 2.0f, LOGICAL_H / 2.0f},
            {static_cast<float>(right), static_cast<float>(bottom), LOGICAL_W, LOGICAL_H},
        };
        for (const auto &p : probes) {
            RLT_PushWindowMouseMove(p[0], p[1]);
            RLT_PollInput();
            EXPECT_NEAR(GetMousePosition().x, p[2], 1.0) << "window x " << p[0];
            EXPECT_NEAR(GetMousePosition().y, p[3], 1.0) << "window y " << p[1];
        }
        if (c.win_w == 0) {
            ToggleBorderlessWindowed();
            EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
            empty_frame();
            WindowShot back;
            EXPECT_EQ(back.image.width, 700) << "the windowed size is not restored";
            EXPECT_EQ(back.image.height, 500);
        }
    }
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

// The real clock at 60 frames per second: every frame waits for the rest of
// its own 1/60 s, so none is shorter (a pacer with fixed deadlines makes the
// frame after a late wake-up short). The mean is allowed the scheduler's
// slack on a busy machine.
TEST_F(Window, PacedFramesAreNeverShorterThanTheTarget) {
    RLT_SetFixedFrameTime(0);
    SetTargetFPS(60);
    empty_frame(); // the first frame counts from the window's opening
    constexpr int FRAMES = 300;
    constexpr float TARGET = 1.0f / 60.0f;
    float shortest = 1.0f;
    double total = 0;
    for (int i = 0; i < FRAMES; i++) {
        empty_frame();
        shortest = std::min(shortest, GetFrameTime());
        total += GetFrameTime();
    }
    SetTargetFPS(0);
    EXPECT_GE(shortest, TARGET);
    EXPECT_LT(total / FRAMES, TARGET * 1.5);
}

} // namespace
