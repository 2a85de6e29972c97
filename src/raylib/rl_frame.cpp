// What every backend's frame shares: the count of frames ended, and the one
// place where drawing gives way when a long scripted run skips it.
#include "rl_hooks.h"
#include "rl_internal.h"

RlFrame rl_frame;

void rl_frame_window_opened(void) { rl_frame.count = 0; }

void rl_frame_ended(void) { rl_frame.count++; }

void rl_gfx_fill(RlQuad dst, Color color) {
    if (!rl_frame.skip_drawing) rl_backend_fill(dst, color);
}

void rl_gfx_copy(unsigned int id, const int src[4], RlQuad dst, Color tint, float rotation,
                 Vector2 center, int flip) {
    if (!rl_frame.skip_drawing) rl_backend_copy(id, src, dst, tint, rotation, center, flip);
}

void ClearBackground(Color color) {
    if (!rl_frame.skip_drawing) rl_backend_clear(color);
}

void RLT_SetDrawingSkipped(bool skipped) { rl_frame.skip_drawing = skipped; }

int RLT_GetFrameCount(void) { return rl_frame.count; }
