// Long scripted runs switch drawing off: frames go on being completed,
// counted and hooked, and nothing reaches the picture.
#include "layer_helpers.h"

namespace {

class SkipDrawing : public LayerWindow {
  protected:
    void TearDown() override {
        RLT_SetDrawingSkipped(false);
        LayerWindow::TearDown();
    }
    // A frame cleared blue with a red square, a red image and a line of text.
    static void busy_frame(const Texture2D &red) {
        BeginDrawing();
        ClearBackground(BLUE);
        DrawRectangle(10, 10, 50, 50, RED);
        DrawTexturePro(red, Rectangle{0, 0, 4, 4}, Rectangle{100, 10, 40, 40}, Vector2{0, 0}, 0,
                       WHITE);
        DrawText("Skipped", 200, 10, 40, RED);
        EndDrawing();
    }
};

TEST_F(SkipDrawing, FramesGoOnButDrawNothing) {
    Image image = GenImageColor(4, 4, RED);
    Texture2D red = LoadTextureFromImage(image);
    UnloadImage(image);
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
    RLT_SetDrawingSkipped(true);
    const int before = RLT_GetFrameCount();
    busy_frame(red);
    EXPECT_EQ(RLT_GetFrameCount(), before + 1);
    const int probes[][2] = {{5, 5}, {30, 30}, {120, 30}, {210, 30}, {1000, 500}};
    for (const auto &p : probes) {
        Color c = RLT_GetFramePixel(p[0], p[1]);
        EXPECT_EQ(c.r + c.g + c.b, 0) << p[0] << "," << p[1];
    }
    RLT_SetDrawingSkipped(false);
    busy_frame(red);
    const Color drawn = RED, cleared = BLUE;
    EXPECT_EQ(RLT_GetFramePixel(30, 30).r, drawn.r) << "drawing is back";
    EXPECT_EQ(RLT_GetFramePixel(120, 30).r, drawn.r);
    EXPECT_EQ(RLT_GetFramePixel(1000, 500).b, cleared.b);
    UnloadTexture(red);
}

} // namespace
