// The window in the browser: the page's canvas, at the logical size; the page
// scales it to the browser window with bars, as the desktop scales its frame.
// The page, not the game, owns the loop: EndDrawing never waits.
#include "rl_web.h"

#include <emscripten.h>

RlWebCore rl_web;

// The canvas keeps the logical size; the page's style sheet scales it.
EM_JS(void, _rl_web_canvas_size, (int w, int h), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    canvas.width = w;
    canvas.height = h;
    if (Module['onCanvasSized']) Module['onCanvasSized']();
});

EM_JS(void, _rl_web_title, (const char *title), { document.title = UTF8ToString(title); });

// The Fullscreen API needs a recent key press or click: the toggle key's own
// press counts, as the game asks in the frame after it.
EM_JS(void, _rl_web_fullscreen_toggle, (void), {
    const page = document.documentElement;
    const request = document.fullscreenElement ? document.exitFullscreen()
                    : page.requestFullscreen   ? page.requestFullscreen()
                                               : null;
    if (request && request.catch) request.catch(function(){});
});

EM_JS(int, _rl_web_fullscreen, (void), { return document.fullscreenElement ? 1 : 0; });

void InitWindow(int width, int height, const char *title) {
    if (rl_web.open || width <= 0 || height <= 0) return;
    _rl_web_canvas_size(width, height);
    if (!rl_web_gfx_open(width, height)) return;
    _rl_web_title(title ? title : "");
    rl_web.open = true;
    rl_web.logical_w = width;
    rl_web.logical_h = height;
    rl_frame_window_opened();
    rl_web.close_requested = false;
    rl_web_input_open();
}

void CloseWindow(void) {
    if (!rl_web.open) return;
    rl_font_default_release();
    rl_web_input_close();
    rl_web_gfx_close();
    rl_web = RlWebCore{};
}

bool WindowShouldClose(void) { return rl_web.close_requested; }
bool IsWindowReady(void) { return rl_web.open; }
bool IsWindowFullscreen(void) { return false; }

bool IsWindowState(unsigned int flag) {
    return (flag & FLAG_BORDERLESS_WINDOWED_MODE) != 0 && _rl_web_fullscreen() != 0;
}

void ToggleBorderlessWindowed(void) {
    if (rl_web.open) _rl_web_fullscreen_toggle();
}

// A page is granted full screen only in answer to the player's own input.
bool IsFullscreenGestureNeeded(void) { return true; }

// The page's viewport, which turns with a phone.
EM_JS(int, _rl_web_view_width, (void), { return window.innerWidth | 0; });
EM_JS(int, _rl_web_view_height, (void), { return window.innerHeight | 0; });

int GetScreenWidth(void) { return rl_web.logical_w; }
int GetRenderWidth(void) { return _rl_web_view_width(); }
int GetRenderHeight(void) { return _rl_web_view_height(); }
int GetScreenHeight(void) { return rl_web.logical_h; }

// The page paces the updates; the target is always 60.
void SetTargetFPS(int) {}

float GetFrameTime(void) { return RL_WEB_FRAME_TIME; }

double GetTime(void) { return static_cast<double>(rl_frame.count) * RL_WEB_FRAME_TIME; }

void BeginDrawing(void) {}

void EndDrawing(void) {
    if (!rl_web.open) return;
    rl_web_gfx_flush();
    rl_audio_frame_end();
    rl_frame_ended();
    rl_input_poll();
}
