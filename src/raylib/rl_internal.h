// State and helpers that the files of the layer share with each other, on the
// desktop and in the browser alike (no SDL here: see rl_sdl.h). Nothing outside
// the layer includes this header.
#pragma once

#include "raylib.h"

// Input state changes, in raylib's codes, applied by the poll for real and
// scripted events alike.
void rl_input_reset(void);
void rl_input_begin_frame(void);
void rl_input_key(int key, bool down);
void rl_input_char(int codepoint);
void rl_input_mouse_move(float x, float y);
void rl_input_mouse_button(int button, bool down);
void rl_input_pad_connected(bool connected);
void rl_input_pad_button(int button, bool down);
void rl_input_pad_axis(int axis, float value);
// A finger (any id the system gives) touching down, moving or lifted.
enum RlTouchPhase { RL_TOUCH_UP, RL_TOUCH_DOWN, RL_TOUCH_MOVE };
void rl_input_touch(int id, RlTouchPhase phase, float x, float y);
// Seconds since the player's last own input (a key other than Escape, a
// mouse button, a finger); negative before any.
double rl_input_since_gesture(void);
// Everything held is let go: the page or window lost the focus, and the
// releases will never come.
void rl_input_release_all(void);

// Tells the test hook, if one is set, that a loader is about to read fileName.
void rl_note_file_read(const char *fileName);

// Audio: called at the end of every frame so that music not fed this frame
// falls silent.
void rl_audio_frame_end(void);

// The built-in bitmap font, dropped with the window (its texture dies with the renderer).
void rl_font_default_release(void);
bool rl_font_is_default(Font font);
// Vertical distance between lines of text is the size plus this.
constexpr float RL_TEXT_LINE_SPACING = 2.0f;

// UTF-8: decodes one codepoint at text, stores its byte length in *bytes
// (at least 1). Malformed bytes decode as '?'.
int rl_utf8_next(const char *text, int *bytes);

// What shapes, textures and text ask of the backend that draws: SDL's renderer
// on the desktop, WebGL in the browser. Rectangles are in logical pixels.
struct RlQuad {
    float x, y, w, h;
};
enum : int { RL_FLIP_X = 1, RL_FLIP_Y = 2 };
// An upright quad's edges moved to the pixels whose centres they cover, as a
// GPU rasterises it; SDL's software renderer would truncate them instead.
RlQuad rl_quad_on_pixels(RlQuad q);
// A window to draw into is open.
bool rl_gfx_ready(void);
// Shapes and textures, and clearing the frame (raylib's ClearBackground),
// through the one check that lets drawing be skipped (rl_frame.cpp).
// A texture of the image's 8-bit RGBA pixels, drawn with nearest sampling and
// alpha blending; 0 when none could be made.
unsigned int rl_gfx_texture_create(const Image &image);
void rl_gfx_texture_destroy(unsigned int id);
bool rl_gfx_texture_exists(unsigned int id);
void rl_gfx_fill(RlQuad dst, Color color);
// The texels src (x, y, w, h, whole texels) of texture id into dst, tinted;
// turned clockwise by rotation degrees around center (relative to dst's
// top-left corner) and mirrored by flip (RL_FLIP_X | RL_FLIP_Y).
void rl_gfx_copy(unsigned int id, const int src[4], RlQuad dst, Color tint, float rotation,
                 Vector2 center, int flip);
// The same, as each backend draws them.
void rl_backend_fill(RlQuad dst, Color color);
void rl_backend_copy(unsigned int id, const int src[4], RlQuad dst, Color tint, float rotation,
                     Vector2 center, int flip);
void rl_backend_clear(Color color);

// The frame's bookkeeping, the same for every backend: the window opened
// (the count starts again) and a frame ended by EndDrawing.
struct RlFrame {
    int count = 0;             // frames completed by EndDrawing
    bool skip_drawing = false; // drawing calls draw nothing (long scripted runs)
};
extern RlFrame rl_frame;
void rl_frame_window_opened(void);
void rl_frame_ended(void);

// A file was written: the browser's store is flushed after it.
void rl_files_saved(const char *fileName);

// A web address OpenURL may open: http or https, something after the scheme,
// no spaces or control characters.
bool rl_url_acceptable(const char *url);
