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

void intro_play() {
    Texture2D logo = LoadTexture("assets/intro_logo.png");
    if (logo.width != 183 || logo.height != 129) {
        UnloadTexture(logo);
        return;
    }
    Vector2 size = MeasureTextEx(font2, _INTRO_TEXT, 72, 0);
    Vector2 text_pos = {static_cast<float>(GAME_WINDOW_WIDTH / 2 - static_cast<int>(size.x / 2)),
                        108};

    int curtain = _INTRO_CURTAIN_STEPS;
    float curtain_time = 0;
    float hold_time = 0;
    for (;;) {
        if (curtain > 0) {
            // Keys are not looked at while the curtain opens; at most one step
            // a frame, so a slow frame cannot skip the reveal.
            curtain_time += GetFrameTime();
            if (curtain_time >= _INTRO_STEP_TIME) {
                curtain_time = 0;
                curtain--;
            }
        }
        if (curtain == 0) {
            hold_time += GetFrameTime();
            if (hold_time >= _INTRO_HOLD_TIME) break;
            if (input_is_anything_pressed()) {
                // The key that skipped the intro is still reported as pressed
                // until the next input poll: one more frame of the finished
                // picture takes it, so that Escape does not also ask the menu
                // to quit.
                _intro_draw(logo, text_pos, curtain);
                break;
            }
        }
        _intro_draw(logo, text_pos, curtain);
    }
    UnloadTexture(logo);
}
