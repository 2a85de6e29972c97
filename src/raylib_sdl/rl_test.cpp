// The interface for tests, benchmarks and tools: headless drivers, a scripted
// clock, scripted input and read-back of the frame.
#include "rl_test.h"

#include "rl_sdl.h"

#include <cstdlib>
#include <cstring>

// These hints only matter if they are set before SDL starts its video and audio. Resetting them
// gives SDL its defaults back, so a later non-headless start picks the real drivers.
void RLT_SetHeadless(bool headless) {
    rl_core.headless = headless;
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // A headless window never has the focus that SDL otherwise wants
        // before it reports controller input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
}

// Goes headless first so that audio stays dummy and controller events still arrive without focus.
// After that, only the video and render drivers are overridden. With NULL, the dummy video driver
// and software renderer stay in place.
void RLT_SetHeadlessRenderer(const char *driver) {
    RLT_SetHeadless(true);
    if (driver == nullptr) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
}

// Zero and negative values both become 0, which means real pacing.
void RLT_SetFixedFrameTime(float seconds) { rl_core.fixed_frame_time = seconds > 0 ? seconds : 0; }

void RLT_SetFrameHook(RLT_FrameHook hook, void *user) {
    rl_core.frame_hook = hook;
    rl_core.frame_hook_user = user;
}

int RLT_CountLoadedTextures(void) { return rl_textures_count(); }

// The down state travels in the x argument as 1 or 0; y is unused.
void RLT_PushKey(int key, bool down) { rl_input_inject(RL_INJ_KEY, key, down ? 1 : 0, 0); }
void RLT_PushChar(int codepoint) { rl_input_inject(RL_INJ_CHAR, codepoint, 0, 0); }
void RLT_PushMouseMove(float x, float y) { rl_input_inject(RL_INJ_MOUSE_MOVE, 0, x, y); }
void RLT_PushMouseButton(int button, bool down) {
    rl_input_inject(RL_INJ_MOUSE_BUTTON, button, down ? 1 : 0, 0);
}
void RLT_SetGamepadConnected(bool connected) {
    rl_input_inject(RL_INJ_PAD_CONNECT, connected ? 1 : 0, 0, 0);
}
void RLT_PushGamepadButton(int button, bool down) {
    rl_input_inject(RL_INJ_PAD_BUTTON, button, down ? 1 : 0, 0);
}
void RLT_PushGamepadAxis(int axis, float value) {
    rl_input_inject(RL_INJ_PAD_AXIS, axis, value, 0);
}
void RLT_PushCloseRequest(void) { rl_input_inject(RL_INJ_CLOSE, 0, 0, 0); }
void RLT_PushWindowMouseMove(float x, float y) {
    rl_input_inject(RL_INJ_WINDOW_MOUSE_MOVE, 0, x, y);
}
void RLT_PollInput(void) { rl_input_poll(); }

// An up touch becomes RL_INJ_TOUCH_UP; moves go through RLT_PushTouchMove instead.
void RLT_PushTouch(int id, bool down, float x, float y) {
    rl_input_inject(down ? RL_INJ_TOUCH_DOWN : RL_INJ_TOUCH_UP, id, x, y);
}

void RLT_PushTouchMove(int id, float x, float y) { rl_input_inject(RL_INJ_TOUCH_MOVE, id, x, y); }

// The window's size in points turns pixels into SDL's fractions. Before a window exists, win_w is
// 0, so nothing is pushed and there is no division by zero. For example, x = 480 in a window 960
// points wide gives 0.5.
void RLT_PushSystemTouch(int id, bool down, float x, float y) {
    const int w = rl_core.win_w, h = rl_core.win_h;
    if (w <= 0 || h <= 0) return;
    SDL_Event e = {};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / static_cast<float>(w);
    e.tfinger.y = y / static_cast<float>(h);
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    SDL_PushEvent(&e);
    // What SDL itself adds for a real screen: its mouse, marked as a touch's.
    SDL_Event m = {};
    // SDL_TOUCH_MOUSEID marks this mouse event as made from a touch, the same way SDL marks its
    // own.
    m.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Mouse coordinates are whole numbers, so the fractional part is dropped.
    m.button.x = static_cast<int>(x);
    m.button.y = static_cast<int>(y);
    SDL_PushEvent(&m);
}

void RLT_PushSystemKey(int scancode, bool down) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The key code is derived from the scancode through the current keyboard layout, as SDL fills
    // it for a real key.
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    if (rl_core.window) e.key.windowID = SDL_GetWindowID(rl_core.window);
    SDL_PushEvent(&e);
}

void RLT_PushSystemText(const char *utf8) {
    if (utf8 == nullptr) return;
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    // SDL_strlcpy truncates to the event's fixed-size buffer and always terminates it, so longer
    // text is cut off.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    if (rl_core.window) e.text.windowID = SDL_GetWindowID(rl_core.window);
    SDL_PushEvent(&e);
}

// Holds at most one virtual controller; nullptr while none is plugged.
static SDL_Joystick *_rlt_virtual_pad;

void RLT_PlugSystemGamepad(bool plugged) {
    if (plugged && _rlt_virtual_pad == nullptr) {
        // Asks for every SDL controller axis and button and no hats. The result is a device index;
        // a negative one means attaching failed and the pad stays unplugged.
        int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) _rlt_virtual_pad = SDL_JoystickOpen(index);
    } else if (!plugged && _rlt_virtual_pad != nullptr) {
        // The instance id is read before closing, because the handle is gone afterwards. Detaching
        // needs a device index, so the devices are scanned for the one with that instance id.
        SDL_JoystickID id = SDL_JoystickInstanceID(_rlt_virtual_pad);
        SDL_JoystickClose(_rlt_virtual_pad);
        _rlt_virtual_pad = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); i++) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
}

void RLT_SetSystemGamepadButton(int sdlButton, bool down) {
    // Does nothing while no virtual pad is plugged.
    if (_rlt_virtual_pad) SDL_JoystickSetVirtualButton(_rlt_virtual_pad, sdlButton, down ? 1 : 0);
}

void RLT_SetSystemGamepadAxis(int sdlAxis, int value) {
    if (_rlt_virtual_pad) {
        // The value is narrowed to Sint16, so callers keep it within -32768..32767.
        SDL_JoystickSetVirtualAxis(_rlt_virtual_pad, sdlAxis, static_cast<Sint16>(value));
    }
}

int RLT_GamepadButtonFromSDL(int sdlButton) { return rl_pad_button_from_sdl(sdlButton); }
float RLT_GamepadAxisFromSDL(int sdlAxis, int value) {
    return rl_pad_axis_from_sdl(sdlAxis, value);
}

void RLT_SetWindowSize(int width, int height) {
    if (rl_core.window == nullptr) return;
    SDL_SetWindowSize(rl_core.window, width, height);
    // Let the renderer see the new size, as the next frame would.
    SDL_PumpEvents();
    rl_window_place_frame();
}

// Answers false without a renderer, even if the direct flag is still set.
bool RLT_IsFrameDrawnDirect(void) { return rl_core.renderer != nullptr && rl_core.direct; }

// The copy of the last directly drawn frame, at logical size in RGBA; data is null when nothing is
// kept.
static Image _rl_kept;

void RLT_KeepFrames(bool keep) {
    // Turning keeping off frees the kept copy at once, so later read-backs of a GPU window's
    // direct frame come back empty.
    rl_core.keep_frames = keep;
    if (!keep) rl_frame_keep_release();
}

// The buffer is allocated once at logical size and reused each frame. The read comes from the
// current render target, which is the window for a direct frame. If the read fails, the copy is
// released so that no partial picture is kept.
void rl_frame_keep(void) {
    if (_rl_kept.data == nullptr)
        _rl_kept = GenImageColor(rl_core.logical_w, rl_core.logical_h, BLANK);
    if (_rl_kept.data == nullptr) return;
    SDL_Rect all = {0, 0, rl_core.logical_w, rl_core.logical_h};
    if (SDL_RenderReadPixels(rl_core.renderer, &all, SDL_PIXELFORMAT_RGBA32, _rl_kept.data,
                             _rl_kept.width * 4) != 0) {
        rl_frame_keep_release();
    }
}

void rl_frame_keep_release(void) {
    UnloadImage(_rl_kept);
    // Resetting to an empty Image nulls data, so the next rl_frame_keep allocates again.
    _rl_kept = Image{};
}

// A frame drawn straight into a GPU renderer's window exists only as the copy
// kept before it was presented, if any.
static bool _rl_frame_only_kept(void) { return rl_core.direct && !rl_core.software; }

// Returns a copy so the caller can unload it without freeing the kept one. It is empty when
// nothing is kept.
static Image _rl_kept_copy(void) {
    Image image = {};
    if (_rl_kept.data == nullptr) return image;
    image = GenImageColor(_rl_kept.width, _rl_kept.height, BLANK);
    if (image.data != nullptr) {
        std::memcpy(image.data, _rl_kept.data, static_cast<size_t>(image.width) * image.height * 4);
    }
    return image;
}

// The last presented picture is in the logical frame until the next drawing
// starts, or, when it was drawn straight into the window, in the window.
static SDL_Texture *_rl_frame_source(void) { return rl_core.direct ? nullptr : rl_core.target; }

// The current target is saved and restored, so reading mid-drawing does not redirect later draws.
// A direct frame on the software renderer is read from the window (target nullptr). A failed read
// returns an empty image.
Image RLT_GetFrameImage(void) {
    Image image = {};
    if (rl_core.renderer == nullptr) return image;
    if (_rl_frame_only_kept()) return _rl_kept_copy();
    image = GenImageColor(rl_core.logical_w, rl_core.logical_h, BLANK);
    if (image.data == nullptr) return image;
    SDL_Texture *previous = SDL_GetRenderTarget(rl_core.renderer);
    SDL_SetRenderTarget(rl_core.renderer, _rl_frame_source());
    SDL_Rect all = {0, 0, rl_core.logical_w, rl_core.logical_h};
    if (SDL_RenderReadPixels(rl_core.renderer, &all, SDL_PIXELFORMAT_RGBA32, image.data,
                             image.width * 4) != 0) {
        UnloadImage(image);
        image = Image{};
    }
    SDL_SetRenderTarget(rl_core.renderer, previous);
    return image;
}

// Out-of-range coordinates or a missing renderer give transparent black. The kept image is indexed
// row by row: in a frame 1536 wide, (3, 2) is element 2 * 1536 + 3 = 3075.
Color RLT_GetFramePixel(int x, int y) {
    Color c = {0, 0, 0, 0};
    if (rl_core.renderer == nullptr || x < 0 || y < 0 || x >= rl_core.logical_w ||
        y >= rl_core.logical_h) {
        return c;
    }
    if (_rl_frame_only_kept()) {
        if (_rl_kept.data == nullptr) return c;
        return static_cast<const Color *>(_rl_kept.data)[y * _rl_kept.width + x];
    }
    SDL_Texture *previous = SDL_GetRenderTarget(rl_core.renderer);
    SDL_SetRenderTarget(rl_core.renderer, _rl_frame_source());
    SDL_Rect one = {x, y, 1, 1};
    SDL_RenderReadPixels(rl_core.renderer, &one, SDL_PIXELFORMAT_RGBA32, &c, 4);
    SDL_SetRenderTarget(rl_core.renderer, previous);
    return c;
}

// The image is unloaded whether or not the export succeeded.
bool RLT_SaveScreenshotPNG(const char *fileName) {
    Image image = RLT_GetFrameImage();
    bool ok = ExportImage(image, fileName);
    UnloadImage(image);
    return ok;
}

// Screen pixels are window points: the frame's rectangle in output pixels is
// brought back to points.
Rectangle RLT_GetFrameScreenRect(void) {
    // Returns a zero rectangle when there is no window, and also when out_w or out_h is not
    // positive, which keeps the divisions below safe.
    if (rl_core.window == nullptr) return Rectangle{0, 0, 0, 0};
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(rl_core.window, &wx, &wy);
    if (rl_core.out_w <= 0 || rl_core.out_h <= 0) return Rectangle{0, 0, 0, 0};
    // Output pixels are converted back to points. A window 1280 points wide drawing into 2560
    // pixels gives sx = 0.5, so a frame starting 100 pixels in lands 50 points right of the
    // window's x.
    float sx = static_cast<float>(rl_core.win_w) / static_cast<float>(rl_core.out_w);
    float sy = static_cast<float>(rl_core.win_h) / static_cast<float>(rl_core.out_h);
    const SDL_Rect &f = rl_core.frame;
    return Rectangle{static_cast<float>(wx) + f.x * sx, static_cast<float>(wy) + f.y * sy, f.w * sx,
                     f.h * sy};
}

// Reads the default target, the window itself, at full output size with bars included, then
// restores whatever target was current.
Image RLT_GetWindowImage(void) {
    Image image = {};
    if (rl_core.renderer == nullptr || rl_core.out_w <= 0 || rl_core.out_h <= 0) return image;
    image = GenImageColor(rl_core.out_w, rl_core.out_h, BLANK);
    if (image.data == nullptr) return image;
    SDL_Texture *previous = SDL_GetRenderTarget(rl_core.renderer);
    SDL_SetRenderTarget(rl_core.renderer, nullptr);
    if (SDL_RenderReadPixels(rl_core.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data,
                             image.width * 4) != 0) {
        UnloadImage(image);
        image = Image{};
    }
    SDL_SetRenderTarget(rl_core.renderer, previous);
    return image;
}

void *RLT_GetSDLRenderer(void) { return rl_core.renderer; }
void *RLT_GetSDLTexture(Texture2D texture) { return rl_texture_get(texture.id); }
void *RLT_GetSDLFrameTarget(void) { return rl_core.target; }

// Returns "" when there is no renderer or SDL cannot describe it; otherwise it returns SDL's own
// name string.
const char *RLT_GetRendererName(void) {
    SDL_RendererInfo info;
    if (rl_core.renderer == nullptr || SDL_GetRendererInfo(rl_core.renderer, &info) != 0) return "";
    return info.name;
}
