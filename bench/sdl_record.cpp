/*
 * Wrappers around the SDL renderer calls count each call while recording and, for float copies,
 * fills and clears, keep an Op stamped with the render target, draw blend mode and colour in force
 * at that moment. The target, draw colour and blend mode are shadowed on every call, recording or
 * not, so a recording started mid-run still knows what is current. Texture modulation is shadowed
 * only while recording. start clears the list and counts, stop freezes them, frame_ops picks out
 * one target's calls, and replay issues them again through the same SDL entry points, so a
 * recording around a replay counts the replay's calls too.
 */
#include "sdl_record.h"

#include <unordered_map>

// The real functions, reached through the linker's --wrap.
extern "C" {
int __real_SDL_RenderCopy(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_Rect *);
int __real_SDL_RenderCopyF(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_FRect *);
int __real_SDL_RenderCopyExF(SDL_Renderer *, SDL_Texture *, const SDL_Rect *, const SDL_FRect *,
                             double, const SDL_FPoint *, SDL_RendererFlip);
int __real_SDL_RenderFillRectF(SDL_Renderer *, const SDL_FRect *);
int __real_SDL_RenderClear(SDL_Renderer *);
int __real_SDL_SetRenderDrawColor(SDL_Renderer *, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer *, SDL_BlendMode);
int __real_SDL_SetTextureColorMod(SDL_Texture *, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture *, Uint8);
int __real_SDL_SetRenderTarget(SDL_Renderer *, SDL_Texture *);
void __real_SDL_RenderPresent(SDL_Renderer *);
}

namespace sdlrec {

const char *const CALL_NAMES[CALL_COUNT] = {
    "RenderCopy",         "RenderCopyF",        "RenderCopyExF",          "RenderFillRectF",
    "RenderClear",        "SetRenderDrawColor", "SetRenderDrawBlendMode", "SetTextureColorMod",
    "SetTextureAlphaMod", "SetRenderTarget",    "RenderPresent",
};

namespace {

// Shared by every wrapper through state(); a function-local static so it exists before the first
// wrapped call.
struct State {
    bool recording = false;
    std::vector<Op> ops;
    std::array<std::uint64_t, CALL_COUNT> counts{};
    // Colour and alpha modulation per texture as last set while recording; start does not clear
    // it, so values carry over between recordings.
    std::unordered_map<SDL_Texture *, SDL_Color> modulation;
    // Last target passed to SDL_SetRenderTarget; nullptr means the window.
    SDL_Texture *target = nullptr;
    SDL_Color draw_color = {0, 0, 0, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

State &state() {
    static State s;
    return s;
}

// Outside a recording nothing is counted, so counts() after stop gives only the recorded frames.
void count(Call c) {
    if (state().recording) state().counts[c]++;
}

// try_emplace inserts opaque white only for a texture not yet seen, so an unmodulated texture
// replays unmodulated; either way it returns the stored entry for the caller to read or change.
SDL_Color &modulation(SDL_Texture *t) {
    return state().modulation.try_emplace(t, SDL_Color{255, 255, 255, 255}).first->second;
}

// Target and blend come from the shadow state rather than the caller, so each Op carries the state
// it was drawn under.
void keep(Op op) {
    State &s = state();
    if (!s.recording) return;
    op.target = s.target;
    op.blend = s.blend;
    s.ops.push_back(op);
}

// whole_src records a null source so replay passes null again and copies the whole texture, not a
// zeroed rect.
Op copy_op(OpKind kind, SDL_Texture *t, const SDL_Rect *src, const SDL_FRect *dst) {
    Op op = {};
    op.kind = kind;
    op.texture = t;
    op.whole_src = src == nullptr;
    if (src != nullptr) op.src = *src;
    if (dst != nullptr) op.dst = *dst;
    op.color = modulation(t);
    return op;
}

} // namespace

// Only ops and counts are reset; the shadowed target, colour, blend and modulation stay as they
// were.
void start() {
    State &s = state();
    s.ops.clear();
    s.counts = {};
    s.recording = true;
}

void stop() { state().recording = false; }
const std::vector<Op> &ops() { return state().ops; }
const std::array<std::uint64_t, CALL_COUNT> &counts() { return state().counts; }

// For example, a frame drawn into its target and then copied to the window with target nullptr
// keeps only the first part when filtered by that target.
std::vector<Op> frame_ops(const std::vector<Op> &all, SDL_Texture *target) {
    std::vector<Op> out;
    for (const Op &op : all)
        if (op.target == target) out.push_back(op);
    return out;
}

static bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Per-texture modulation is remembered for up to 16 textures; draw colour and blend start unknown,
// so the first fill or clear always sets them.
void replay(SDL_Renderer *r, const std::vector<Op> &ops) {
    // Textures whose modulation this frame has set, and to what; a frame
    // knows nothing of the one before it.
    SDL_Texture *mod_tex[16] = {};
    SDL_Color mod_val[16] = {};
    int mod_n = 0;
    bool color_known = false, blend_known = false;
    SDL_Color color = {};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    for (const Op &op : ops) {
        if (op.kind == OpKind::COPY || op.kind == OpKind::COPY_EX) {
            int i = 0;
            // Linear search; the table is small.
            while (i < mod_n && mod_tex[i] != op.texture)
                i++;
            // A texture not in the table (i == mod_n) or with a different colour gets both mods
            // set; past 16 textures i stays 16, nothing is stored, and the mods are set before
            // every copy of it.
            if (i == mod_n || !same(mod_val[i], op.color)) {
                SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                if (i == mod_n && mod_n < 16) mod_tex[mod_n++] = op.texture;
                if (i < 16) mod_val[i] = op.color;
            }
            const SDL_Rect *src = op.whole_src ? nullptr : &op.src;
            if (op.kind == OpKind::COPY)
                SDL_RenderCopyF(r, op.texture, src, &op.dst);
            else
                SDL_RenderCopyExF(r, op.texture, src, &op.dst, op.angle,
                                  op.has_center ? &op.center : nullptr, op.flip);
            continue;
        }
        // The draw colour matters to both clear and fill, so it is settled before the branch.
        if (!color_known || !same(color, op.color)) {
            SDL_SetRenderDrawColor(r, op.color.r, op.color.g, op.color.b, op.color.a);
            color = op.color;
            color_known = true;
        }
        // Clear skips the blend step; only fills set the draw blend mode.
        if (op.kind == OpKind::CLEAR) {
            SDL_RenderClear(r);
            continue;
        }
        if (!blend_known || blend != op.blend) {
            SDL_SetRenderDrawBlendMode(r, op.blend);
            blend = op.blend;
            blend_known = true;
        }
        SDL_RenderFillRectF(r, &op.dst);
    }
}

} // namespace sdlrec

using namespace sdlrec;

extern "C" {

// Integer copies are counted only; they add no Op, so replay never repeats them.
int __wrap_SDL_RenderCopy(SDL_Renderer *r, SDL_Texture *t, const SDL_Rect *src,
                          const SDL_Rect *dst) {
    count(CALL_COPY);
    return __real_SDL_RenderCopy(r, t, src, dst);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer *r, SDL_Texture *t, const SDL_Rect *src,
                           const SDL_FRect *dst) {
    count(CALL_COPY_F);
    if (state().recording) keep(copy_op(OpKind::COPY, t, src, dst));
    return __real_SDL_RenderCopyF(r, t, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer *r, SDL_Texture *t, const SDL_Rect *src,
                             const SDL_FRect *dst, double angle, const SDL_FPoint *center,
                             SDL_RendererFlip flip) {
    count(CALL_COPY_EX_F);
    if (state().recording) {
        Op op = copy_op(OpKind::COPY_EX, t, src, dst);
        op.angle = angle;
        op.has_center = center != nullptr;
        if (center != nullptr) op.center = *center;
        op.flip = flip;
        keep(op);
    }
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, center, flip);
}

// The Op is built even when not recording; keep discards it.
int __wrap_SDL_RenderFillRectF(SDL_Renderer *r, const SDL_FRect *rect) {
    count(CALL_FILL_F);
    Op op = {};
    op.kind = OpKind::FILL;
    if (rect != nullptr) op.dst = *rect;
    op.color = state().draw_color;
    keep(op);
    return __real_SDL_RenderFillRectF(r, rect);
}

int __wrap_SDL_RenderClear(SDL_Renderer *r) {
    count(CALL_CLEAR);
    Op op = {};
    op.kind = OpKind::CLEAR;
    op.color = state().draw_color;
    keep(op);
    return __real_SDL_RenderClear(r);
}

// Updated on every call so the next fill or clear knows its colour even if recording began after
// the colour was set.
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer *r, Uint8 red, Uint8 g, Uint8 b, Uint8 a) {
    count(CALL_DRAW_COLOR);
    state().draw_color = SDL_Color{red, g, b, a};
    return __real_SDL_SetRenderDrawColor(r, red, g, b, a);
}

int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer *r, SDL_BlendMode mode) {
    count(CALL_DRAW_BLEND);
    state().blend = mode;
    return __real_SDL_SetRenderDrawBlendMode(r, mode);
}

int __wrap_SDL_SetTextureColorMod(SDL_Texture *t, Uint8 red, Uint8 g, Uint8 b) {
    count(CALL_TEX_COLOR);
    // Kept only while recording: the layer sets both before every draw, and
    // a lookup per call outside would slow the very frames being timed.
    if (state().recording) {
        SDL_Color &m = modulation(t);
        m.r = red;
        m.g = g;
        m.b = b;
    }
    return __real_SDL_SetTextureColorMod(t, red, g, b);
}

int __wrap_SDL_SetTextureAlphaMod(SDL_Texture *t, Uint8 a) {
    count(CALL_TEX_ALPHA);
    if (state().recording) modulation(t).a = a;
    return __real_SDL_SetTextureAlphaMod(t, a);
}

// Tracked on every call so Ops recorded later are stamped with the right target.
int __wrap_SDL_SetRenderTarget(SDL_Renderer *r, SDL_Texture *t) {
    count(CALL_SET_TARGET);
    state().target = t;
    return __real_SDL_SetRenderTarget(r, t);
}

void __wrap_SDL_RenderPresent(SDL_Renderer *r) {
    count(CALL_PRESENT);
    __real_SDL_RenderPresent(r);
}

} // extern "C"
