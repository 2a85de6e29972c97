// Shapes and textured quads, drawn into the logical frame by the backend.
#include "rl_internal.h"

#include <cmath>

static void _rl_fill(float x, float y, float w, float h, Color color) {
    if (w <= 0 || h <= 0) return;
    rl_gfx_fill(RlQuad{x, y, w, h}, color);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    _rl_fill(static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
             static_cast<float>(height), color);
}

void DrawRectangleRec(Rectangle rec, Color color) {
    _rl_fill(rec.x, rec.y, rec.width, rec.height, color);
}

// The border lies inside the rectangle; a line thicker than half the
// rectangle fills it.
void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color) {
    if (rec.width <= 0 || rec.height <= 0 || lineThick <= 0) return;
    // The border is clamped to half the shorter side. For example, a 10 x 6 rectangle with
    // lineThick 4 gives t = min(4, 3) = 3, and 3 * 2 >= 6, so the whole rectangle is filled.
    float t = std::fmin(lineThick, std::fmin(rec.width, rec.height) / 2);
    if (t * 2 >= rec.width || t * 2 >= rec.height) {
        _rl_fill(rec.x, rec.y, rec.width, rec.height, color);
        return;
    }
    // The top and bottom strips span the full width, and the side strips fit between them. This
    // way no pixel is covered twice, which would darken a translucent colour at the corners.
    _rl_fill(rec.x, rec.y, rec.width, t, color);
    _rl_fill(rec.x, rec.y + rec.height - t, rec.width, t, color);
    _rl_fill(rec.x, rec.y + t, t, rec.height - 2 * t, color);
    _rl_fill(rec.x + rec.width - t, rec.y + t, t, rec.height - 2 * t, color);
}

void DrawTexture(Texture2D texture, int posX, int posY, Color tint) {
    Rectangle src = {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)};
    Rectangle dst = {static_cast<float>(posX), static_cast<float>(posY), src.width, src.height};
    DrawTexturePro(texture, src, dst, Vector2{0, 0}, 0, tint);
}

void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    // Taking the absolute size lets a mirrored or flipped source still draw at its own size.
    Rectangle dst = {position.x, position.y, std::fabs(source.width), std::fabs(source.height)};
    DrawTexturePro(texture, source, dst, Vector2{0, 0}, 0, tint);
}

// A negative source width mirrors, a negative source height flips; the
// destination's top-left sits at dest.xy - origin and the quad turns
// clockwise by rotation degrees around dest.xy.
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
    if (!rl_gfx_texture_exists(texture.id) || dest.width <= 0 || dest.height <= 0) return;
    int flip = 0;
    if (source.width < 0) {
        flip |= RL_FLIP_X;
        source.width = -source.width;
    }
    if (source.height < 0) {
        flip |= RL_FLIP_Y;
        source.height = -source.height;
    }
    // The source is rounded to whole texels. A source that rounds to zero width or height draws
    // nothing.
    const int src[4] = {
        static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
        static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
    if (src[2] <= 0 || src[3] <= 0) return;
    // The quad starts at dest minus origin. The origin is passed on as the pivot for the rotation.
    RlQuad dst = {dest.x - origin.x, dest.y - origin.y, dest.width, dest.height};
    rl_gfx_copy(texture.id, src, dst, tint, rotation, origin, flip);
}

// Both edges are rounded rather than the size, so neighbouring quads share an edge exactly. For
// example, x = 0.4 and w = 1.2 give x0 = 0 and right edge round(1.6) = 2, so the width is 2.
RlQuad rl_quad_on_pixels(RlQuad q) {
    float x0 = std::round(q.x), y0 = std::round(q.y);
    return RlQuad{x0, y0, std::round(q.x + q.w) - x0, std::round(q.y + q.h) - y0};
}

Color Fade(Color color, float alpha) {
    // Alpha is clamped to 0..1 and then truncated. For example, 0.5 gives 127.
    alpha = std::fmin(1.0f, std::fmax(0.0f, alpha));
    color.a = static_cast<unsigned char>(255.0f * alpha);
    return color;
}
