// Shared pieces of the layer's tests: an open headless window with a scripted
// clock, and read-back of the last frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"

// Logical size of the window that every LayerWindow test opens.
constexpr int LOGICAL_W = 1536;
constexpr int LOGICAL_H = 816;

class LayerWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixed frame time is set before InitWindow so the scripted clock holds from the first
        // frame; TearDown sets it back to 0 only after the window is closed.
        RLT_SetFixedFrameTime(1.0f / 60.0f);
        InitWindow(LOGICAL_W, LOGICAL_H, "layer test");
        ASSERT_TRUE(IsWindowReady());
    }
    void TearDown() override {
        // Clears any frame hook a test installed before the window goes away.
        RLT_SetFrameHook(nullptr, nullptr);
        CloseWindow();
        RLT_SetFixedFrameTime(0);
    }
    static void empty_frame() {
        BeginDrawing();
        EndDrawing();
    }
    pvtest::TempDir dir_;
};

// The last presented frame, freed with the object.
struct FrameShot {
    // Reads the frame when the object is built, so it must be constructed after EndDrawing.
    Image image = RLT_GetFrameImage();
    ~FrameShot() { UnloadImage(image); }
    FrameShot() = default;
    FrameShot(const FrameShot &) = delete;
    FrameShot &operator=(const FrameShot &) = delete;
    Color at(int x, int y) const {
        // Reads data as one Color per pixel, row by row; x and y must lie inside the image, and y
        // is widened to size_t before multiplying.
        return static_cast<const Color *>(image.data)[static_cast<size_t>(y) * image.width + x];
    }
};

// Compares all four channels, alpha included; a tolerance of 0 asks for an exact match.
inline bool color_near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string color_str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Bounding box of the pixels that differ from the background.
struct InkBox {
    // Start values let the first ink pixel set all four edges; right stays -1 only when no pixel
    // differs.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right/bottom exclusive
    bool empty() const { return right < 0; }
};

inline InkBox ink_box(const FrameShot &shot, Color background) {
    InkBox box;
    for (int y = 0; y < shot.image.height; y++) {
        for (int x = 0; x < shot.image.width; x++) {
            if (color_near(shot.at(x, y), background, 0)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            // A single ink pixel at (5, 3) gives left 5, top 3, right 6, bottom 4.
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}
