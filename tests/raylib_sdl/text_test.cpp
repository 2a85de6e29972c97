// Fonts built in steps, and text measuring that agrees with text drawing.
#include "layer_helpers.h"

#include <cmath>
#include <string>
#include <vector>

// The font's raw metrics, read independently of the layer.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr Color INK_BG = {0, 0, 0, 255};

// The game's own recipe: file data, glyphs, atlas, texture, each a step.
Font load_ttf(int size, int type, int pack_method) {
    Font font = {};
    int bytes = 0;
    unsigned char *data = LoadFileData(DEJAVU, &bytes);
    EXPECT_NE(data, nullptr) << "install fonts-dejavu-core";
    if (data == nullptr) return font;
    font.baseSize = size;
    font.glyphCount = 95;
    font.glyphPadding = 4;
    font.glyphs = LoadFontData(data, bytes, size, nullptr, 95, type, &font.glyphCount);
    Image atlas = GenImageFontAtlas(font.glyphs, &font.recs, font.glyphCount, size, 4, pack_method);
    font.texture = LoadTextureFromImage(atlas);
    UnloadImage(atlas);
    UnloadFileData(data);
    return font;
}

class Text : public LayerWindow {};

TEST_F(Text, DefaultFontCoversPrintableAscii) {
    Font f = GetFontDefault();
    ASSERT_EQ(f.glyphCount, 95);
    EXPECT_EQ(f.baseSize, 10);
    EXPECT_GT(f.texture.id, 0u);
    for (int i = 0; i < f.glyphCount; i++) {
        EXPECT_EQ(f.glyphs[i].value, 32 + i);
        EXPECT_GT(f.recs[i].width, 0) << static_cast<char>(32 + i);
        EXPECT_LE(f.recs[i].height + f.glyphs[i].offsetY, 10);
        // Every glyph but the space has ink.
        const Image &img = f.glyphs[i].image;
        int ink = 0;
        for (int p = 0; p < img.width * img.height; p++)
            ink += static_cast<Color *>(img.data)[p].a;
        if (i == 0)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 0) << static_cast<char>(32 + i);
    }
    UnloadFont(f); // the built-in font survives this
    Font after = GetFontDefault();
    ASSERT_EQ(after.glyphCount, 95);
    EXPECT_EQ(after.glyphs['H' - 32].value, 'H');
    EXPECT_TRUE(IsTextureValid(after.texture));
    // It still draws: a freed atlas would leave the frame black.
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(after, "H", {10, 10}, 20, 0, WHITE);
    EndDrawing();
    FrameShot shot;
    int lit = 0;
    for (int y = 10; y < 30; y++)
        for (int x = 10; x < 30; x++)
            lit += shot.at(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 10);
}

struct MeasureCase {
    const char *text;
    float size;
    float spacing;
};

// Draw white text on black and compare the ink with the measured box.
InkBox draw_and_box(Font font, const MeasureCase &c, Vector2 at) {
    BeginDrawing();
    ClearBackground(INK_BG);
    DrawTextEx(font, c.text, at, c.size, c.spacing, WHITE);
    EndDrawing();
    FrameShot shot;
    return ink_box(shot, INK_BG);
}

TEST_F(Text, DefaultFontMeasureIsExactlyTheInk) {
    // Texts that begin and end with a glyph whose ink reaches its edges.
    const MeasureCase cases[] = {
        {"HELLO", 10, 1}, {"HELLO", 20, 2},      {"Hi there M", 30, 3},
        {"WAW", 25, 0},   {"M\nHH\nMMM", 20, 2}, {"NEW\nLINE", 30, 1},
    };
    Font f = GetFontDefault();
    const Vector2 at = {100, 120};
    for (const MeasureCase &c : cases) {
        SCOPED_TRACE(c.text);
        Vector2 m = MeasureTextEx(f, c.text, c.size, c.spacing);
        InkBox box = draw_and_box(f, c, at);
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(box.left, 100);
        EXPECT_NEAR(box.right, at.x + m.x, 1.0);
        EXPECT_GE(box.top, at.y);
        EXPECT_LE(box.bottom, at.y + m.y);
        // The last line's cap-height ink ends 1/10 of the size above the box.
        EXPECT_NEAR(box.bottom, at.y + m.y - c.size * 0.2f, 1.0);
    }
}

TEST_F(Text, TrueTypeMeasureBoundsTheInk) {
    const MeasureCase cases[] = {
        {"A game by", 72, 0},  {"Level 12", 25, 0},   {"HUD name", 31, 0},
        {"Spaced out", 25, 4}, {"two\nlines", 40, 0},
    };
    for (int type : {FONT_DEFAULT, FONT_BITMAP}) {
        Font f = load_ttf(64, type, 1);
        ASSERT_GT(f.texture.id, 0u);
        const Vector2 at = {200, 150};
        for (const MeasureCase &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (type == FONT_BITMAP ? " bitmap" : " smooth"));
            Vector2 m = MeasureTextEx(f, c.text, c.size, c.spacing);
            InkBox box = draw_and_box(f, c, at);
            ASSERT_FALSE(box.empty());
            EXPECT_GE(box.left, at.x);
            EXPECT_LE(box.left, at.x + c.size * 0.15f);
            EXPECT_LE(box.right, at.x + m.x + 1);
            // The last glyph's right side bearing is all that may stay blank.
            EXPECT_GE(box.right, at.x + m.x - c.size * 0.15f);
            EXPECT_GE(box.top, at.y);
            EXPECT_LE(box.bottom, at.y + m.y + 1);
        }
        UnloadFont(f);
    }
}

// A font made by hand, to pin the measuring rules down to the pixel.
struct HandFont {
    GlyphInfo glyphs[3] = {};
    Rectangle recs[3] = {{0, 0, 8, 20}, {8, 0, 7, 20}, {15, 0, 5, 20}};
    Font font() {
        glyphs[0].value = 'A';
        glyphs[0].advanceX = 10;
        glyphs[1].value = 'B';
        glyphs[1].advanceX = 0; // no advance: the rectangle's width counts
        glyphs[2].value = '?';
        glyphs[2].advanceX = 6;
        Font f = {};
        f.baseSize = 20;
        f.glyphCount = 3;
        f.glyphs = glyphs;
        f.recs = recs;
        return f;
    }
};

TEST(TextRules, MeasureFollowsAdvanceSpacingAndLineRules) {
    struct Case {
        const char *text;
        float size, spacing, w, h;
    } cases[] = {
        {"A", 20, 5, 10, 20},                   // one glyph: no spacing
        {"AB", 20, 3, 10 + 7 + 3, 20},          // zero advance uses the rec width
        {"AB", 40, 3, (10 + 7) * 2 + 3, 40},    // advances scale by size / baseSize
        {"AAA", 10, 1, 15 + 2, 10},             // spacing is not scaled
        {"A\nAB", 40, 3, 37, 40 + 2 + 40},      // widest line; lines are size + 2 apart
        {"AB\n\nA", 20, 0, 17, 20 * 3 + 2 * 2}, // an empty line still counts
        {"Z", 20, 0, 6, 20},                    // unknown codepoints measure as '?'
        {"", 20, 3, 0, 0},
    };
    HandFont hand;
    Font f = hand.font();
    for (const Case &c : cases) {
        Vector2 m = MeasureTextEx(f, c.text, c.size, c.spacing);
        EXPECT_FLOAT_EQ(m.x, c.w) << c.text;
        EXPECT_FLOAT_EQ(m.y, c.h) << c.text;
    }
    EXPECT_EQ(GetGlyphIndex(f, 'B'), 1);
    EXPECT_EQ(GetGlyphIndex(f, 0x263A), 2);
    Vector2 none = MeasureTextEx(Font{}, "A", 20, 0);
    EXPECT_EQ(none.x, 0);
}

TEST_F(Text, DrawTextUsesTheBuiltInFontWithTenthSpacing) {
    for (int size : {10, 20, 30}) {
        int w = MeasureText("HELLO", size);
        Vector2 ex = MeasureTextEx(GetFontDefault(), "HELLO", static_cast<float>(size),
                                   static_cast<float>(size / 10));
        EXPECT_EQ(w, static_cast<int>(ex.x));
        BeginDrawing();
        ClearBackground(INK_BG);
        DrawText("HELLO", 50, 50, size, WHITE);
        EndDrawing();
        FrameShot shot;
        InkBox box = ink_box(shot, INK_BG);
        EXPECT_EQ(box.left, 50);
        EXPECT_EQ(box.right, 50 + w) << size;
    }
    // Sizes under 10 draw at 10.
    EXPECT_EQ(MeasureText("HELLO", 4), MeasureText("HELLO", 10));
}

TEST_F(Text, UnknownAndMultiByteCharactersFallBackToQuestionMark) {
    Font f = GetFontDefault();
    Vector2 q = MeasureTextEx(f, "a?b", 20, 2);
    Vector2 e = MeasureTextEx(f,
                              "a\xC3\xA9"
                              "b",
                              20, 2);
    EXPECT_EQ(q.x, e.x);
    EXPECT_EQ(MeasureTextEx(f, "\xFF", 20, 2).x, MeasureTextEx(f, "?", 20, 2).x);
}

TEST_F(Text, LoadFontDataDefaultsAndBitmapGlyphs) {
    int bytes = 0;
    unsigned char *data = LoadFileData(DEJAVU, &bytes);
    ASSERT_NE(data, nullptr);
    int count = 0;
    GlyphInfo *smooth = LoadFontData(data, bytes, 32, nullptr, 0, FONT_DEFAULT, &count);
    ASSERT_EQ(count, 95);
    int partial = 0;
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(smooth[i].value, 32 + i);
        const Color *px = static_cast<const Color *>(smooth[i].image.data);
        for (int p = 0; p < smooth[i].image.width * smooth[i].image.height; p++) {
            partial += px[p].a > 0 && px[p].a < 255;
        }
    }
    EXPECT_GT(partial, 100) << "anti-aliased glyphs have soft edges";
    UnloadFontData(smooth, count);

    GlyphInfo *hard = LoadFontData(data, bytes, 32, nullptr, 95, FONT_BITMAP, &count);
    ASSERT_EQ(count, 95);
    int solid = 0;
    for (int i = 0; i < count; i++) {
        const Color *px = static_cast<const Color *>(hard[i].image.data);
        for (int p = 0; p < hard[i].image.width * hard[i].image.height; p++) {
            EXPECT_TRUE(px[p].a == 0 || px[p].a == 255) << "glyph " << i;
            solid += px[p].a == 255;
            if (px[p].a != 0 && px[p].a != 255) break;
        }
    }
    EXPECT_GT(solid, 1000);
    // The space has no ink but keeps its advance.
    EXPECT_GT(hard[0].advanceX, 0);
    EXPECT_GT(hard['W' - 32].advanceX, hard['i' - 32].advanceX);
    UnloadFontData(hard, count);

    const int wanted[] = {'A', 0xE9, '?'};
    GlyphInfo *some = LoadFontData(data, bytes, 20, wanted, 3, FONT_DEFAULT, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(some[1].value, 0xE9);
    EXPECT_GT(some[1].image.width, 0);
    UnloadFontData(some, count);

    EXPECT_EQ(LoadFontData(nullptr, 0, 20, nullptr, 95, FONT_DEFAULT, &count), nullptr);
    EXPECT_EQ(count, 0);
    unsigned char junk[64] = {1, 2, 3};
    EXPECT_EQ(LoadFontData(junk, sizeof junk, 20, nullptr, 95, FONT_DEFAULT, &count), nullptr);
    UnloadFileData(data);
}

// A font file cut short, as an interrupted copy leaves it, is refused without
// a byte read past its end (each cut is copied into a block of exactly its
// size, so the address sanitizer sees any read beyond it).
TEST_F(Text, AFontCutShortIsRefused) {
    int bytes = 0;
    unsigned char *data = LoadFileData(DEJAVU, &bytes);
    ASSERT_NE(data, nullptr);
    for (int cut : {4, 12, 12 + 16 * 3, 1000, bytes / 2}) {
        SCOPED_TRACE(cut);
        std::vector<unsigned char> part(data, data + cut);
        int count = -1;
        EXPECT_EQ(LoadFontData(part.data(), cut, 20, nullptr, 95, FONT_BITMAP, &count), nullptr);
        EXPECT_EQ(count, 0);
    }
    UnloadFileData(data);
}

// Each glyph's metrics come from the font scaled to the pixel height and cut
// to whole pixels (not rounded), as raylib does; half a pixel per glyph adds
// up over a line and moves centred and shortened texts.
TEST_F(Text, GlyphMetricsAreTheFontsScaledAndTruncated) {
    int bytes = 0;
    unsigned char *data = LoadFileData(DEJAVU, &bytes);
    ASSERT_NE(data, nullptr);
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int rounded_apart = 0;
    for (int size : {25, 31, 64, 72}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
        int count = 0;
        GlyphInfo *glyphs = LoadFontData(data, bytes, size, nullptr, 95, FONT_BITMAP, &count);
        ASSERT_EQ(count, 95);
        for (int i = 0; i < count; i++) {
            const int cp = 32 + i;
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, cp, &advance, &lsb);
            const float exact = static_cast<float>(advance) * scale;
            EXPECT_EQ(glyphs[i].advanceX, static_cast<int>(exact)) << "advance of " << cp;
            rounded_apart += static_cast<int>(exact) != static_cast<int>(std::lround(exact));
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
            if (x1 > x0 && y1 > y0) {
                EXPECT_EQ(glyphs[i].offsetX, x0) << "left of " << cp;
                EXPECT_EQ(glyphs[i].offsetY, y0 + static_cast<int>(ascent * scale))
                    << "top of " << cp;
            }
        }
        UnloadFontData(glyphs, count);
    }
    // The table must tell truncating from rounding.
    EXPECT_GT(rounded_apart, 20);
    UnloadFileData(data);
}

// Rectangles stay inside the atlas, padded slots never overlap, and the atlas
// holds each glyph's pixels at its rectangle.
TEST_F(Text, AtlasPacksPaddedGlyphsWithoutOverlap) {
    int bytes = 0;
    unsigned char *data = LoadFileData(DEJAVU, &bytes);
    ASSERT_NE(data, nullptr);
    int count = 0;
    GlyphInfo *glyphs = LoadFontData(data, bytes, 64, nullptr, 95, FONT_BITMAP, &count);
    UnloadFileData(data);
    ASSERT_EQ(count, 95);
    for (int method : {0, 1}) {
        for (int pad : {0, 4}) {
            SCOPED_TRACE("method " + std::to_string(method) + " padding " + std::to_string(pad));
            Rectangle *recs = nullptr;
            Image atlas = GenImageFontAtlas(glyphs, &recs, count, 64, pad, method);
            ASSERT_NE(atlas.data, nullptr);
            ASSERT_NE(recs, nullptr);
            const Color *apx = static_cast<const Color *>(atlas.data);
            for (int i = 0; i < count; i++) {
                const Rectangle &r = recs[i];
                EXPECT_GE(r.x - pad, 0);
                EXPECT_GE(r.y - pad, 0);
                EXPECT_LE(r.x + r.width + pad, atlas.width);
                EXPECT_LE(r.y + r.height + pad, atlas.height);
                EXPECT_EQ(r.width, glyphs[i].image.width);
                EXPECT_EQ(r.height, glyphs[i].image.height);
                for (int j = 0; j < i; j++) {
                    const Rectangle &o = recs[j];
                    bool apart =
                        r.x + r.width + pad <= o.x - pad || o.x + o.width + pad <= r.x - pad ||
                        r.y + r.height + pad <= o.y - pad || o.y + o.height + pad <= r.y - pad;
                    EXPECT_TRUE(apart) << i << " overlaps " << j;
                }
                const Color *gpx = static_cast<const Color *>(glyphs[i].image.data);
                for (int y = 0; y < glyphs[i].image.height; y++) {
                    for (int x = 0; x < glyphs[i].image.width; x++) {
                        Color a = apx[(static_cast<int>(r.y) + y) * atlas.width +
                                      static_cast<int>(r.x) + x];
                        ASSERT_EQ(a.a, gpx[y * glyphs[i].image.width + x].a);
                    }
                }
            }
            UnloadImage(atlas);
            free(recs);
        }
    }
    UnloadFontData(glyphs, count);
}

} // namespace
