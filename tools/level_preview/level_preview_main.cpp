// plumvault-level: runs the real game, frame loop and level screen, entered
// straight into a level of data/levels.lvp instead of through the menu.
//
//   plumvault-level [LEVEL] [--draft]
//
// LEVEL is a 0-based index (0 when left out). Run it where assets/ and data/
// are, as the game. Leaving the level for the menu ends the program.
// --draft plays a pack rebuilt since this program was built: it trusts the
// pack's own seal instead of the one built in, so a designer can play a level
// they have just changed without rebuilding the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game.h"
#include "data/levelpack.h"
#include "data/savegame.h"

// Stands in for the menu: arriving there ends the run.
static bool _preview_menu_enter() {
    close_game = true;
    return true;
}
static void _preview_menu_draw() {}
static const GameScreen _preview_menu = {_preview_menu_enter, nullptr, nullptr, nullptr, nullptr,
                                         _preview_menu_draw};

int main(int argc, char **argv) {
    long index = 0;
    bool draft = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--draft") == 0)
            draft = true;
        else
            index = std::strtol(argv[i], nullptr, 10);
    }
    game_register_screens();
    game_screen_register(GAME_STATUS_MENU, &_preview_menu);
    LP_trace = false;
    if (draft) LP_trust_levelpack_file("levels.lvp");
    if (!LP_init_levelpack("levels.lvp")) {
        std::fprintf(stderr, "plumvault-level: data/levels.lvp is missing or not accepted\n");
        return 1;
    }
    bool loaded = false;
    SV_load(lp, &loaded);
    if (index < 0 || index >= lp->level_count) {
        std::fprintf(stderr, "plumvault-level: the pack holds levels 0 to %d\n",
                     lp->level_count - 1);
        LP_end_levelpack();
        return 2;
    }
    lp->current_level = static_cast<std::uint8_t>(index);
    if (!game_start()) {
        LP_end_levelpack();
        return 1;
    }
    game_status_new = GAME_STATUS_LEVEL;
    while (game_frame()) {
    }
    game_shutdown();
    LP_end_levelpack();
    return 0;
}
