// The desktop backend's own state: the SDL window, renderer and devices.
// Only the layer's SDL files include this header.
#pragma once

#include <SDL.h>

#include "rl_internal.h"

// The window, its renderer and the logical frame everything is drawn into.
struct RlCore {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *target = nullptr; // logical-size frame, scaled to the window at present
    bool software = false;         // the renderer draws with the CPU
    bool direct = false;           // this frame is drawn straight into the window
    bool keep_frames = false;      // read a GPU window back before presenting it
    int logical_w = 0;
    int logical_h = 0;
    int out_w = 0, out_h = 0; // the pixels the renderer draws into
    int win_w = 0, win_h = 0; // the window's size in points at the same moment
    SDL_Rect frame = {};      // where the logical frame lands in them
    bool headless = false;
    bool close_requested = false;
    bool borderless = false;
    float fixed_frame_time = 0; // > 0: a scripted clock, no pacing
    void (*frame_hook)(int frame, void *user) = nullptr;
    void *frame_hook_user = nullptr;
};
extern RlCore rl_core;

// Scripted events waiting for the next poll.
enum RlInjectedKind {
    RL_INJ_KEY,
    RL_INJ_CHAR,
    RL_INJ_MOUSE_MOVE,
    RL_INJ_MOUSE_BUTTON,
    RL_INJ_PAD_CONNECT,
    RL_INJ_PAD_BUTTON,
    RL_INJ_PAD_AXIS,
    RL_INJ_CLOSE,
    RL_INJ_WINDOW_MOUSE_MOVE,
    RL_INJ_TOUCH_DOWN, // code: the finger's id
    RL_INJ_TOUCH_MOVE,
    RL_INJ_TOUCH_UP,
};
void rl_input_inject(RlInjectedKind kind, int code, float x, float y);

// Where the logical frame lands in an area of the given size (letterboxed,
// aspect kept).
SDL_Rect rl_window_frame_rect(int area_w, int area_h);
// SDL's software renderer truncates a float destination to whole pixels, so
// a quad at x = 10.6 would start at pixel 10: for it, rl_quad_on_pixels.
SDL_FRect rl_pixel_rect(SDL_FRect r);
// Measures the renderer's output and places the frame in it again: at the
// start, after a resize, and at every present.
void rl_window_place_frame(void);
// Window points -> logical pixels, for the mouse.
Vector2 rl_window_to_logical(float x, float y);
// A copy of the window as drawn, taken just before it is presented, for the
// read-back of a frame drawn straight into a GPU renderer's window (whose
// pixels are undefined once presented); and its release with the window.
void rl_frame_keep(void);
void rl_frame_keep_release(void);

// Texture ids -> SDL textures; nullptr for id 0 or an unknown id.
SDL_Texture *rl_texture_get(unsigned int id);
void rl_textures_release_all(void);
int rl_textures_count(void);

// Input: set up controllers, and the poll that EndDrawing runs.
void rl_input_init(void);
// Keeps the places of finger events as the window gives them; on before the
// renderer is made (its own watch rewrites them), off when the window closes.
void rl_input_watch_fingers(bool on);
void rl_input_shutdown(void);
void rl_input_poll(void);

// SDL's codes to raylib's.
int rl_key_from_scancode(int scancode);
int rl_pad_button_from_sdl(int button);
float rl_pad_axis_from_sdl(int axis, int value);

// Mixes every music stream into out (stereo float frames, added to what is
// there); runs on the mixer's thread.
void rl_music_mix(float *out, int frames);
void rl_music_stop_all(void);
extern float rl_master_volume;
extern bool rl_audio_manual;
