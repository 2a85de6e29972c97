// Measuring and drawing text with a font atlas. The two share one rule set
// so that what MeasureTextEx reports is exactly the box DrawTextEx covers:
// advances scale by size / baseSize, `spacing` goes between glyphs, a glyph
// without an advance uses its rectangle's width, and a line is `size` high.
#include "rl_internal.h"

#include <algorithm>

int rl_utf8_next(const char *text, int *bytes) {
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    *bytes = 1;
    if (s[0] < 0x80) return s[0];
    int len = (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) return '?';
    int cp = s[0] & (0x3F >> (len - 1));
    for (int i = 1; i < len; i++) {
        if ((s[i] & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    *bytes = len;
    return cp;
}

// Unknown codepoints fall back to '?', then to the first glyph.
int GetGlyphIndex(Font font, int codepoint) {
    if (font.glyphs == nullptr || font.glyphCount <= 0) return 0;
    int guess = codepoint - 32;
    if (guess >= 0 && guess < font.glyphCount && font.glyphs[guess].value == codepoint)
        return guess;
    int fallback = 0;
    for (int i = 0; i < font.glyphCount; i++) {
        if (font.glyphs[i].value == codepoint) return i;
        if (font.glyphs[i].value == '?') fallback = i;
    }
    return fallback;
}

static float _rl_glyph_advance(const Font &font, int index) {
    int advance = font.glyphs[index].advanceX;
    return advance != 0 ? static_cast<float>(advance) : font.recs[index].width;
}

// An empty text measures 0 x 0.
Vector2 MeasureTextEx(Font font, const char *text, float fontSize, float spacing) {
    Vector2 size = {0, 0};
    if (text == nullptr || text[0] == '\0' || font.glyphs == nullptr || font.recs == nullptr ||
        font.baseSize <= 0) {
        return size;
    }
    float scale = fontSize / static_cast<float>(font.baseSize);
    float line_w = 0;
    int line_glyphs = 0, lines = 1;
    for (const char *p = text; *p;) {
        int bytes;
        int cp = rl_utf8_next(p, &bytes);
        p += bytes;
        if (cp == '\n') {
            lines++;
            line_w = 0;
            line_glyphs = 0;
            continue;
        }
        if (line_glyphs > 0) line_w += spacing;
        line_w += _rl_glyph_advance(font, GetGlyphIndex(font, cp)) * scale;
        line_glyphs++;
        size.x = std::max(size.x, line_w);
    }
    size.y = fontSize * lines + RL_TEXT_LINE_SPACING * (lines - 1);
    return size;
}

void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing,
                Color tint) {
    if (text == nullptr || font.glyphs == nullptr || font.recs == nullptr || font.baseSize <= 0) {
        return;
    }
    if (!rl_gfx_texture_exists(font.texture.id)) return;
    float scale = fontSize / static_cast<float>(font.baseSize);
    float x = 0, y = 0;
    for (const char *p = text; *p;) {
        int bytes;
        int cp = rl_utf8_next(p, &bytes);
        p += bytes;
        if (cp == '\n') {
            y += fontSize + RL_TEXT_LINE_SPACING;
            x = 0;
            continue;
        }
        int i = GetGlyphIndex(font, cp);
        const Rectangle &rec = font.recs[i];
        if (cp != ' ' && cp != '\t' && rec.width > 0 && rec.height > 0) {
            const int src[4] = {static_cast<int>(rec.x), static_cast<int>(rec.y),
                                static_cast<int>(rec.width), static_cast<int>(rec.height)};
            RlQuad dst = {position.x + x + font.glyphs[i].offsetX * scale,
                          position.y + y + font.glyphs[i].offsetY * scale, rec.width * scale,
                          rec.height * scale};
            rl_gfx_copy(font.texture.id, src, dst, tint, 0, Vector2{0, 0}, 0);
        }
        x += _rl_glyph_advance(font, i) * scale + spacing;
    }
}

// The built-in font is 10 pixels high; smaller sizes are drawn at 10, and
// glyphs are spaced by a tenth of the size.
static const int RL_DEFAULT_SIZE = 10;

void DrawText(const char *text, int posX, int posY, int fontSize, Color color) {
    if (fontSize < RL_DEFAULT_SIZE) fontSize = RL_DEFAULT_SIZE;
    DrawTextEx(GetFontDefault(), text, Vector2{static_cast<float>(posX), static_cast<float>(posY)},
               static_cast<float>(fontSize), static_cast<float>(fontSize / RL_DEFAULT_SIZE), color);
}

int MeasureText(const char *text, int fontSize) {
    if (fontSize < RL_DEFAULT_SIZE) fontSize = RL_DEFAULT_SIZE;
    Vector2 size = MeasureTextEx(GetFontDefault(), text, static_cast<float>(fontSize),
                                 static_cast<float>(fontSize / RL_DEFAULT_SIZE));
    return static_cast<int>(size.x);
}
