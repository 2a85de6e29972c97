// The browser backend's own state: the WebGL canvas and the frame clock. Only
// the layer's web files include this header.
#pragma once

#include "rl_internal.h"

// Every update of the game lasts this long in the browser: the page runs one
// update per display refresh that is due, 60 a second, so that a step takes
// its ten updates whatever the display's rate.
constexpr float RL_WEB_FRAME_TIME = 1.0f / 60.0f;

struct RlWebCore {
    bool open = false;
    int logical_w = 0;
    int logical_h = 0;
    bool close_requested = false;
};
extern RlWebCore rl_web;

// The WebGL side: made with the window, dropped with it; the batch of quads
// is sent at the end of each frame.
bool rl_web_gfx_open(int width, int height);
void rl_web_gfx_close(void);
void rl_web_gfx_flush(void);

// Input: the browser's events are queued as they come and applied by the poll
// that EndDrawing runs, so a frame sees them all at once, as on the desktop.
void rl_web_input_open(void);
void rl_web_input_close(void);
void rl_input_poll(void);

// Audio: music not updated in a frame falls silent, as on the desktop.
void rl_web_audio_close(void);
