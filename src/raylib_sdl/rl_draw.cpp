// Shapes and textured quads, drawn into the logical frame.
#include "rl_internal.h"

#include <cmath>

// Does nothing with no renderer, while skip_drawing is set, or for a non-positive size. Setting
// the blend mode on every call lets the color's alpha blend.
static void _rl_fill(float x, float y, float w, float h, Color color) {
    if (rl_core.renderer == nullptr || rl_core.skip_drawing || w <= 0 || h <= 0) return;
    SDL_SetRenderDrawBlendMode(rl_core.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(rl_core.renderer, color.r, color.g, color.b, color.a);
    SDL_FRect rect = {x, y, w, h};
    SDL_RenderFillRectF(rl_core.renderer, &rect);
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
    // The thickness is clamped to half the shorter side. Example: a 10x6 rectangle with thickness
    // 4 gives t = 3; 2t = 6 reaches the height, so the whole rectangle is filled.
    float t = std::fmin(lineThick, std::fmin(rec.width, rec.height) / 2);
    if (t * 2 >= rec.width || t * 2 >= rec.height) {
        _rl_fill(rec.x, rec.y, rec.width, rec.height, color);
        return;
    }
    // The top and bottom strips span the full width, and the side strips only the height between
    // them. Each corner is drawn once, so translucent colors do not darken there.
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
    // The destination takes the absolute source size, so a mirrored source still gets a positive
    // destination size.
    Rectangle dst = {position.x, position.y, std::fabs(source.width), std::fabs(source.height)};
    DrawTexturePro(texture, source, dst, Vector2{0, 0}, 0, tint);
}

// A negative source width mirrors, a negative source height flips; the
// destination's top-left sits at dest.xy - origin and the quad turns
// clockwise by rotation degrees around dest.xy.
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
    SDL_Texture *tex = rl_texture_get(texture.id);
    if (tex == nullptr || rl_core.renderer == nullptr || dest.width <= 0 || dest.height <= 0) {
        return;
    }
    int flip = SDL_FLIP_NONE;
    if (source.width < 0) {
        flip |= SDL_FLIP_HORIZONTAL;
        source.width = -source.width;
    }
    if (source.height < 0) {
        flip |= SDL_FLIP_VERTICAL;
        source.height = -source.height;
    }
    // The source is rounded to whole texels. A region under half a texel wide or high rounds to
    // zero and draws nothing.
    SDL_Rect src = {
        static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
        static_cast<int>(std::lround(source.width)), static_cast<int>(std::lround(source.height))};
    if (src.w <= 0 || src.h <= 0) return;
    SDL_FRect dst = {dest.x - origin.x, dest.y - origin.y, dest.width, dest.height};
    if (rl_core.skip_drawing) return;
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    // Pixel snapping applies only to unrotated quads.
    if (rotation == 0) dst = rl_pixel_rect(dst);
    if (flip == SDL_FLIP_NONE && rotation == 0) {
        SDL_RenderCopyF(rl_core.renderer, tex, &src, &dst);
        return;
    }
    // SDL takes the center relative to dst's top-left. Since that corner sits at dest.xy - origin,
    // the quad turns around dest.xy.
    SDL_FPoint center = {origin.x, origin.y};
    SDL_RenderCopyExF(rl_core.renderer, tex, &src, &dst, rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

// Only the software renderer snaps. It rounds the edges rather than the size, so neighbouring
// rectangles still meet. Example: x = 1.4, w = 2.3 gives x0 = 1 and a right edge of round(3.7) =
// 4, so the width is 3.
SDL_FRect rl_pixel_rect(SDL_FRect r) {
    if (!rl_core.software) return r;
    float x0 = std::round(r.x), y0 = std::round(r.y);
    return SDL_FRect{x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

Color Fade(Color color, float alpha) {
    alpha = std::fmin(1.0f, std::fmax(0.0f, alpha));
    // The cast truncates, so alpha 0.5 gives 127.
    color.a = static_cast<unsigned char>(255.0f * alpha);
    return color;
}
