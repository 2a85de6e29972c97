// The desktop's drawing: textures and quads on SDL's renderer, into the
// logical frame. A texture is known to the rest of the layer by a small id;
// id 0 is "no texture".
#include "rl_sdl.h"

#include <vector>

// Slot i holds the texture with id i + 1. A destroyed texture leaves nullptr in its slot, so the
// other ids never shift, and the vector only shrinks in rl_textures_release_all.
static std::vector<SDL_Texture *> _rl_textures; // index = id - 1

// An id past the vector's end and an id whose slot was freed both give nullptr, so a stale id
// simply finds nothing.
SDL_Texture *rl_texture_get(unsigned int id) {
    if (id == 0 || id > _rl_textures.size()) return nullptr;
    return _rl_textures[id - 1];
}

// Destroys every live texture and empties the vector, so ids handed out afterwards start again at
// 1.
void rl_textures_release_all(void) {
    for (SDL_Texture *t : _rl_textures) {
        if (t) SDL_DestroyTexture(t);
    }
    _rl_textures.clear();
}

// Only occupied slots count; the holes left by destroyed textures do not.
int rl_textures_count(void) {
    int count = 0;
    for (SDL_Texture *t : _rl_textures)
        count += t != nullptr;
    return count;
}

// Reuses the lowest freed slot before growing. With ids 1 to 3 and id 2 destroyed, the next
// texture gets id 2, not 4. Since slot i maps to id i + 1, this never returns 0.
static unsigned int _rl_texture_add(SDL_Texture *tex) {
    for (size_t i = 0; i < _rl_textures.size(); i++) {
        if (_rl_textures[i] == nullptr) {
            _rl_textures[i] = tex;
            return static_cast<unsigned int>(i + 1);
        }
    }
    _rl_textures.push_back(tex);
    return static_cast<unsigned int>(_rl_textures.size());
}

bool rl_gfx_ready(void) { return rl_core.renderer != nullptr; }

// Textures are kept in the frame's own pixel format so the renderer blits
// them without converting each time.
unsigned int rl_gfx_texture_create(const Image &image) {
    // If SDL cannot create the texture, the caller gets id 0, the "no texture" id.
    SDL_Texture *tex = SDL_CreateTexture(rl_core.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (tex == nullptr) return 0;
    // image.data is read as RGBA32, 4 bytes a pixel, and converted into this temporary ARGB buffer
    // with the same row pitch of width * 4.
    std::vector<Uint32> argb(static_cast<size_t>(image.width) * image.height);
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.data,
                      image.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), image.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    return _rl_texture_add(tex);
}

// Id 0, unknown ids and already destroyed ids return here untouched; clearing the slot lets
// _rl_texture_add hand the id out again.
void rl_gfx_texture_destroy(unsigned int id) {
    SDL_Texture *tex = rl_texture_get(id);
    if (tex == nullptr) return;
    SDL_DestroyTexture(tex);
    _rl_textures[id - 1] = nullptr;
}

bool rl_gfx_texture_exists(unsigned int id) { return rl_texture_get(id) != nullptr; }

void rl_backend_fill(RlQuad dst, Color color) {
    if (rl_core.renderer == nullptr) return;
    // The blend mode and colour are renderer state shared with other draws, so both are set on
    // every fill.
    SDL_SetRenderDrawBlendMode(rl_core.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(rl_core.renderer, color.r, color.g, color.b, color.a);
    SDL_FRect rect = {dst.x, dst.y, dst.w, dst.h};
    SDL_RenderFillRectF(rl_core.renderer, &rect);
}

void rl_backend_copy(unsigned int id, const int src[4], RlQuad dst, Color tint, float rotation,
                     Vector2 center, int flip) {
    // src is x, y, width, height in the texture's own pixels.
    SDL_Texture *tex = rl_texture_get(id);
    if (tex == nullptr || rl_core.renderer == nullptr) return;
    // Tint and alpha are stored on the texture itself, so they are set on every copy; the same
    // texture may be drawn with several tints in one frame.
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    SDL_Rect from = {src[0], src[1], src[2], src[3]};
    SDL_FRect to = {dst.x, dst.y, dst.w, dst.h};
    // Only unrotated quads are snapped to whole pixels; a rotated one keeps its fractional place.
    if (rotation == 0) to = rl_pixel_rect(to);
    if (flip == 0 && rotation == 0) {
        SDL_RenderCopyF(rl_core.renderer, tex, &from, &to);
        return;
    }
    int sdl_flip = SDL_FLIP_NONE;
    if (flip & RL_FLIP_X) sdl_flip |= SDL_FLIP_HORIZONTAL;
    if (flip & RL_FLIP_Y) sdl_flip |= SDL_FLIP_VERTICAL;
    SDL_FPoint pivot = {center.x, center.y};
    SDL_RenderCopyExF(rl_core.renderer, tex, &from, &to, rotation, &pivot,
                      static_cast<SDL_RendererFlip>(sdl_flip));
}

// Only the software renderer needs snapping; other renderers get the rectangle back unchanged.
SDL_FRect rl_pixel_rect(SDL_FRect r) {
    if (!rl_core.software) return r;
    const RlQuad q = rl_quad_on_pixels(RlQuad{r.x, r.y, r.w, r.h});
    return SDL_FRect{q.x, q.y, q.w, q.h};
}

// Clears whatever target is current, either the logical frame or the window.
void rl_backend_clear(Color color) {
    if (rl_core.renderer == nullptr) return;
    SDL_SetRenderDrawColor(rl_core.renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(rl_core.renderer);
}
