#include "app/game.h"

#include "app/config.h"
#include "app/intro.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "raylib.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"

uint8_t game_status = GAME_STATUS_NONE;
uint8_t game_status_new = GAME_STATUS_MENU;
uint8_t game_status_prev = GAME_STATUS_NONE;
bool game_status_force_reload = false;
bool close_game = false;
// Per thread: a solver search plays frames of its own beside the game.
thread_local float delta = 0;

static GameScreen _game_screens[GAME_STATUS_COUNT] = {};
static Config _game_config = {false, true, true};
// The configuration file must be written at the end of this frame.
static bool _game_config_dirty = false;
// The player has been told that saving fails; told again if it fails anew.
static bool _game_store_failure_told = false;
// Whether the window was full screen when last looked at: the setting follows
// the window, whoever changed it (the toggle key, a browser's Esc).
static bool _game_fullscreen_seen = false;
// Full screen is offered at start and the player has not answered yet: the
// setting stays as it was saved meanwhile.
static bool _game_fullscreen_offered = false;

// The track each screen starts once it is up.
static constexpr uint8_t _game_music[GAME_STATUS_COUNT] = {
    MUSIC_NONE, MUSIC_MENU_INTRO, MUSIC_LEVEL_INTRO, MUSIC_MENU_INTRO, MUSIC_MENU_INTRO,
};

void game_screen_register(uint8_t status, const GameScreen *screen) {
    if (status == GAME_STATUS_NONE || status >= GAME_STATUS_COUNT) return;
    _game_screens[status] = screen != nullptr ? *screen : GameScreen{};
}

static const GameScreen *_game_screen(uint8_t status) {
    if (status == GAME_STATUS_NONE || status >= GAME_STATUS_COUNT) return nullptr;
    return &_game_screens[status];
}

// In the browser the page owns the loop, and no key arrives while a loop of
// ours spins: the message is drawn once and stays up.
#ifdef __EMSCRIPTEN__
static constexpr bool _GAME_PAGE_OWNS_LOOP = true;
#else
static constexpr bool _GAME_PAGE_OWNS_LOOP = false;
#endif

void hcf() {
    // Without a window (no display to open it on) no key can ever arrive:
    // end at once instead of spinning unseen.
    while (IsWindowReady() && !WindowShouldClose()) {
        if (input_is_anything_pressed()) return;
        BeginDrawing();
        ClearBackground(Color{190, 190, 190, 255});
        DrawText("Error while loading assets; cannot continue.\nDid you modify or remove the "
                 "/assets folder?\n\nPress any key to close",
                 50, 50, 30, BLACK);
        EndDrawing();
        if (_GAME_PAGE_OWNS_LOOP) return;
    }
}

void game_reset_state() {
    game_status = GAME_STATUS_NONE;
    game_status_new = GAME_STATUS_MENU;
    game_status_prev = GAME_STATUS_NONE;
    game_status_force_reload = false;
    close_game = false;
    delta = 0;
    _game_config = Config{false, true, true};
    _game_config_dirty = false;
    _game_store_failure_told = false;
    _game_fullscreen_seen = false;
    _game_fullscreen_offered = false;
    input_reset_gamepad_axis();
}

static void _game_shutdown_modules() {
    UX_popup_quit();
    UX_quit();
    audio_quit();
    CloseWindow();
}

static bool _game_is_fullscreen() { return IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE); }

// The setting takes the window's state, saved at once if that changes it.
static void _game_keep_fullscreen(bool now) {
    if (_game_config.fullscreen == now) return;
    _game_config.fullscreen = now;
    config_save(_game_config);
}

void game_follow_fullscreen() {
    const bool now = _game_is_fullscreen();
    if (now == _game_fullscreen_seen) return;
    _game_fullscreen_seen = now;
    _game_fullscreen_offered = false;
    _game_keep_fullscreen(now);
}

static void _game_fullscreen_answered(uint8_t button_id, bool, const char *) {
    if (!_game_fullscreen_offered) return;
    _game_fullscreen_offered = false;
    if (button_id == BUTTON_ID_POPUP_FIRST) {
        // The answer's own press lets a browser grant it; a refusal leaves
        // the window as it is, and the setting with it.
        if (!_game_is_fullscreen()) ToggleBorderlessWindowed();
    } else if (_game_config.fullscreen != _game_is_fullscreen()) {
        _game_config.fullscreen = _game_is_fullscreen();
        _game_config_dirty = true;
    }
}

// Where going full screen needs the player's input, a request at start would
// only be refused: the player is asked instead, and the answer is the input.
static void _game_start_fullscreen() {
    if (_game_config.fullscreen && !_game_is_fullscreen()) {
        if (IsFullscreenGestureNeeded()) {
            _game_fullscreen_offered = true;
        } else {
            ToggleBorderlessWindowed();
        }
    }
    _game_fullscreen_seen = _game_is_fullscreen();
    if (!_game_fullscreen_offered) _game_keep_fullscreen(_game_fullscreen_seen);
}

bool game_open() {
    // The pictures and fonts decode while the window opens. The sounds wait
    // for the window: SDL reads its settings while it decodes them, and opening
    // the window writes those settings, which no lock guards.
    UX_begin_loading();
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "Plumvault");
    audio_begin_loading();
    game_reset_state();
    // Written back at once, so a missing or hand-edited file takes the normal form.
    _game_config = config_load();
    config_save(_game_config);
    _game_start_fullscreen();
    SetTargetFPS(60);
    const bool interface_loaded = UX_init();
    // A failed interface leaves no audio open behind the fatal screen.
    if (!interface_loaded) audio_drop_loading();
    if (!interface_loaded || !audio_init()) {
        hcf();
        // Textures are released while the window that owns them still exists.
        _game_shutdown_modules();
        return false;
    }
    // A player who switched music or effects off keeps them off.
    audio_set_mode(_game_config.music, _game_config.fx);
    UX_popup_init();
    if (_game_fullscreen_offered)
        UX_popup_show("You last played full screen.\nPlay full screen again?", 2, "Yes", "No",
                      false, nullptr, _game_fullscreen_answered);
    return true;
}

bool game_start() {
    if (!game_open()) return false;
    intro_play();
    return true;
}

// How far a screen got when it was started.
enum _GameEnterResult : uint8_t {
    _GAME_ENTER_OK,
    _GAME_ENTER_FAILED,
    _GAME_DRAW_INIT_FAILED,
};

static _GameEnterResult _game_enter(const GameScreen *screen) {
    if (screen == nullptr || screen->enter == nullptr || !screen->enter())
        return _GAME_ENTER_FAILED;
    if (screen->draw_init == nullptr || screen->draw_init()) return _GAME_ENTER_OK;
    // The screen is abandoned, never left: release what its enter set up.
    if (screen->leave != nullptr) screen->leave();
    return _GAME_DRAW_INIT_FAILED;
}

// What the player reads when a screen other than the menu cannot start: its
// data (enter) or its pictures (draw_init).
struct _GameEnterMessages {
    const char *enter_failed;
    const char *draw_init_failed;
};

static constexpr _GameEnterMessages _game_enter_messages[GAME_STATUS_COUNT] = {
    {"Unexpected error", "Unexpected error"},
    {"Unexpected error", "Unexpected error"},
    {"Error while loading level data",
     "Error while loading level assets.\nDid you modify the /assets folder?"},
    {"Error while loading level editor",
     "Error while loading level editor\nassets. Did you modify the /assets\nfolder?"},
    {"Unexpected error", "Error while loading endgame\nassets.Did you modify the /assets\nfolder?"},
};

// Leaves the active screen and starts the requested one. False when the menu
// itself cannot start: the game cannot go on.
static bool _game_change_screen() {
    game_status_force_reload = false;
    game_status_prev = game_status;
    if (const GameScreen *old = _game_screen(game_status)) {
        if (old->leave != nullptr) old->leave();
        if (old->draw_end != nullptr) old->draw_end();
    }
    uint8_t target = game_status_new;
    _GameEnterResult result = _game_enter(_game_screen(target));
    if (result == _GAME_ENTER_OK) {
        audio_music_play(_game_music[target]);
        game_status = target;
        return true;
    }
    if (target == GAME_STATUS_MENU) {
        hcf();
        return false;
    }
    // One frame with no screen, then the menu, which shows the popup.
    game_status = GAME_STATUS_NONE;
    game_status_new = GAME_STATUS_MENU;
    if (target < GAME_STATUS_COUNT) {
        const _GameEnterMessages &messages = _game_enter_messages[target];
        const char *message =
            result == _GAME_ENTER_FAILED ? messages.enter_failed : messages.draw_init_failed;
        UX_popup_show(message, 1, "Ok", "", false, nullptr, nullptr);
    }
    return true;
}

// A touch screen held upright would squeeze the frame into a strip: the
// screen waits, untouched, under a notice until the device is turned.
static bool _game_held_upright() {
    return input_touch_seen && GetRenderHeight() > GetRenderWidth();
}

static void _game_draw_turn_notice() {
    const Rectangle whole{0, 0, static_cast<float>(UX_turn_device_texture.width),
                          static_cast<float>(UX_turn_device_texture.height)};
    BeginDrawing();
    DrawTexturePro(UX_turn_device_texture, whole,
                   Rectangle{0, 0, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT}, Vector2{0, 0}, 0, WHITE);
    EndDrawing();
}

// Answers whether a screen ran this frame.
static bool _game_run_screen() {
    const GameScreen *screen = _game_screen(game_status);
    if (screen == nullptr) return false;
    if (_game_held_upright()) {
        _game_draw_turn_notice();
        return true;
    }
    if (screen->update != nullptr) screen->update();
    if (screen->draw != nullptr) screen->draw();
    return true;
}

static void _game_update_settings() {
    if (audio_update_controls()) {
        _game_config.music = audio_has_music;
        _game_config.fx = audio_has_fx;
        UX_audio_enable_display();
        _game_config_dirty = true;
    }
    // The key asks the window to change; the setting changes once the window
    // has (at once on the desktop, when the browser grants it on a page).
    if (input_is_fullscreen_toggle_pressed()) ToggleBorderlessWindowed();
    game_follow_fullscreen();
    if (_game_config_dirty) {
        _game_config_dirty = false;
        config_save(_game_config);
    }
}

// A browser whose store keeps refusing writes would lose the progress
// without a word: every screen shows the popup, so it says so wherever the
// player is, once another popup is out of the way.
static void _game_watch_store() {
    const bool failing = GetStoreState() == STORE_FAILING;
    if (!failing) {
        _game_store_failure_told = false;
    } else if (!_game_store_failure_told && !_UX_popup_enabled) {
        UX_popup_show(
            "Saving failed: this browser\nkeeps refusing its store.\nProgress may be lost.", 1,
            "Ok", "", false, nullptr, nullptr);
        _game_store_failure_told = true;
    }
}

bool game_frame() {
    delta = GetFrameTime();
    if (close_game) return false;
    if (game_status_new != game_status || game_status_force_reload) {
        if (!_game_change_screen()) return false;
    }
    // Input is polled when a frame is presented. A frame with no screen
    // presents nothing, so it would see the last frame's presses a second
    // time: one press of the audio action would step the mode twice and a
    // stick push would lose its edge.
    input_update_device();
    bool presented = _game_run_screen();
    if (presented) input_update_gamepad_axis();
    audio_update_music();
    if (presented) _game_update_settings();
    if (presented) _game_watch_store();
    return true;
}

void game_shutdown() { _game_shutdown_modules(); }

void game_leave_screen() {
    if (const GameScreen *screen = _game_screen(game_status)) {
        if (screen->leave != nullptr) screen->leave();
        if (screen->draw_end != nullptr) screen->draw_end();
    }
    game_status = GAME_STATUS_NONE;
}

int game_main() {
    game_register_screens();
    if (!game_start()) return 0;
    while (game_frame()) {
    }
    game_shutdown();
    return 0;
}
