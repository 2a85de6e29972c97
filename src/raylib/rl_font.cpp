// Fonts built in steps, as the game does it: glyphs rasterized from a
// TrueType file, then packed into an atlas image, which the caller turns into
// a texture.
#include "rl_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// Coverage at or above this is ink in FONT_BITMAP glyphs.
static const int RL_BITMAP_THRESHOLD = 80;

// A glyph image is white; its coverage is the alpha, so a tint colours it.
static Image _rl_glyph_image(const unsigned char *coverage, int w, int h, bool bitmap) {
    Image image = GenImageColor(w, h, Color{255, 255, 255, 0});
    if (image.data == nullptr || coverage == nullptr) return image;
    Color *px = static_cast<Color *>(image.data);
    for (int i = 0; i < w * h; i++) {
        unsigned char a = coverage[i];
        if (bitmap) a = a >= RL_BITMAP_THRESHOLD ? 255 : 0;
        px[i].a = a;
    }
    return image;
}

static unsigned long _rl_be32(const unsigned char *p) {
    return static_cast<unsigned long>(p[0]) << 24 | static_cast<unsigned long>(p[1]) << 16 |
           static_cast<unsigned long>(p[2]) << 8 | p[3];
}

// stb_truetype trusts the file: a font cut short (an interrupted copy) would
// have it read past the end of the data. Every table the directory names must
// lie inside the data, and so must the directory itself.
static bool _rl_font_tables_inside(const unsigned char *data, int size) {
    const unsigned long length = static_cast<unsigned long>(size);
    unsigned long offset = 0;
    if (length >= 16 && std::memcmp(data, "ttcf", 4) == 0) offset = _rl_be32(data + 12);
    if (offset > length || length - offset < 12) return false;
    const unsigned long tables =
        static_cast<unsigned long>(data[offset + 4]) << 8 | data[offset + 5];
    if ((length - offset - 12) / 16 < tables) return false;
    for (unsigned long i = 0; i < tables; i++) {
        const unsigned char *record = data + offset + 12 + 16 * i;
        const unsigned long at = _rl_be32(record + 8), bytes = _rl_be32(record + 12);
        if (at > length || bytes > length - at) return false;
    }
    return true;
}

GlyphInfo *LoadFontData(const unsigned char *fileData, int dataSize, int fontSize,
                        const int *codepoints, int codepointCount, int type, int *glyphCount) {
    if (glyphCount) *glyphCount = 0;
    if (fileData == nullptr || dataSize <= 0 || fontSize <= 0 || type == FONT_SDF) return nullptr;
    if (!_rl_font_tables_inside(fileData, dataSize)) return nullptr;
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(fileData, 0);
    if (offset < 0 || !stbtt_InitFont(&info, fileData, offset)) return nullptr;
    int count = codepointCount > 0 ? codepointCount : 95;
    auto *glyphs =
        static_cast<GlyphInfo *>(std::calloc(static_cast<size_t>(count), sizeof(GlyphInfo)));
    if (glyphs == nullptr) return nullptr;
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(fontSize));
    int ascent = 0, descent = 0, line_gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &line_gap);
    for (int i = 0; i < count; i++) {
        int cp = codepoints ? codepoints[i] : 32 + i;
        GlyphInfo &g = glyphs[i];
        g.value = cp;
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &lsb);
        // Metrics are truncated to whole pixels, as raylib does, so that text
        // measures and lines up exactly as the game's layout expects.
        g.advanceX = static_cast<int>(static_cast<float>(advance) * scale);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char *cov =
            stbtt_GetCodepointBitmap(&info, scale, scale, cp, &w, &h, &xoff, &yoff);
        if (cov != nullptr && w > 0 && h > 0) {
            g.image = _rl_glyph_image(cov, w, h, type == FONT_BITMAP);
            g.offsetX = xoff;
            g.offsetY = yoff + static_cast<int>(static_cast<float>(ascent) * scale);
        } else if (g.advanceX > 0) {
            // Blank glyphs (the space) still take their advance in the atlas.
            g.image = GenImageColor(g.advanceX, fontSize, Color{255, 255, 255, 0});
        }
        stbtt_FreeBitmap(cov, nullptr);
    }
    if (glyphCount) *glyphCount = count;
    return glyphs;
}

void UnloadFontData(GlyphInfo *glyphs, int glyphCount) {
    if (glyphs == nullptr) return;
    for (int i = 0; i < glyphCount; i++)
        UnloadImage(glyphs[i].image);
    std::free(glyphs);
}

static bool _rl_pack_rows(std::vector<stbrp_rect> &rects, int width, int height) {
    int x = 0, y = 0, row_h = 0;
    for (stbrp_rect &r : rects) {
        if (x + r.w > width) {
            x = 0;
            y += row_h;
            row_h = 0;
        }
        if (r.w > width || y + r.h > height) return false;
        r.x = x;
        r.y = y;
        r.was_packed = 1;
        x += r.w;
        row_h = std::max(row_h, static_cast<int>(r.h));
    }
    return true;
}

static bool _rl_pack_skyline(std::vector<stbrp_rect> &rects, int width, int height) {
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, height, nodes.data(), width);
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

// Each glyph gets `padding` empty pixels on every side; *glyphRecs receives
// the glyphs' rectangles (without padding), which UnloadFont frees.
Image GenImageFontAtlas(const GlyphInfo *glyphs, Rectangle **glyphRecs, int glyphCount,
                        int fontSize, int padding, int packMethod) {
    Image atlas = {};
    if (glyphRecs) *glyphRecs = nullptr;
    if (glyphs == nullptr || glyphRecs == nullptr || glyphCount <= 0 || padding < 0) return atlas;
    (void)fontSize;
    std::vector<stbrp_rect> rects(static_cast<size_t>(glyphCount));
    long area = 0;
    for (int i = 0; i < glyphCount; i++) {
        rects[i].id = i;
        rects[i].w = glyphs[i].image.width + 2 * padding;
        rects[i].h = glyphs[i].image.height + 2 * padding;
        area += static_cast<long>(rects[i].w) * rects[i].h;
    }
    int width = 64;
    while (static_cast<long>(width) * width < area)
        width *= 2;
    int height = width / 2;
    bool packed = false;
    while (!packed && height <= 8192) {
        packed = packMethod == 1 ? _rl_pack_skyline(rects, width, height)
                                 : _rl_pack_rows(rects, width, height);
        if (!packed) {
            if (height < width)
                height *= 2;
            else
                width *= 2;
        }
    }
    if (!packed) return atlas;
    atlas = GenImageColor(width, height, Color{255, 255, 255, 0});
    auto *recs =
        static_cast<Rectangle *>(std::calloc(static_cast<size_t>(glyphCount), sizeof(Rectangle)));
    if (atlas.data == nullptr || recs == nullptr) {
        UnloadImage(atlas);
        std::free(recs);
        return Image{};
    }
    Color *dst = static_cast<Color *>(atlas.data);
    for (int i = 0; i < glyphCount; i++) {
        const Image &src = glyphs[i].image;
        int gx = rects[i].x + padding, gy = rects[i].y + padding;
        recs[i] = Rectangle{static_cast<float>(gx), static_cast<float>(gy),
                            static_cast<float>(src.width), static_cast<float>(src.height)};
        if (src.data == nullptr) continue;
        for (int row = 0; row < src.height; row++) {
            std::memcpy(dst + static_cast<size_t>(gy + row) * width + gx,
                        static_cast<const Color *>(src.data) + static_cast<size_t>(row) * src.width,
                        static_cast<size_t>(src.width) * sizeof(Color));
        }
    }
    *glyphRecs = recs;
    return atlas;
}

void UnloadFont(Font font) {
    // The built-in font outlives every caller.
    if (rl_font_is_default(font)) return;
    UnloadFontData(font.glyphs, font.glyphCount);
    UnloadTexture(font.texture);
    std::free(font.recs);
}
