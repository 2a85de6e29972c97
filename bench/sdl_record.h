// What the layer asks of SDL, seen from below: the benchmarks link with the
// linker's --wrap for the renderer calls the layer makes, so every such call
// (the layer's and the bench's own) passes through here. While recording, the
// drawing calls of a frame are kept as a list that bare SDL code can replay
// with nothing worked out at draw time, and every wrapped call is counted.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sdlrec {

enum class OpKind : std::uint8_t { COPY, COPY_EX, FILL, CLEAR };

// One drawing call with the state it was drawn in.
struct Op {
    OpKind kind;
    SDL_Texture *texture; // COPY, COPY_EX
    SDL_Texture *target;  // the render target it went into (nullptr: the window)
    SDL_Rect src;
    bool whole_src;
    SDL_FRect dst;
    double angle;
    SDL_FPoint center;
    bool has_center;
    SDL_RendererFlip flip;
    SDL_Color color; // texture colour and alpha modulation, or the draw colour
    SDL_BlendMode blend;
};

enum Call : std::uint8_t {
    CALL_COPY,
    CALL_COPY_F,
    CALL_COPY_EX_F,
    CALL_FILL_F,
    CALL_CLEAR,
    CALL_DRAW_COLOR,
    CALL_DRAW_BLEND,
    CALL_TEX_COLOR,
    CALL_TEX_ALPHA,
    CALL_SET_TARGET,
    CALL_PRESENT,
    CALL_COUNT,
};
extern const char *const CALL_NAMES[CALL_COUNT];

// Starts keeping the drawing calls and counting every wrapped call.
void start();
// Stops; what was kept stays until the next start.
void stop();
const std::vector<Op> &ops();
const std::array<std::uint64_t, CALL_COUNT> &counts();

// The drawing calls into `target` only (those of the frame, not of its
// presentation), in order.
std::vector<Op> frame_ops(const std::vector<Op> &all, SDL_Texture *target);

// Replays the calls as a bare SDL program would: colour and alpha set on a
// texture only when they change within the frame, the draw colour and blend
// mode only when they change.
void replay(SDL_Renderer *renderer, const std::vector<Op> &ops);

} // namespace sdlrec
