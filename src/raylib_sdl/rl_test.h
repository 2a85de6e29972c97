// The desktop backend's hooks for tests, benchmarks and tools, beside those
// every backend offers (rl_hooks.h). The game itself never calls these: they
// let a program drive the layer headless, with a fixed clock and scripted
// input that reaches the game through the same queries as real input.
#pragma once

#include "raylib.h"
#include "rl_hooks.h"

// Call before InitWindow / InitAudioDevice: use SDL's dummy (or offscreen)
// video driver and its dummy audio driver, so no display or sound card is needed.
void RLT_SetHeadless(bool headless);

// Headless with a GPU renderer: SDL's offscreen video driver and the named
// renderer ("opengl", "opengles2") drawing through EGL, so that the paths a
// player's GPU takes run without a display. NULL: the software renderer, as
// RLT_SetHeadless(true). Call before InitWindow.
void RLT_SetHeadlessRenderer(const char *driver);

// seconds > 0: every frame lasts exactly this long for GetFrameTime and
// GetTime, and EndDrawing never sleeps. 0 restores real pacing.
void RLT_SetFixedFrameTime(float seconds);

// Called at the end of every EndDrawing, after the frame is presented and
// before input is polled, with the number of frames completed so far (1 after
// the first). Tests use it to script input frame by frame inside loops they do
// not own (the intro, the fatal screen). NULL removes it.
typedef void (*RLT_FrameHook)(int frame, void *user);
void RLT_SetFrameHook(RLT_FrameHook hook, void *user);
// How many textures are loaded now (fonts' atlases included).
int RLT_CountLoadedTextures(void);
// How many sound effects and music streams are loaded now.
int RLT_CountLoadedSounds(void);
int RLT_CountLoadedMusic(void);

// Scripted input. Events are queued and take effect at the next input poll
// (the end of EndDrawing, or RLT_PollInput), exactly like real events; events
// pushed before InitWindow wait for the window's first poll.
void RLT_PushKey(int key, bool down);
void RLT_PushChar(int codepoint);
void RLT_PushMouseMove(float x, float y); // logical pixels
void RLT_PushMouseButton(int button, bool down);
void RLT_SetGamepadConnected(bool connected); // a virtual gamepad 0
void RLT_PushGamepadButton(int button, bool down);
void RLT_PushGamepadAxis(int axis, float value);
// A finger (any id) touching down, moving or lifted at a logical point.
void RLT_PushTouch(int id, bool down, float x, float y);
void RLT_PushTouchMove(int id, float x, float y);
void RLT_PushCloseRequest(void); // as if the window manager's close button was clicked
// A mouse move in window pixels, as the windowing system reports it; the
// layer maps it to logical pixels like a real one.
void RLT_PushWindowMouseMove(float x, float y);
// Events through SDL's own queue, exactly as the system delivers them: a key
// by its USB HID usage id (SDL's scancode: 4 is A, 41 Escape, 79 Right), and
// typed text in UTF-8. They take the full road through the layer's key map.
void RLT_PushSystemKey(int scancode, bool down);
void RLT_PushSystemText(const char *utf8);
// A finger on a touch screen through SDL's queue, at window pixels (SDL
// carries it as a fraction of the window); SDL's own mouse made of it is
// left to SDL, as a real touch screen's would be.
void RLT_PushSystemTouch(int id, bool down, float x, float y);
// A virtual game controller plugged into SDL itself, so that hot-plugging
// and its buttons and axes take SDL's whole road (SDL's button and axis
// numbers, see below). Plugging twice or pulling nothing does nothing.
void RLT_PlugSystemGamepad(bool plugged);
void RLT_SetSystemGamepadButton(int sdlButton, bool down);
void RLT_SetSystemGamepadAxis(int sdlAxis, int value); // -32768..32767
// raylib's button for an SDL game-controller button (0 A, 1 B, 2 X, 3 Y,
// 4 Back, 5 Guide, 6 Start, 7/8 sticks, 9/10 shoulders, 11-14 d-pad up,
// down, left, right), and raylib's axis value for an SDL axis value.
int RLT_GamepadButtonFromSDL(int sdlButton);
float RLT_GamepadAxisFromSDL(int sdlAxis, int value);
// Makes the window behave as a browser's page about full screen: going
// full screen needs the player's input (IsFullscreenGestureNeeded answers
// true), and the system may take the window out of it on its own.
void RLT_SetFullscreenGestureNeeded(bool needed);
// Takes the window out of borderless full screen as a browser's Esc does,
// without the program asking.
void RLT_LeaveFullscreen(void);
// Resizes the window as a user dragging its border would.
void RLT_SetWindowSize(int width, int height);
// Runs one input poll now, as EndDrawing does at its end.
void RLT_PollInput(void);

// Whether the last frame was drawn straight into the window (a window of
// exactly the logical size) rather than into the logical frame scaled into it.
bool RLT_IsFrameDrawnDirect(void);
// A GPU renderer's window holds nothing readable once presented. While frames
// are kept, each frame drawn straight into such a window is read back just
// before it is presented, so that the read-back below can answer for it; the
// cost is a read of the whole frame every frame. The software renderer's
// window and the logical frame stay readable without this.
void RLT_KeepFrames(bool keep);

// The last presented frame, in logical pixels (1536 x 816 for the game): an
// empty image for a frame drawn straight into a GPU window that was not kept.
// The returned image is RGBA and belongs to the caller (UnloadImage).
Image RLT_GetFrameImage(void);
Color RLT_GetFramePixel(int x, int y);
bool RLT_SaveScreenshotPNG(const char *fileName);

// Audio introspection for tests: how many sample frames of a music stream
// have been fed to the mixer so far.
unsigned long long RLT_GetMusicFramesFed(Music music);

// Audio driven by the caller: while manual, the device mixes no music and
// music advances only through RLT_MixMusic, which writes `frames` stereo float
// frames (44100 Hz) of every playing music stream into out.
void RLT_SetAudioManual(bool manual);
// Which SDL audio driver InitAudioDevice asks for (NULL: SDL's choice), to
// try the layer on a machine whose sound device is missing.
void RLT_SetAudioDriver(const char *name);
// How many sound effects are sounding right now.
int RLT_CountPlayingSounds(void);
// The mixer channel a sound last started on (-1 before), and how many times
// it has started from the top.
int RLT_GetSoundChannel(Sound sound);
unsigned RLT_GetSoundStarts(Sound sound);
void RLT_MixMusic(float *out, int frames);

// Where the logical frame sits on the screen, in screen pixels (the window's
// position plus its letterboxed frame), for checking real screenshots.
Rectangle RLT_GetFrameScreenRect(void);
// The whole window as last presented, bars included, in the renderer's output
// pixels (RGBA, the caller's to UnloadImage). Readable with the software
// renderer, which the headless tests use.
Image RLT_GetWindowImage(void);

// The SDL renderer and the SDL texture behind a texture id, for benchmarks
// that compare the layer with bare SDL calls on the same renderer.
void *RLT_GetSDLRenderer(void);
void *RLT_GetSDLTexture(Texture2D texture);
void *RLT_GetSDLFrameTarget(void); // the logical frame's render target
// SDL's name for the renderer the window got ("software", "opengl", ...);
// "" without a window.
const char *RLT_GetRendererName(void);

// The program OpenURL starts (default "xdg-open"), so tests can watch what it
// receives. NULL restores the default.
void RLT_SetURLOpener(const char *program);
// How many times OpenURL has been called since the program started, whatever
// it did with the address.
int RLT_GetOpenURLCount(void);
// What GetStoreState answers (a StoreState), so that the desktop shows what a
// browser that refuses or fails its store shows: STORE_FAILING from the next
// saved file on, as a browser learns it only from a write.
void RLT_SetStoreState(int state);
