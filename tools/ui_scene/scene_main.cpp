// plumvault-ui-scene: the interface toolkit on one screen, in a real window:
// every button type in every status, a paged list, the row kinds, the popup
// with its text field and two buttons, and the sound indicator.
//
//   plumvault-ui-scene [--shot FILE.png]
//
// Run it where assets/ is. The popup takes the input as in the game; once it
// is answered the buttons follow the mouse and the keys, and P opens it
// again. With --shot the tenth frame is written to FILE.png and the program
// ends. The window's close button ends it.
#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "platform/audio.h"
#include "raylib.h"
#include "rl_test.h"
#include "scene_tree.h"
#include "ui/ux_assets.h"
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"

static constexpr int SCENE_WIDTH = GAME_WINDOW_WIDTH;
static constexpr int SCENE_HEIGHT = GAME_WINDOW_HEIGHT;
static constexpr int SCENE_SHOT_FRAME = 10;
static constexpr Color SCENE_BACKGROUND = {38, 30, 52, 255};
static constexpr float SCENE_CAPTION_SIZE = 25.0f;

static ButtonGroup *_scene_root = nullptr;

static void _scene_activated(ButtonGroup *group, std::size_t index) {
    std::printf("activated: group kind %d, button %zu (id %d)\n", group->kind, index,
                group->buttons[index].id);
    std::fflush(stdout);
}

static void _scene_popup_closed(std::uint8_t id, bool has_input, const char *input) {
    std::printf("popup answered %d, input %s\n", id, has_input ? input : "(none)");
    std::fflush(stdout);
}

static void _scene_open_popup() {
    UX_popup_show("Name the level:\nletters, digits, spaces and ! # ( ) , - . _", 2, "Save",
                  "Cancel", true, "Vault of plums", _scene_popup_closed);
}

static void _scene_caption(const char *text, float x, float y) {
    DrawTextEx(font2, text, Vector2{x, y}, SCENE_CAPTION_SIZE, 0, INTERFACE_GREEN);
}

static void _scene_draw() {
    BeginDrawing();
    ClearBackground(SCENE_BACKGROUND);
    _scene_caption("large, icon and micro buttons", 10, 8);
    _scene_caption("small", 1290, 75);
    _scene_caption("hidden (4 buttons):", 25, 670);
    _scene_caption("paged list, rows 4-5 of 10", 290, 785);
    _scene_caption("levelpack rows", 620, 785);
    _scene_caption("editor rows", 950, 785);
    UX_draw_button_group(_scene_root, SCENE_SELECTED_LEVEL);
    UX_popup_draw();
    // Held on for the whole run, so that it can be looked at.
    UX_audio_enable_display();
    UX_audio_draw();
    EndDrawing();
}

int main(int argc, char **argv) {
    const char *shot = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
        shot = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: plumvault-ui-scene [--shot FILE.png]\n");
        return 2;
    }
    // The shot is read back from a window that may be a GPU's.
    if (shot != nullptr) RLT_KeepFrames(true);
    InitWindow(SCENE_WIDTH, SCENE_HEIGHT, "Plumvault interface scene");
    SetTargetFPS(60);
    if (!UX_init()) {
        std::fprintf(stderr, "plumvault-ui-scene: the interface pictures in assets/ do not load\n");
        CloseWindow();
        return 1;
    }
    UX_popup_init();
    audio_has_music = true;
    audio_has_fx = false;
    UX_button_groups_start(&_scene_root, scene_children_count(), scene_buttons_count(),
                           scene_build);
    _scene_open_popup();
    int frame = 0;
    while (!WindowShouldClose()) {
        delta = GetFrameTime();
        UX_check_mouse_position();
        if (!UX_popup_update()) {
            if (IsKeyPressed(KEY_P)) _scene_open_popup();
            UX_check_buttons(_scene_root, _scene_activated);
        }
        _scene_draw();
        if (shot != nullptr && ++frame == SCENE_SHOT_FRAME) {
            if (!RLT_SaveScreenshotPNG(shot)) std::fprintf(stderr, "cannot write %s\n", shot);
            break;
        }
    }
    UX_button_groups_free(_scene_root);
    UX_popup_quit();
    UX_quit();
    CloseWindow();
    return 0;
}
