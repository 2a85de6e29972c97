// The game in the browser. The page owns the loop: it calls _web_tick on each
// display refresh, and the updates that are due run, 60 a second whatever the
// display's rate. Under test the page runs frames itself (pv_web_step).
#include <emscripten.h>

#include "app/game.h"
#include "app/intro.h"
#include "play/level_hint.h"
#include "rl_hooks.h"

enum _WebPhase : unsigned char { _WEB_INTRO, _WEB_GAME, _WEB_OVER };

static constexpr double _WEB_UPDATE_MS = 1000.0 / 60.0;
// A refresh this close before an update's time runs it: displays tick a
// little irregularly around 60 Hz.
static constexpr double _WEB_EARLY_MS = 2.0;

static _WebPhase _web_phase = _WEB_OVER;
static double _web_due_ms = 0;
static int _web_frames = 0;
static double _web_busy_ms = 0; // time spent in frames, for the page's report
static double _web_worst_ms = 0;

static void _web_frame(void) {
    const double start = emscripten_get_now();
    if (_web_phase == _WEB_INTRO && !intro_frame()) {
        intro_end();
        _web_phase = _WEB_GAME;
    } else if (_web_phase == _WEB_GAME && !game_frame()) {
        game_shutdown();
        _web_phase = _WEB_OVER;
        emscripten_cancel_main_loop();
        EM_ASM(if (Module['onGameEnded']) Module['onGameEnded']());
    }
    const double spent = emscripten_get_now() - start;
    _web_busy_ms += spent;
    if (spent > _web_worst_ms) _web_worst_ms = spent;
    _web_frames++;
}

// A browser that calls back less often than 60 times a second (a slow
// machine, software drawing) gets several updates a call, up to a few: only
// the last is seen, but the game keeps its pace. Beyond that it slows down
// rather than leap.
static constexpr int _WEB_MAX_UPDATES_A_CALL = 4;

static void _web_tick(void) {
    const double now = emscripten_get_now();
    for (int runs = 0; runs < _WEB_MAX_UPDATES_A_CALL && now + _WEB_EARLY_MS >= _web_due_ms;
         runs++) {
        _web_due_ms += _WEB_UPDATE_MS;
        _web_frame();
    }
    // A page left in the background is not made to catch up.
    if (now - _web_due_ms > _WEB_UPDATE_MS) _web_due_ms = now + _WEB_UPDATE_MS;
}

extern "C" {

// Runs frames now until n more have been presented, and answers how many
// have been since the start: the page under test calls it with the loop
// stopped, and reads back the last frame, the only one it draws unless
// draw_all asks for every one (to time frames). A pass that
// presents nothing (the intro ending) is not a frame, as the desktop counts
// frames by what it presents.
EMSCRIPTEN_KEEPALIVE int pv_web_step(int n, int draw_all) {
    const int target = RLT_GetFrameCount() + n;
    for (int passes = 0; RLT_GetFrameCount() < target && _web_phase != _WEB_OVER &&
                         passes < 2 * n + _WEB_MAX_UPDATES_A_CALL;
         passes++) {
        RLT_SetDrawingSkipped(!draw_all && RLT_GetFrameCount() + 1 < target);
        _web_frame();
    }
    RLT_SetDrawingSkipped(false);
    return RLT_GetFrameCount();
}

// A hint's search is still out in its worker: its answer comes between
// frames, when the browser hands the worker's message over.
EMSCRIPTEN_KEEPALIVE int pv_web_searching(void) { return L_hint_busy() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE double pv_web_frame_ms(void) {
    return _web_frames > 0 ? _web_busy_ms / _web_frames : 0;
}

EMSCRIPTEN_KEEPALIVE double pv_web_worst_frame_ms(void) { return _web_worst_ms; }

// The browser took the page into or out of full screen (Esc, the browser's
// own controls, or a request of ours granted late): the setting follows at
// once, even while no frame runs.
EMSCRIPTEN_KEEPALIVE void pv_web_fullscreen_changed(void) {
    if (_web_phase != _WEB_OVER) game_follow_fullscreen();
}

EMSCRIPTEN_KEEPALIVE void pv_web_timing_reset(void) {
    _web_busy_ms = _web_worst_ms = 0;
    _web_frames = 0;
}
}

int main() {
    game_register_screens();
    if (!game_open()) {
        EM_ASM(if (Module['onGameFailed']) Module['onGameFailed']());
        return 0;
    }
    EM_ASM(document.addEventListener(
        'fullscreenchange', function() { Module['_pv_web_fullscreen_changed'](); }););
    _web_phase = intro_begin() ? _WEB_INTRO : _WEB_GAME;
    const bool under_test = EM_ASM_INT(return Module['pvTestMode'] ? 1 : 0;) != 0;
    if (!under_test) {
        _web_due_ms = emscripten_get_now();
        emscripten_set_main_loop(_web_tick, 0, false);
    }
    EM_ASM(if (Module['onGameReady']) Module['onGameReady']());
    return 0;
}
