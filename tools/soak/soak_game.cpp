// One game process: the program's own main loop with the random player in its
// frames, and the recorded-moves player it leans on to win levels.
#include <ctime>

#include "app/game.h"
#include "rl_test.h"
#include "soak_player.h"

// The frame time the recorded moves were made at.
static constexpr float SOAK_FRAME_SECONDS = 1.0f / 60.0f;
// Where the mouse rests at start: over no button.
static constexpr Vector2 SOAK_MOUSE_REST = {1530, 400};

const char *soak_screen_name(int screen) {
    static constexpr const char *NAMES[SOAK_SCREEN_COUNT] = {
        "intro",
        "title",
        "help",
        "about",
        "pack list",
        "edit pack list",
        "level list",
        "level",
        "level complete",
        "editor tiles",
        "editor objects",
        "editor levels",
        "game over",
        "quit question",
        "level quit question",
        "editor quit question",
        "text entry popup",
        "message popup",
        "no screen",
    };
    return screen >= 0 && screen < SOAK_SCREEN_COUNT ? NAMES[screen] : "?";
}

double soak_now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::uint64_t soak_mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

static void soak_hook(int frame, void *user) { static_cast<SoakPlayer *>(user)->on_frame(frame); }

int soak_play_game(const SoakGamePlan &plan, SoakStats *stats) {
    RLT_SetHeadless(true);
    RLT_SetFixedFrameTime(SOAK_FRAME_SECONDS);
    // A click on the about page's links must not start a browser.
    RLT_SetURLOpener("true");
    RLT_SetGamepadConnected(true);
    RLT_PushMouseMove(SOAK_MOUSE_REST.x, SOAK_MOUSE_REST.y);
    RLT_SetDrawingSkipped(plan.draw_every != 1);
    stats->games++;
    SoakPlayer player(plan, stats);
    player.prepare_data();
    RLT_SetFrameHook(soak_hook, &player);
    const int status = game_main();
    RLT_SetFrameHook(nullptr, nullptr);
    return status;
}
