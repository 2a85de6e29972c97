// The level screen's frame: the order of its layers.
#include "app/game.h"
#include "data/level.h"
#include "level_view/level_assets.h"
#include "level_view/level_hint_draw.h"
#include "level_view/level_hud.h"
#include "level_view/level_scene.h"
#include "play/level_play.h"
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"

static constexpr Rectangle WINDOW_RECT{0.0f, 0.0f, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT};

void L_draw(void) {
    if (l == nullptr) return;
    // No clear: the background covers the whole window.
    BeginDrawing();
    DrawTexturePro(L_background_texture, *L_background, WINDOW_RECT, Vector2{0.0f, 0.0f}, 0.0f,
                   WHITE);
    _L_draw_hud();
    // The splash covers the grid; the scene is not drawn under it.
    if (L_play.goal_reached) {
        _L_draw_goal_reached();
    } else {
        _L_draw_regular();
        _L_draw_hint();
    }
    UX_popup_draw();
    UX_audio_draw();
    EndDrawing();
}
