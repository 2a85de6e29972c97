#include "app/game.h"
#include "editor/editor.h"
#include "game_over/game_over.h"
#include "level_view/level_assets.h"
#include "level_view/level_hud.h"
#include "menu/menu.h"
#include "play/level_play.h"
#include "play/level_screen.h"

// Every screen the game is built with registers here. A state left out has
// no screen yet: entering it fails, and for the menu the game stops at the
// fatal screen.
void game_register_screens() {
    static constexpr GameScreen menu{M_enter, M_draw_init, M_leave, M_draw_end, M_update, M_draw};
    static constexpr GameScreen level{L_enter,    L_draw_init,    L_leave,
                                      L_draw_end, L_update_level, L_draw};
    static constexpr GameScreen game_over{GO_enter,    GO_draw_init, GO_leave,
                                          GO_draw_end, GO_update,    GO_draw};
    game_screen_register(GAME_STATUS_MENU, &menu);
    game_screen_register(GAME_STATUS_LEVEL, &level);
    static constexpr GameScreen editor{LE_enter,    LE_draw_init,    LE_leave,
                                       LE_draw_end, LE_update_level, LE_draw};
    game_screen_register(GAME_STATUS_EDITOR, &editor);
    game_screen_register(GAME_STATUS_GAME_OVER, &game_over);
}
