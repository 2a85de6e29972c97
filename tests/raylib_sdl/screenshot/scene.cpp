// Draws a scene through the layer in a real 1536 x 816 window, photographs
// the whole X screen with ImageMagick's `import`, and checks that every
// element is on the screen where it was asked to be. Run under xvfb-run;
// the only argument is where the screenshot goes.
#include "raylib.h"
#include "rl_test.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char **environ;

namespace {

const char *const TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr Color BG = {40, 44, 52, 255};
constexpr Color QUAD[2][2] = {{{230, 40, 40, 255}, {40, 200, 60, 255}},
                              {{50, 80, 230, 255}, {250, 220, 30, 255}}};
constexpr int SPRITE = 16; // texture size; drawn 8 times larger
constexpr int SCALE = 8;

int failures = 0;

void check(bool ok, const std::string &what) {
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
        failures++;
    }
}

std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

bool near(Color a, Color b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

Texture2D make_sprite() {
    Image img = GenImageColor(SPRITE, SPRITE, BLANK);
    for (int y = 0; y < SPRITE; y++) {
        for (int x = 0; x < SPRITE; x++) {
            ImageDrawPixel(&img, x, y, QUAD[y * 2 / SPRITE][x * 2 / SPRITE]);
        }
    }
    Texture2D t = LoadTextureFromImage(img);
    UnloadImage(img);
    return t;
}

Font load_ttf(int size) {
    Font f = {};
    int bytes = 0;
    unsigned char *data = LoadFileData(TTF, &bytes);
    if (data == nullptr) return f;
    f.baseSize = size;
    f.glyphCount = 95;
    f.glyphPadding = 4;
    f.glyphs = LoadFontData(data, bytes, size, nullptr, 95, FONT_BITMAP, &f.glyphCount);
    Image atlas = GenImageFontAtlas(f.glyphs, &f.recs, f.glyphCount, size, 4, 1);
    f.texture = LoadTextureFromImage(atlas);
    UnloadImage(atlas);
    UnloadFileData(data);
    return f;
}

struct SpriteDraw {
    const char *name;
    float x, y;
    bool mirror, flip;
    Color tint;
};

const SpriteDraw SPRITES[] = {
    {"plain", 100, 100, false, false, WHITE},
    {"mirrored", 300, 100, true, false, WHITE},
    {"flipped", 500, 100, false, true, WHITE},
    {"mirrored and flipped", 700, 100, true, true, WHITE},
    {"tinted", 900, 100, false, false, {128, 255, 64, 255}},
    {"faded (alpha 128)", 1100, 100, false, false, {255, 255, 255, 128}},
};

const char *const DEFAULT_TEXT = "DEFAULT FONT 0123";
constexpr Vector2 DEFAULT_AT = {100, 400};
constexpr int DEFAULT_SIZE = 30;
const char *const TTF_TEXT = "TrueType Font";
constexpr Vector2 TTF_AT = {100, 520};
constexpr float TTF_SIZE = 64;

void draw_scene(Texture2D sprite, Font ttf) {
    BeginDrawing();
    ClearBackground(BG);
    for (const SpriteDraw &s : SPRITES) {
        Rectangle src = {0, 0, s.mirror ? -SPRITE * 1.0f : SPRITE,
                         s.flip ? -SPRITE * 1.0f : SPRITE};
        DrawTexturePro(sprite, src, Rectangle{s.x, s.y, SPRITE * SCALE, SPRITE * SCALE},
                       Vector2{0, 0}, 0, s.tint);
    }
    DrawText(DEFAULT_TEXT, static_cast<int>(DEFAULT_AT.x), static_cast<int>(DEFAULT_AT.y),
             DEFAULT_SIZE, WHITE);
    DrawTextEx(ttf, TTF_TEXT, TTF_AT, TTF_SIZE, 0, YELLOW);
    DrawRectangleLinesEx(Rectangle{1000, 400, 300, 200}, 4, SKYBLUE);
    DrawRectangle(0, 0, 8, 8, RED);
    DrawRectangle(1528, 808, 8, 8, GREEN);
    EndDrawing();
}

bool take_screenshot(const std::string &path) {
    std::string program = "import", window = "-window", root = "root", out = path;
    char *argv[] = {program.data(), window.data(), root.data(), out.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "import", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The screenshot seen in logical pixels: the frame's (0, 0) is at (ox, oy)
// on the screen and one logical pixel spans `scale` screen pixels.
struct Screen {
    Image image;
    int ox, oy;
    double scale;
    Color pixel(int sx, int sy) const {
        if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) return BLANK;
        return static_cast<const Color *>(image.data)[sy * image.width + sx];
    }
    Color at(float x, float y) const {
        return pixel(ox + static_cast<int>(std::floor(x * scale)),
                     oy + static_cast<int>(std::floor(y * scale)));
    }
};

// How far from an edge a check stays: rounding moves edges by a pixel when scaled.
float margin = 1;

void check_sprites(const Screen &s) {
    for (const SpriteDraw &d : SPRITES) {
        for (int qy = 0; qy < 2; qy++) {
            for (int qx = 0; qx < 2; qx++) {
                Color src = QUAD[d.flip ? 1 - qy : qy][d.mirror ? 1 - qx : qx];
                auto ch = [&](int c, int t, int b) {
                    return static_cast<unsigned char>(
                        (c * t / 255 * d.tint.a + b * (255 - d.tint.a)) / 255);
                };
                Color want = {ch(src.r, d.tint.r, BG.r), ch(src.g, d.tint.g, BG.g),
                              ch(src.b, d.tint.b, BG.b), 255};
                float cx = d.x + (qx * 2 + 1) * SPRITE * SCALE / 4.0f;
                float cy = d.y + (qy * 2 + 1) * SPRITE * SCALE / 4.0f;
                Color got = s.at(cx, cy);
                check(near(got, want, 3), std::string(d.name) + " quadrant " + std::to_string(qx) +
                                              "," + std::to_string(qy) + ": " + str(got) +
                                              " instead of " + str(want));
            }
        }
        // The sprite's edges are where they were asked to be.
        float m = margin, e = SPRITE * SCALE;
        check(!near(s.at(d.x + m - 1, d.y + m - 1), BG, 0),
              std::string(d.name) + " top-left corner");
        check(near(s.at(d.x - m, d.y + 4), BG, 0), std::string(d.name) + " left of it");
        check(near(s.at(d.x + e + m - 1, d.y + 4), BG, 0), std::string(d.name) + " right of it");
        check(near(s.at(d.x + 4, d.y + e + m - 1), BG, 0), std::string(d.name) + " below it");
    }
}

// The ink of a text lies inside its measured box, starts at the requested
// position and is all in the text's colour.
void check_text(const Screen &s, const char *name, Vector2 at, Vector2 box, Color color,
                float lead) {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, ink = 0, wrong = 0;
    int x0 = s.ox + static_cast<int>((at.x - 10) * s.scale);
    int x1 = s.ox + static_cast<int>((at.x + box.x + 10) * s.scale);
    int y0 = s.oy + static_cast<int>((at.y - 10) * s.scale);
    int y1 = s.oy + static_cast<int>((at.y + box.y + 10) * s.scale);
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            Color c = s.pixel(x, y);
            if (near(c, BG, 0)) continue;
            ink++;
            wrong += !near(c, color, 2);
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Back to logical pixels.
    auto lx = [&](int x) { return static_cast<float>((x - s.ox) / s.scale); };
    auto ly = [&](int y) { return static_cast<float>((y - s.oy) / s.scale); };
    float m = margin - 1;
    std::string n = name;
    check(ink > 200, n + " has ink");
    check(wrong == 0, n + ": " + std::to_string(wrong) + " pixels not in the text colour");
    check(lx(left) >= at.x - m && lx(left) <= at.x + lead + m,
          n + " starts at x " + std::to_string(lx(left)));
    check(lx(right) <= at.x + box.x + 1 + m && lx(right) >= at.x + box.x - lead - m,
          n + " ends at x " + std::to_string(lx(right)));
    check(ly(top) >= at.y - m && ly(bottom) <= at.y + box.y + 1 + m,
          n + " within its line: " + std::to_string(ly(top)) + ".." + std::to_string(ly(bottom)));
}

// Every screen pixel of the frame shows the logical pixel under its centre;
// when scaled, a few may differ along edges from rounding.
int count_differences(const Screen &s, const Image &self, int frame_w, int frame_h) {
    int differ = 0;
    for (int sy = 0; sy < frame_h; sy++) {
        for (int sx = 0; sx < frame_w; sx++) {
            int x = std::min(1535, static_cast<int>((sx + 0.5) / s.scale));
            int y = std::min(815, static_cast<int>((sy + 0.5) / s.scale));
            Color mine = static_cast<const Color *>(self.data)[y * 1536 + x];
            differ += !near(s.pixel(s.ox + sx, s.oy + sy), mine, 0);
        }
    }
    return differ;
}

} // namespace

// Arguments: where the screenshot goes, then "1:1" (the screen has room for
// the whole window), "scaled" (the screen is smaller: the window must fit
// and show the same scene scaled down) or "borderless" (the window covers
// the screen in borderless windowed mode, the scene scaled up between bars).
int main(int argc, char **argv) {
    if (argc < 3) {
        std::printf("usage: %s screenshot.png 1:1|scaled|borderless\n", argv[0]);
        return 2;
    }
    bool borderless = std::string(argv[2]) == "borderless";
    bool scaled = borderless || std::string(argv[2]) == "scaled";
    RLT_SetHeadless(false);
    // The frame is compared with the screen: read back a 1:1 window's
    // pixels, which a GPU renderer drops once they are presented.
    RLT_KeepFrames(true);
    InitWindow(1536, 816, "Plumvault layer scene");
    if (!IsWindowReady()) {
        std::printf("FAIL: no window\n");
        return 1;
    }
    SetTargetFPS(60);
    if (borderless) ToggleBorderlessWindowed();
    Texture2D sprite = make_sprite();
    Font ttf = load_ttf(64);
    check(ttf.texture.id != 0, "TrueType font loaded (fonts-dejavu-core)");
    // A few frames so the X server has shown the window.
    for (int i = 0; i < 30; i++)
        draw_scene(sprite, ttf);
    check(take_screenshot(argv[1]), "import -window root");
    Rectangle frame = RLT_GetFrameScreenRect();
    Image self = RLT_GetFrameImage();
    Screen s = {LoadImage(argv[1]), static_cast<int>(frame.x), static_cast<int>(frame.y),
                frame.width / 1536.0};
    check(s.image.data != nullptr && self.data != nullptr, "screenshot and read-back");
    if (s.image.data != nullptr && self.data != nullptr) {
        std::printf("screen %dx%d, frame at %d,%d size %gx%g\n", s.image.width, s.image.height,
                    s.ox, s.oy, frame.width, frame.height);
        if (borderless) {
            margin = 2;
            check(frame.width == s.image.width || frame.height == s.image.height,
                  "frame fills the screen one way");
            check(std::fabs(2 * frame.x + frame.width - s.image.width) <= 1 &&
                      std::fabs(2 * frame.y + frame.height - s.image.height) <= 1,
                  "frame centred on the screen");
            check(std::fabs(frame.width / frame.height - 1536.0 / 816.0) < 0.01, "aspect kept");
        } else if (scaled) {
            margin = 2;
            check(frame.width < 1536 && frame.x >= 0 && frame.y >= 0 &&
                      frame.x + frame.width <= s.image.width &&
                      frame.y + frame.height <= s.image.height,
                  "window scaled down to fit the screen");
            check(std::fabs(frame.width / frame.height - 1536.0 / 816.0) < 0.01, "aspect kept");
        } else {
            check(frame.width == 1536 && frame.height == 816, "window shown at 1:1");
        }
        // A 1:1 window is drawn into straight; any other through the logical frame.
        check(RLT_IsFrameDrawnDirect() == !scaled,
              std::string("frame drawn ") + (RLT_IsFrameDrawnDirect() ? "straight" : "via target"));
        check(near(s.at(margin - 1, margin - 1), RED, 0), "top-left marker");
        check(near(s.at(1536 - margin, 816 - margin), GREEN, 0), "bottom-right marker");
        check_sprites(s);
        check_text(s, "default font text", DEFAULT_AT,
                   MeasureTextEx(GetFontDefault(), DEFAULT_TEXT, DEFAULT_SIZE, DEFAULT_SIZE / 10),
                   WHITE, 0);
        check_text(s, "TrueType text", TTF_AT, MeasureTextEx(ttf, TTF_TEXT, TTF_SIZE, 0), YELLOW,
                   TTF_SIZE * 0.15f);
        float m = margin;
        check(near(s.at(1000 + m - 1, 400 + m - 1), SKYBLUE, 0) &&
                  near(s.at(1002, 500), SKYBLUE, 0) && near(s.at(1004 + m, 500), BG, 0) &&
                  near(s.at(1300 - m, 600 - m), SKYBLUE, 0),
              "outline rectangle");
        int fw = static_cast<int>(frame.width), fh = static_cast<int>(frame.height);
        int differ = count_differences(s, self, fw, fh);
        int allowed = scaled ? fw * fh / 100 : 0;
        std::printf("%d of %d screen pixels differ from the frame\n", differ, fw * fh);
        check(differ <= allowed, std::to_string(differ) + " screen pixels differ from the frame");
    }
    UnloadImage(s.image);
    UnloadImage(self);
    UnloadFont(ttf);
    UnloadTexture(sprite);
    CloseWindow();
    std::printf("%s\n", failures == 0 ? "screenshot matches the scene" : "screenshot check failed");
    return failures == 0 ? 0 : 1;
}
