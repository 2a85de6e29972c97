// Pixel read-back of shapes and textured quads.
#include "layer_helpers.h"

#include <cmath>
#include <vector>

namespace {

// A 4 x 2 texture whose every pixel has its own colour.
constexpr Color PX[2][4] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}},
    {{0, 255, 255, 255}, {255, 0, 255, 255}, {128, 64, 32, 255}, {255, 255, 255, 255}},
};
// No pixel of PX has this colour, so any pixel the draw leaves alone reads as BACKGROUND, and the
// "nothing outside" checks can tell it apart from every block.
constexpr Color BACKGROUND = {10, 20, 30, 255};

// Starts from a BLANK 4 x 2 image and paints pixel (x, y) with PX[y][x], so texel and table share
// one indexing. The CPU image is freed after upload, and the caller owns the returned texture and
// must unload it.
Texture2D make_test_texture() {
    Image image = GenImageColor(4, 2, BLANK);
    for (int y = 0; y < 2; y++) {
        for (int x = 0; x < 4; x++)
            ImageDrawPixel(&image, x, y, PX[y][x]);
    }
    Texture2D t = LoadTextureFromImage(image);
    UnloadImage(image);
    return t;
}

// mirrored and flipped are the expected result, not inputs: the case asks for them through a
// negative width or height in source, or gets them by turning.
struct QuadCase {
    const char *name;
    Rectangle source;
    bool mirrored; // expect columns reversed
    bool flipped;  // expect rows reversed
    // Degrees, passed straight to DrawTexturePro; origin is in destination pixels.
    float rotation;
    Vector2 origin;
};

// Reuses LayerWindow's set-up unchanged, so these tests draw into its logical frame.
class DrawQuad : public LayerWindow {};

// Each source pixel becomes a 10 x 10 block at (300, 200); the blocks must
// come out mirrored, flipped or both, as the source rectangle's signs ask.
TEST_F(DrawQuad, MirrorsFlipsRotatesAndScalesBlockByBlock) {
    // The 180-degree case uses origin {20, 10}, half of the 40 x 20 quad. Turning about that
    // centre keeps the quad on the same 300..340 by 200..220 box as the unturned cases, so one set
    // of pixel checks serves every case.
    const QuadCase cases[] = {
        {"plain", {0, 0, 4, 2}, false, false, 0, {0, 0}},
        {"mirrored", {0, 0, -4, 2}, true, false, 0, {0, 0}},
        {"flipped", {0, 0, 4, -2}, false, true, 0, {0, 0}},
        {"mirrored and flipped", {0, 0, -4, -2}, true, true, 0, {0, 0}},
        // Half a turn about the quad's centre looks like mirrored and flipped.
        {"turned 180 about its centre", {0, 0, 4, 2}, true, true, 180, {20, 10}},
    };
    Texture2D tex = make_test_texture();
    ASSERT_GT(tex.id, 0u);
    for (const QuadCase &c : cases) {
        SCOPED_TRACE(c.name);
        BeginDrawing();
        ClearBackground(BACKGROUND);
        // dest.xy is moved by the origin, which DrawTexturePro subtracts again, so the unturned
        // quad always starts at (300, 200). With origin {20, 10}, dest.xy is (320, 210), the
        // quad's centre.
        Rectangle dest = {300 + c.origin.x, 200 + c.origin.y, 40, 20};
        DrawTexturePro(tex, c.source, dest, c.origin, c.rotation, WHITE);
        EndDrawing();
        FrameShot shot;
        for (int by = 0; by < 2; by++) {
            for (int bx = 0; bx < 4; bx++) {
                // Mirroring reverses columns (3 - bx) and flipping reverses rows (1 - by). For
                // "mirrored", block 0,0 must show PX[0][3], yellow.
                Color want = PX[c.flipped ? 1 - by : by][c.mirrored ? 3 - bx : bx];
                // Offsets 1, 5 and 8 probe near both edges and the middle of each 10-pixel block.
                // A tolerance of 0 means any filtering that blends neighbouring texels fails.
                for (int p : {1, 5, 8}) {
                    Color got = shot.at(300 + bx * 10 + p, 200 + by * 10 + p);
                    EXPECT_TRUE(color_near(got, want, 0))
                        << "block " << bx << "," << by << " got " << color_str(got) << " want "
                        << color_str(want);
                }
            }
        }
        // Nothing outside the quad.
        EXPECT_TRUE(color_near(shot.at(299, 200), BACKGROUND, 0));
        // (340, 219) is one past the right edge on the last row; (300, 220) is one below the
        // bottom; (299, 200) is one left of the start.
        EXPECT_TRUE(color_near(shot.at(340, 219), BACKGROUND, 0));
        EXPECT_TRUE(color_near(shot.at(300, 220), BACKGROUND, 0));
    }
    UnloadTexture(tex);
}

TEST_F(DrawQuad, SubRectangleStretchesToTheDestination) {
    Texture2D tex = make_test_texture();
    BeginDrawing();
    ClearBackground(BACKGROUND);
    // Columns 1..2 of row 1, stretched to 60 x 7 pixels.
    DrawTexturePro(tex, Rectangle{1, 1, 2, 1}, Rectangle{100, 100, 60, 7}, Vector2{0, 0}, 0, WHITE);
    EndDrawing();
    FrameShot shot;
    // 60 pixels over 2 texels gives 30 per texel: x 100..129 is PX[1][1] and x 130..159 is
    // PX[1][2]. A height of 7 covers rows 100..106, so x 160 and row 107 are outside.
    EXPECT_TRUE(color_near(shot.at(100, 100), PX[1][1], 0));
    EXPECT_TRUE(color_near(shot.at(129, 106), PX[1][1], 0));
    EXPECT_TRUE(color_near(shot.at(130, 100), PX[1][2], 0));
    EXPECT_TRUE(color_near(shot.at(159, 106), PX[1][2], 0));
    EXPECT_TRUE(color_near(shot.at(160, 100), BACKGROUND, 0));
    EXPECT_TRUE(color_near(shot.at(100, 107), BACKGROUND, 0));
    UnloadTexture(tex);
}

TEST_F(DrawQuad, OriginMovesTheQuadBack) {
    Texture2D tex = make_test_texture();
    BeginDrawing();
    ClearBackground(BACKGROUND);
    DrawTexturePro(tex, Rectangle{0, 0, 4, 2}, Rectangle{500, 400, 40, 20}, Vector2{25, 15}, 0,
                   WHITE);
    EndDrawing();
    FrameShot shot;
    // Origin {25, 15} pulls the 40 x 20 quad from (500, 400) back to (475, 385), so its last pixel
    // is (514, 404).
    EXPECT_TRUE(color_near(shot.at(475, 385), PX[0][0], 0));
    EXPECT_TRUE(color_near(shot.at(474, 385), BACKGROUND, 0));
    EXPECT_TRUE(color_near(shot.at(514, 404), PX[1][3], 0));
    EXPECT_TRUE(color_near(shot.at(515, 405), BACKGROUND, 0));
    UnloadTexture(tex);
}

TEST_F(DrawQuad, QuarterTurnIsClockwiseAboutTheOrigin) {
    Texture2D tex = make_test_texture();
    BeginDrawing();
    ClearBackground(BACKGROUND);
    // Turned 90 degrees clockwise about its top-left corner at (600, 300):
    // the 40 x 20 quad now covers x 580..600, y 300..340, and the source's
    // top-left pixel sits at the top-right.
    DrawTexturePro(tex, Rectangle{0, 0, 4, 2}, Rectangle{600, 300, 40, 20}, Vector2{0, 0}, 90,
                   WHITE);
    EndDrawing();
    FrameShot shot;
    // After a clockwise quarter turn about (600, 300), a point u pixels along the source and v
    // pixels down lands at (600 - v, 300 + u). (595, 305) is u = 5, v = 5, block 0,0; (585, 305)
    // is v = 15, row 1; (595, 335) is u = 35, column 3.
    EXPECT_TRUE(color_near(shot.at(595, 305), PX[0][0], 0)) << color_str(shot.at(595, 305));
    EXPECT_TRUE(color_near(shot.at(585, 305), PX[1][0], 0)) << color_str(shot.at(585, 305));
    EXPECT_TRUE(color_near(shot.at(595, 335), PX[0][3], 0)) << color_str(shot.at(595, 335));
    EXPECT_TRUE(color_near(shot.at(605, 305), BACKGROUND, 0));
    UnloadTexture(tex);
}

// A turned quad is first mirrored or flipped in its own frame, then turned
// clockwise about dest.xy, where the origin point of the quad lands. Each
// block's centre is followed through that to where it must show on screen.
TEST_F(DrawQuad, MirroredAndFlippedQuadsTurnAboutTheirOrigin) {
    const QuadCase cases[] = {
        {"mirrored, quarter turn", {0, 0, -4, 2}, true, false, 90, {0, 0}},
        {"flipped, quarter turn", {0, 0, 4, -2}, false, true, 90, {0, 0}},
        {"quarter turn about the centre", {0, 0, 4, 2}, false, false, 90, {20, 10}},
        {"mirrored and flipped, three quarters about the centre",
         {0, 0, -4, -2},
         true,
         true,
         270,
         {20, 10}},
        {"mirrored, half turn about the far corner", {0, 0, -4, 2}, true, false, 180, {40, 20}},
    };
    Texture2D tex = make_test_texture();
    ASSERT_GT(tex.id, 0u);
    // Every case places dest.xy, the point the origin maps to and the centre of turning, at (600,
    // 300).
    const Vector2 at = {600, 300};
    for (const QuadCase &c : cases) {
        SCOPED_TRACE(c.name);
        BeginDrawing();
        ClearBackground(BACKGROUND);
        DrawTexturePro(tex, c.source, Rectangle{at.x, at.y, 40, 20}, c.origin, c.rotation, WHITE);
        EndDrawing();
        FrameShot shot;
        // Degrees to radians, with the same angle DrawTexturePro receives.
        const double turn = c.rotation * 3.14159265358979 / 180.0;
        const double cs = std::cos(turn), sn = std::sin(turn);
        for (int by = 0; by < 2; by++) {
            for (int bx = 0; bx < 4; bx++) {
                // (u, v) is the block centre measured from the origin in the quad's own frame,
                // before any turn.
                const double u = bx * 10 + 5 - c.origin.x, v = by * 10 + 5 - c.origin.y;
                // The standard rotation with y pointing down turns clockwise on screen. For the
                // quarter turn about the centre, block 0,0 has u = -15, v = -5, so x = 600 + 5 =
                // 605 and y = 300 - 15 = 285. floor picks the pixel that holds the point.
                const int x = static_cast<int>(std::floor(at.x + u * cs - v * sn));
                const int y = static_cast<int>(std::floor(at.y + u * sn + v * cs));
                // Mirroring and flipping are applied in the quad's own frame, so the expected
                // texel uses the same reversal as in the unturned test; only where the block lands
                // changes.
                Color want = PX[c.flipped ? 1 - by : by][c.mirrored ? 3 - bx : bx];
                Color got = shot.at(x, y);
                EXPECT_TRUE(color_near(got, want, 0))
                    << "block " << bx << "," << by << " at " << x << "," << y << " got "
                    << color_str(got) << " want " << color_str(want);
            }
        }
    }
    UnloadTexture(tex);
}

struct TintCase {
    const char *name;
    Color tint;
};

// A tint multiplies each channel, and its alpha blends over what was there.
TEST_F(DrawQuad, TintMultipliesAndAlphaBlends) {
    const TintCase cases[] = {
        {"opaque white", {255, 255, 255, 255}},
        {"orange", {255, 128, 0, 255}},
        {"half alpha, as the editor's faded layer", {255, 255, 255, 128}},
        {"grey, quarter alpha", {100, 200, 50, 64}},
        {"invisible", {255, 255, 255, 0}},
    };
    Texture2D tex = make_test_texture();
    for (const TintCase &c : cases) {
        SCOPED_TRACE(c.name);
        BeginDrawing();
        ClearBackground(BACKGROUND);
        DrawTexturePro(tex, Rectangle{0, 0, 4, 2}, Rectangle{0, 0, 40, 20}, Vector2{0, 0}, 0,
                       c.tint);
        EndDrawing();
        FrameShot shot;
        for (int by = 0; by < 2; by++) {
            for (int bx = 0; bx < 4; bx++) {
                Color src = PX[by][bx];
                // Works in integers as a modulate-then-blend model: s * t / 255 is the tinted
                // texel, weighted by alpha against d. For half-alpha white on the red block: (255
                // * 128 + 10 * 127) / 255 = 132. Truncation here is why the check allows 3.
                auto mix = [&](int s, int t, int d) {
                    return (s * t / 255 * c.tint.a + d * (255 - c.tint.a)) / 255;
                };
                // Alpha is 255 because the cleared background is opaque, so the blend stays
                // opaque.
                Color want = {static_cast<unsigned char>(mix(src.r, c.tint.r, BACKGROUND.r)),
                              static_cast<unsigned char>(mix(src.g, c.tint.g, BACKGROUND.g)),
                              static_cast<unsigned char>(mix(src.b, c.tint.b, BACKGROUND.b)), 255};
                // Reads each block's centre, clear of block edges.
                Color got = shot.at(bx * 10 + 5, by * 10 + 5);
                EXPECT_TRUE(color_near(got, want, 3))
                    << "block " << bx << "," << by << " got " << color_str(got) << " want "
                    << color_str(want);
            }
        }
    }
    UnloadTexture(tex);
}

TEST_F(DrawQuad, RectanglesAndOutlines) {
    BeginDrawing();
    ClearBackground(BACKGROUND);
    // Covers x 10..39 and y 10..29, so (40, 29) and (39, 30) are the first pixels outside.
    DrawRectangle(10, 10, 30, 20, RED);
    DrawRectangleLinesEx(Rectangle{100, 100, 50, 40}, 3, GREEN);
    DrawRectangleRec(Rectangle{200, 10, 5, 5}, Color{0, 0, 255, 128});
    EndDrawing();
    FrameShot shot;
    EXPECT_TRUE(color_near(shot.at(10, 10), RED, 0));
    EXPECT_TRUE(color_near(shot.at(39, 29), RED, 0));
    EXPECT_TRUE(color_near(shot.at(40, 29), BACKGROUND, 0));
    EXPECT_TRUE(color_near(shot.at(39, 30), BACKGROUND, 0));
    // The outline lies inside the rectangle, 3 pixels thick, hollow.
    for (auto [x, y] : {std::pair{100, 100}, {102, 120}, {149, 139}, {147, 120}, {120, 137}}) {
        EXPECT_TRUE(color_near(shot.at(x, y), GREEN, 0)) << x << "," << y;
    }
    // (103, 103) and (146, 136) are just inside the bands, (125, 120) is the middle, and (150,
    // 120) and (99, 100) are just outside the rectangle.
    for (auto [x, y] : {std::pair{103, 103}, {125, 120}, {146, 136}, {150, 120}, {99, 100}}) {
        EXPECT_TRUE(color_near(shot.at(x, y), BACKGROUND, 0)) << x << "," << y;
    }
    // Half-alpha blue over BACKGROUND: red 10 * 127 / 255 is about 5, green is about 10, and blue
    // (255 * 128 + 30 * 127) / 255 is about 143.
    Color half = shot.at(202, 12);
    EXPECT_TRUE(color_near(half, Color{5, 10, 143, 255}, 3)) << color_str(half);
}

TEST_F(DrawQuad, MissingPictureGivesAnEmptyTextureThatDrawsNothing) {
    Texture2D t = LoadTexture("assets/no_such_picture.png");
    EXPECT_EQ(t.id, 0u);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_FALSE(IsTextureValid(t));
    // The name and first bytes look like a PNG, but there is no image after them, so the load must
    // fail past any header check.
    pvtest::write_file("assets/broken.png", "\x89PNG\r\n\x1a\nnot really");
    Texture2D broken = LoadTexture("assets/broken.png");
    EXPECT_EQ(broken.id, 0u);
    EXPECT_EQ(broken.width, 0);
    BeginDrawing();
    ClearBackground(BACKGROUND);
    DrawTexturePro(t, Rectangle{0, 0, 4, 4}, Rectangle{0, 0, 40, 40}, Vector2{0, 0}, 0, WHITE);
    DrawTexture(broken, 0, 0, WHITE);
    EndDrawing();
    UnloadTexture(t);
    UnloadTexture(broken);
    FrameShot shot;
    // Both draws used empty textures, so no pixel may differ from BACKGROUND anywhere in the
    // frame.
    EXPECT_TRUE(ink_box(shot, BACKGROUND).empty());
}

TEST_F(DrawQuad, ExportedPngLoadsBackAsTheSameTexture) {
    Image image = GenImageColor(3, 5, Color{1, 2, 3, 255});
    ImageDrawPixel(&image, 2, 4, Color{200, 100, 50, 255});
    ASSERT_TRUE(ExportImage(image, "assets/pic.png"));
    UnloadImage(image);
    Image back = LoadImage("assets/pic.png");
    ASSERT_NE(back.data, nullptr);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    // The data is read as row-major RGBA Color, matching the format checked just above.
    const Color *px = static_cast<const Color *>(back.data);
    EXPECT_TRUE(color_near(px[0], Color{1, 2, 3, 255}, 0));
    // Index 14 is y * width + x = 4 * 3 + 2, the pixel drawn at (2, 4).
    EXPECT_TRUE(color_near(px[14], Color{200, 100, 50, 255}, 0));
    UnloadImage(back);

    Texture2D t = LoadTexture("assets/pic.png");
    ASSERT_TRUE(IsTextureValid(t));
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 5);
    BeginDrawing();
    ClearBackground(BACKGROUND);
    DrawTexture(t, 50, 60, WHITE);
    DrawTextureRec(t, Rectangle{2, 4, 1, 1}, Vector2{70, 60}, WHITE);
    EndDrawing();
    FrameShot shot;
    // DrawTexture at (50, 60) puts texel (2, 4) at (52, 64).
    EXPECT_TRUE(color_near(shot.at(52, 64), Color{200, 100, 50, 255}, 0));
    EXPECT_TRUE(color_near(shot.at(50, 60), Color{1, 2, 3, 255}, 0));
    // DrawTextureRec copies only the 1 x 1 texel (2, 4) to (70, 60), so the next pixel, (71, 60),
    // stays background.
    EXPECT_TRUE(color_near(shot.at(70, 60), Color{200, 100, 50, 255}, 0));
    EXPECT_TRUE(color_near(shot.at(71, 60), BACKGROUND, 0));
    UnloadTexture(t);
    UnloadTexture(t); // a second unload of the same texture is harmless
}

TEST_F(DrawQuad, FrameReadBackIsLogicalSizeAndMatchesScreenshot) {
    BeginDrawing();
    ClearBackground(Color{1, 2, 3, 255});
    DrawRectangle(LOGICAL_W - 1, LOGICAL_H - 1, 1, 1, RED);
    EndDrawing();
    {
        FrameShot shot;
        EXPECT_EQ(shot.image.width, LOGICAL_W);
        EXPECT_EQ(shot.image.height, LOGICAL_H);
        EXPECT_TRUE(color_near(shot.at(LOGICAL_W - 1, LOGICAL_H - 1), RED, 0));
        EXPECT_TRUE(color_near(RLT_GetFramePixel(LOGICAL_W - 1, LOGICAL_H - 1), RED, 0));
        EXPECT_TRUE(color_near(RLT_GetFramePixel(0, 0), Color{1, 2, 3, 255}, 0));
    }
    ASSERT_TRUE(RLT_SaveScreenshotPNG("shot.png"));
    Image png = LoadImage("shot.png");
    ASSERT_EQ(png.width, LOGICAL_W);
    // The last row-major index is the bottom-right pixel, where the 1 x 1 red rectangle was drawn.
    EXPECT_TRUE(color_near(static_cast<Color *>(png.data)[LOGICAL_W * LOGICAL_H - 1], RED, 0));
    UnloadImage(png);
}

TEST(Colors, FadeScalesAlphaOnly) {
    const float alphas[] = {0.0f, 0.5f, 1.0f, 2.0f, -1.0f};
    // Fade sets alpha from the factor alone; the colour's own 200 plays no part, since 1.0 gives
    // 255. Results are 255 * factor, clamped: 0.5 truncates 127.5 to 127, 2.0 gives 255, -1.0
    // gives 0.
    const int want[] = {0, 127, 255, 255, 0};
    for (int i = 0; i < 5; i++) {
        Color c = Fade(Color{10, 20, 30, 200}, alphas[i]);
        EXPECT_EQ(c.a, want[i]) << alphas[i];
        EXPECT_EQ(c.r, 10);
        EXPECT_EQ(c.b, 30);
    }
}

} // namespace

// A quad at a fractional place covers the pixels whose centres it covers, as
// on a GPU: the software renderer alone would truncate it up to a pixel left
// and up.
TEST_F(DrawQuad, FractionalPlacesCoverThePixelsWhoseCentresTheyCover) {
    struct Case {
        float x, y;
        int first_x, first_y; // first covered pixel; the quad is 40 x 20
    };
    // A pixel is covered when its centre, at index + 0.5, is at or past the start. From 500.6,
    // pixel 500's centre at 500.5 is short, so 501 is first. From 500.4, 500 is covered. From
    // 400.7, 401 is first.
    const Case cases[] = {
        {500.6f, 400.6f, 501, 401}, {500.4f, 400.4f, 500, 400}, {500.0f, 400.7f, 500, 401}};
    Texture2D tex = make_test_texture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        BeginDrawing();
        ClearBackground(BACKGROUND);
        DrawTexturePro(tex, Rectangle{0, 0, 4, 2}, Rectangle{c.x, c.y, 40, 20}, Vector2{0, 0}, 0,
                       WHITE);
        EndDrawing();
        FrameShot shot;
        EXPECT_TRUE(color_near(shot.at(c.first_x, c.first_y), PX[0][0], 0));
        EXPECT_TRUE(color_near(shot.at(c.first_x - 1, c.first_y), BACKGROUND, 0));
        EXPECT_TRUE(color_near(shot.at(c.first_x, c.first_y - 1), BACKGROUND, 0));
        // The far edge follows the same rule: from 500.6 it is 540.6, so pixel 540 (first_x + 39)
        // is covered and 541 is not.
        EXPECT_TRUE(color_near(shot.at(c.first_x + 39, c.first_y + 19), PX[1][3], 0));
        EXPECT_TRUE(color_near(shot.at(c.first_x + 40, c.first_y + 19), BACKGROUND, 0));
        EXPECT_TRUE(color_near(shot.at(c.first_x + 39, c.first_y + 20), BACKGROUND, 0));
    }
    UnloadTexture(tex);
}
