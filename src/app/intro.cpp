#include "app/intro.h"

#include "app/game.h"
#include "platform/input.h"
#include "raylib.h"
#include "ui/ux_assets.h"

static constexpr int _INTRO_CURTAIN_STEPS = 25;
static constexpr int _INTRO_CURTAIN_STEP_HEIGHT = 32;
static constexpr float _INTRO_STEP_TIME = 0.05f;
static constexpr float _INTRO_HOLD_TIME = 4.0f;
static constexpr const char *_INTRO_TEXT = "A game by";

static void _intro_draw(const Texture2D &logo, Vector2 text_pos, int curtain) {
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(font2, _INTRO_TEXT, text_pos, 72, 0, Color{190, 190, 190, 255});
    DrawTexturePro(logo, Rectangle{0, 0, 183, 129}, Rectangle{494, 245, 549, 387}, Vector2{0, 0}, 0,
                   WHITE);
    if (curtain > 0) {
        int height = curtain * _INTRO_CURTAIN_STEP_HEIGHT;
        DrawRectangle(0, GAME_WINDOW_HEIGHT - height, GAME_WINDOW_WIDTH, height, BLACK);
    }
    EndDrawing();
}

// The intro between its frames: the browser runs it one frame at a time.
struct _Intro {
    Texture2D logo;
    Vector2 text_pos;
    int curtain;
    float curtain_time;
    float hold_time;
};
static _Intro _intro = {};

bool intro_begin() {
    _intro = _Intro{};
    _intro.logo = LoadTexture("assets/intro_logo.png");
    if (_intro.logo.width != 183 || _intro.logo.height != 129) {
        UnloadTexture(_intro.logo);
        _intro.logo = Texture2D{};
        return false;
    }
    Vector2 size = MeasureTextEx(font2, _INTRO_TEXT, 72, 0);
    _intro.text_pos = {static_cast<float>(GAME_WINDOW_WIDTH / 2 - static_cast<int>(size.x / 2)),
                       108};
    _intro.curtain = _INTRO_CURTAIN_STEPS;
    return true;
}

bool intro_frame() {
    if (_intro.curtain > 0) {
        // Keys are not looked at while the curtain opens; at most one step
        // a frame, so a slow frame cannot skip the reveal.
        _intro.curtain_time += GetFrameTime();
        if (_intro.curtain_time >= _INTRO_STEP_TIME) {
            _intro.curtain_time = 0;
            _intro.curtain--;
        }
    }
    if (_intro.curtain == 0) {
        _intro.hold_time += GetFrameTime();
        if (_intro.hold_time >= _INTRO_HOLD_TIME) return false;
        if (input_is_anything_pressed()) {
            // The key that skipped the intro is still reported as pressed
            // until the next input poll: one more frame of the finished
            // picture takes it, so that Escape does not also ask the menu
            // to quit.
            _intro_draw(_intro.logo, _intro.text_pos, _intro.curtain);
            return false;
        }
    }
    _intro_draw(_intro.logo, _intro.text_pos, _intro.curtain);
    return true;
}

void intro_end() {
    UnloadTexture(_intro.logo);
    _intro.logo = Texture2D{};
}

void intro_play() {
    if (!intro_begin()) return;
    while (intro_frame()) {
    }
    intro_end();
}
