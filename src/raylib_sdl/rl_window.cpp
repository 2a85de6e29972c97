// The window, the frame cycle and its pacing. The game draws in a fixed
// logical size; a window of exactly that size is drawn into directly, any
// other gets the frame rendered into a texture of that size and copied,
// scaled with its aspect kept, into whatever size the window has.
#include "rl_sdl.h"

#include <cmath>
#include <cstdio>
#include <ctime>

RlCore rl_core;

static double _rl_start_time;
static double _rl_prev_frame_end;
static float _rl_frame_time;
static double _rl_target_period; // seconds per frame; 0 = unpaced

static double _rl_now(void) {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps most of the way, then spins the last millisecond at most: sleeping
// alone overshoots by the scheduler's slack, spinning alone burns a core.
static void _rl_wait_until(double deadline) {
    double remaining = deadline - _rl_now();
    if (remaining > 0.001) {
        double sleep_for = remaining - 0.001;
        timespec ts;
        ts.tv_sec = static_cast<time_t>(sleep_for);
        ts.tv_nsec = static_cast<long>((sleep_for - static_cast<double>(ts.tv_sec)) * 1e9);
        while (nanosleep(&ts, &ts) != 0) {
        }
    }
    while (_rl_now() < deadline) {
    }
}

// A desktop smaller than the game gets a window scaled down to fit, aspect kept.
static void _rl_fit_to_desktop(int width, int height, int *out_w, int *out_h) {
    *out_w = width;
    *out_h = height;
    SDL_Rect usable;
    if (rl_core.headless || SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    // Leave room for the window manager's title bar and frame.
    int room_w = usable.w - 8;
    int room_h = usable.h - 40;
    if (room_w <= 0 || room_h <= 0 || (width <= room_w && height <= room_h)) return;
    double scale =
        std::fmin(static_cast<double>(room_w) / width, static_cast<double>(room_h) / height);
    *out_w = static_cast<int>(width * scale);
    *out_h = static_cast<int>(height * scale);
}

void InitWindow(int width, int height, const char *title) {
    if (rl_core.window != nullptr || width <= 0 || height <= 0) return;
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Closing the window does not end the game, so SDL must not turn Ctrl+C
    // or a termination signal into a mere close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::printf("WINDOW: SDL could not start: %s\n", SDL_GetError());
        return;
    }
    int win_w, win_h;
    _rl_fit_to_desktop(width, height, &win_w, &win_h);
    rl_core.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, win_w, win_h, SDL_WINDOW_RESIZABLE);
    rl_input_watch_fingers(true);
    if (rl_core.window != nullptr) {
        rl_core.renderer = SDL_CreateRenderer(rl_core.window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (rl_core.renderer != nullptr) {
        rl_core.target = SDL_CreateTexture(rl_core.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
    }
    if (rl_core.target == nullptr) {
        std::printf("WINDOW: could not create the window: %s\n", SDL_GetError());
        CloseWindow();
        return;
    }
    SDL_RendererInfo info;
    rl_core.software = SDL_GetRendererInfo(rl_core.renderer, &info) == 0 &&
                       (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    rl_core.direct = false;
    SDL_SetWindowMinimumSize(rl_core.window, width / 4, height / 4);
    SDL_SetTextureScaleMode(rl_core.target, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(rl_core.target, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(rl_core.renderer, rl_core.target);
    SDL_SetRenderDrawColor(rl_core.renderer, 0, 0, 0, 255);
    SDL_RenderClear(rl_core.renderer);
    rl_core.logical_w = width;
    rl_core.logical_h = height;
    rl_core.close_requested = false;
    rl_core.borderless = false;
    rl_frame_window_opened();
    rl_window_place_frame();
    rl_input_init();
    _rl_start_time = _rl_now();
    _rl_prev_frame_end = _rl_start_time;
    _rl_frame_time = 0;
}

void CloseWindow(void) {
    rl_frame_keep_release();
    rl_font_default_release();
    rl_textures_release_all();
    rl_input_shutdown();
    if (rl_core.target) SDL_DestroyTexture(rl_core.target);
    if (rl_core.renderer) SDL_DestroyRenderer(rl_core.renderer);
    if (rl_core.window) SDL_DestroyWindow(rl_core.window);
    rl_input_watch_fingers(false);
    bool had_window = rl_core.window != nullptr;
    rl_core.target = nullptr;
    rl_core.renderer = nullptr;
    rl_core.window = nullptr;
    rl_core.logical_w = rl_core.logical_h = 0;
    if (had_window) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool WindowShouldClose(void) { return rl_core.close_requested; }
bool IsWindowReady(void) { return rl_core.target != nullptr; }
// Borderless windowed mode is not exclusive full screen, as with raylib.
bool IsWindowFullscreen(void) { return false; }

bool IsWindowState(unsigned int flag) {
    return (flag & FLAG_BORDERLESS_WINDOWED_MODE) != 0 && rl_core.borderless;
}

static SDL_Rect _rl_windowed; // where the window was before it went borderless

// Borderless windowed mode is made by hand, as raylib does: no decorations,
// the window moved and sized to cover its display. Asking SDL for a
// desktop-sized full screen instead leaves it believing in a size the window
// never got when no window manager acts on the request (a bare X server), and
// the picture is then drawn for a window that is not there.
// A browser grants full screen for a few seconds after the player's input.
static constexpr double _RL_GESTURE_SECONDS = 5.0;
static bool _rl_fullscreen_gesture_needed = false;

bool IsFullscreenGestureNeeded(void) { return _rl_fullscreen_gesture_needed; }

void RLT_SetFullscreenGestureNeeded(bool needed) { _rl_fullscreen_gesture_needed = needed; }

void RLT_LeaveFullscreen(void) {
    if (rl_core.borderless) ToggleBorderlessWindowed();
}

void ToggleBorderlessWindowed(void) {
    SDL_Window *w = rl_core.window;
    if (w == nullptr) return;
    if (_rl_fullscreen_gesture_needed && !rl_core.borderless) {
        const double since = rl_input_since_gesture();
        if (since < 0 || since > _RL_GESTURE_SECONDS) return;
    }
    if (rl_core.borderless) {
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowSize(w, _rl_windowed.w, _rl_windowed.h);
        SDL_SetWindowPosition(w, _rl_windowed.x, _rl_windowed.y);
    } else {
        SDL_Rect desk;
        int display = SDL_GetWindowDisplayIndex(w);
        if (display < 0 || SDL_GetDisplayBounds(display, &desk) != 0) return;
        SDL_GetWindowPosition(w, &_rl_windowed.x, &_rl_windowed.y);
        SDL_GetWindowSize(w, &_rl_windowed.w, &_rl_windowed.h);
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, desk.x, desk.y);
        SDL_SetWindowSize(w, desk.w, desk.h);
    }
    rl_core.borderless = !rl_core.borderless;
    rl_window_place_frame();
}

int GetScreenWidth(void) { return rl_core.logical_w; }
int GetRenderWidth(void) { return rl_core.out_w; }
int GetRenderHeight(void) { return rl_core.out_h; }
int GetScreenHeight(void) { return rl_core.logical_h; }

void SetTargetFPS(int fps) { _rl_target_period = fps > 0 ? 1.0 / fps : 0.0; }

float GetFrameTime(void) {
    return rl_core.fixed_frame_time > 0 ? rl_core.fixed_frame_time : _rl_frame_time;
}

double GetTime(void) {
    if (rl_core.fixed_frame_time > 0) {
        return static_cast<double>(rl_frame.count) * rl_core.fixed_frame_time;
    }
    return _rl_now() - _rl_start_time;
}

SDL_Rect rl_window_frame_rect(int area_w, int area_h) {
    SDL_Rect r = {0, 0, area_w, area_h};
    if (area_w <= 0 || area_h <= 0 || rl_core.logical_w <= 0 || rl_core.logical_h <= 0) return r;
    double scale = std::fmin(static_cast<double>(area_w) / rl_core.logical_w,
                             static_cast<double>(area_h) / rl_core.logical_h);
    r.w = static_cast<int>(std::lround(rl_core.logical_w * scale));
    r.h = static_cast<int>(std::lround(rl_core.logical_h * scale));
    r.x = (area_w - r.w) / 2;
    r.y = (area_h - r.h) / 2;
    return r;
}

// The size the renderer really draws into: asked with no render target set,
// as SDL otherwise answers with the target's size.
static void _rl_output_size(int *w, int *h) {
    *w = *h = 0;
    SDL_Renderer *r = rl_core.renderer;
    if (r == nullptr) return;
    SDL_Texture *target = SDL_GetRenderTarget(r);
    if (target != nullptr) SDL_SetRenderTarget(r, nullptr);
    SDL_GetRendererOutputSize(r, w, h);
    if (target != nullptr) SDL_SetRenderTarget(r, target);
}

static void _rl_place_frame_in(int out_w, int out_h) {
    rl_core.out_w = out_w;
    rl_core.out_h = out_h;
    rl_core.win_w = rl_core.win_h = 0;
    if (rl_core.window) SDL_GetWindowSize(rl_core.window, &rl_core.win_w, &rl_core.win_h);
    rl_core.frame = rl_window_frame_rect(out_w, out_h);
}

void rl_window_place_frame(void) {
    int out_w, out_h;
    _rl_output_size(&out_w, &out_h);
    _rl_place_frame_in(out_w, out_h);
}

// Mouse events come in window points, which are not pixels on a high-density
// screen; they are brought to pixels first, then through the very rectangle
// the frame was presented in. Window and output sizes are both taken when the
// frame was placed, so events that predate a resize still map as they were seen.
Vector2 rl_window_to_logical(float x, float y) {
    const SDL_Rect &frame = rl_core.frame;
    if (rl_core.win_w <= 0 || rl_core.win_h <= 0 || frame.w <= 0 || frame.h <= 0) {
        return Vector2{x, y};
    }
    float px = x * static_cast<float>(rl_core.out_w) / static_cast<float>(rl_core.win_w);
    float py = y * static_cast<float>(rl_core.out_h) / static_cast<float>(rl_core.win_h);
    return Vector2{(px - frame.x) * rl_core.logical_w / frame.w,
                   (py - frame.y) * rl_core.logical_h / frame.h};
}

// A window whose pixels are exactly the logical size is drawn into
// straight: the intermediate frame would only cost a full copy per frame
// (on a GPU, one more pass over every pixel). Every other size draws into
// the logical frame, scaled at present. The choice is made afresh each
// frame from the size the last present or resize measured.
void BeginDrawing(void) {
    SDL_Renderer *r = rl_core.renderer;
    if (r == nullptr) return;
    rl_core.direct = rl_core.out_w == rl_core.logical_w && rl_core.out_h == rl_core.logical_h;
    SDL_SetRenderTarget(r, rl_core.direct ? nullptr : rl_core.target);
}

static void _rl_present(void) {
    SDL_Renderer *r = rl_core.renderer;
    int out_w = 0, out_h = 0;
    if (rl_core.direct) {
        if (rl_core.keep_frames && !rl_core.software) rl_frame_keep();
        SDL_RenderPresent(r);
        SDL_GetRendererOutputSize(r, &out_w, &out_h);
        _rl_place_frame_in(out_w, out_h);
        return;
    }
    SDL_SetRenderTarget(r, nullptr);
    SDL_GetRendererOutputSize(r, &out_w, &out_h);
    _rl_place_frame_in(out_w, out_h);
    const SDL_Rect &frame = rl_core.frame;
    // Bars are painted only when the frame leaves any.
    if (frame.w != out_w || frame.h != out_h) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    SDL_RenderCopy(r, rl_core.target, nullptr, &frame);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, rl_core.target);
}

// Each frame waits for the rest of its own target time, counted from the end
// of the previous frame, so no frame is ever shorter than its target: motion
// that advances by whole pixels a frame then moves the same amount each frame.
// A late wake-up makes that one frame longer and is not made up for.
static void _rl_pace(void) { _rl_wait_until(_rl_prev_frame_end + _rl_target_period); }

// Present, pace, then poll, so that the next frame's queries see the events
// that arrived while this one was shown.
void EndDrawing(void) {
    if (rl_core.renderer) _rl_present();
    if (rl_core.fixed_frame_time <= 0 && _rl_target_period > 0) _rl_pace();
    double now = _rl_now();
    _rl_frame_time = static_cast<float>(now - _rl_prev_frame_end);
    _rl_prev_frame_end = now;
    rl_audio_frame_end();
    rl_frame_ended();
    if (rl_core.frame_hook) rl_core.frame_hook(rl_frame.count, rl_core.frame_hook_user);
    rl_input_poll();
}
