// The play field read back from frames of the running level screen, and the
// level start that fails on a level picture.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "level_screen_fixture.h"
#include "level_view/level_assets.h"
#include "level_view/level_scene.h"
#include "play/level_buttons.h"
#include "play/level_play.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_popup.h"

namespace lvfx {
namespace {

constexpr const char *SPRITES = "assets/sprites.png";

Vector2 cell(int row, int col) { return {col * 48.0f + 48.0f, row * 48.0f + 48.0f}; }

class Scene : public LevelScreen {};

// Two steps left push the barrel onto the plate, and the plate gate that
// fills column 10 opens.
TEST_F(Scene, AGatePlaysItsOpeningSequenceOverTheMasterAnimation) {
    std::vector<std::pair<int, const char *>> gate;
    for (int row = 1; row <= 13; row++)
        gate.emplace_back(row, "#.........P........#");
    load_pack({room(gate, "player 13 6\nbarrel 13 5\nplate 13 3 floor\nexit 13 14\n")});
    enter_level(0);
    ASSERT_EQ(l->grid[1][10], CELL_FLOOR_PLATE_FULL);
    {
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(2, 3), cell(1, 10))); // closed gate
    }
    RLT_PushKey(KEY_LEFT, true);
    int frames_run = 0;
    while (!_L_draw_master_animation_active_type(MASTER_ANIMATION_SWITCH_PLATE)) {
        ASSERT_LT(frames_run++, 120) << "the plate never changed";
        frame();
        // Let go once the second step is under way.
        if (l->solids[0].state == SOLID_STATE_MOVING && l->solids[0].target_x == cell(13, 4).x)
            RLT_PushKey(KEY_LEFT, false);
    }
    ASSERT_EQ(l->grid[1][10], CELL_BACK_PLATE_EMPTY);
    std::set<int> shown;
    for (int n = 0; L_draw_master_animation_active_any(); n++) {
        ASSERT_LT(n, 30) << "the animation never ends";
        // The frame was drawn with the animation as it stands after the frame.
        const int from_start = L_play.master_animation.frames - L_play.master_animation.frames_left;
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(from_start, 17), cell(1, 10))) << "frame " << n;
        shown.insert(from_start);
        frame();
    }
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3}));
    Shot shot;
    EXPECT_TRUE(shot.shows(SPRITES, sprite(2, 16), cell(1, 10))); // open gate
}

TEST_F(Scene, PlatesDrawTheirMountsInsideTheGridOnly) {
    load_pack({room({{0, "############.#######"}, {14, "#####.##############"}},
                    "player 13 1\nplate 14 5 floor\nplate 13 8 floor\nplate 0 12 ceiling\n"
                    "exit none\n")});
    enter_level(0);
    frame();
    Shot shot;
    // A floor plate on row 14 draws no mount in the margin below the grid.
    EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 18), cell(14, 5)));
    EXPECT_TRUE(shot.shows_background({cell(14, 5).x, 768.0f, 48.0f, 48.0f}));
    // One on row 13 stands on its mount in row 14.
    EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 18), cell(13, 8)));
    EXPECT_TRUE(shot.shows(SPRITES, sprite(2, 18), cell(14, 8)));
    // A ceiling plate on row 0 hangs upside down from its mount in the margin above.
    EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 18), cell(0, 12), true));
    EXPECT_TRUE(shot.shows(SPRITES, sprite(2, 18), {cell(0, 12).x, 0.0f}, true));
}

TEST_F(Scene, ThePlayerIsMirroredWhenFacingLeftAndFlippedUnderUpwardGravity) {
    load_pack({room({}, "player 13 5\nswitch 13 3 floor\nexit none\n")});
    enter_level(0);
    RLT_PushKey(KEY_LEFT, true);
    for (int n = 0;
         L_position_col(l->solids[0].position) != 3 || l->solids[0].state != SOLID_STATE_IDLE;
         n++) {
        ASSERT_LT(n, 120);
        frame();
        if (l->solids[0].state == SOLID_STATE_MOVING && l->solids[0].target_x == cell(13, 3).x)
            RLT_PushKey(KEY_LEFT, false);
    }
    frame();
    {
        Shot shot;
        const Rectangle player = sprite(L_anim_player_current_frame, 0);
        EXPECT_TRUE(shot.shows(SPRITES, player, cell(13, 3), false, true));
        EXPECT_FALSE(shot.shows(SPRITES, player, cell(13, 3)));
    }
    RLT_PushKey(KEY_A, true);
    frame();
    RLT_PushKey(KEY_A, false);
    for (int n = 0; L_position_row(l->solids[0].position) != 1 || solid_something_no_idle(); n++) {
        ASSERT_LT(n, 240);
        frame();
    }
    EXPECT_EQ(L_position_row(l->solids[0].position), 1);
    Shot shot;
    // Hanging from the ceiling, still facing left: mirrored and upside down.
    EXPECT_TRUE(
        shot.shows(SPRITES, sprite(L_anim_player_current_frame, 0), cell(1, 3), true, true));
    // The lit ceiling of the floor switch: gravity is up, using it turns it down.
    EXPECT_TRUE(shot.shows(SPRITES, sprite(1 + L_anim_gswitch_on_current_frame, 4), cell(13, 3)));
}

TEST_F(Scene, AMissingOrWronglySizedLevelPictureFailsTheStartWithNothingLoaded) {
    struct Case {
        const char *what;
        int width, height; // 0: the file is missing
    };
    const Case cases[] = {{"missing", 0, 0}, {"too wide", 33, 8}};
    load_shipped_pack();
    // The interface pictures and the fonts, loaded for the whole run.
    const int loaded_outside = RLT_CountLoadedTextures();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("assets/led.png");
        if (c.width > 0) {
            Image image = GenImageColor(c.width, c.height, RED);
            ExportImage(image, "assets/led.png");
            UnloadImage(image);
        }
        lp->current_level = 0;
        game_status_new = GAME_STATUS_LEVEL;
        frame();
        EXPECT_EQ(game_status, GAME_STATUS_NONE);
        EXPECT_EQ(game_status_new, GAME_STATUS_MENU);
        for (const Texture2D *t : {&L_spr_texture, &L_background_texture, &L_digits_texture,
                                   &L_grav_texture, &L_led_texture, &L_end_level_splash_texture})
            EXPECT_EQ(t->id, 0u);
        // Unloaded in the layer, not only forgotten by the screen.
        EXPECT_EQ(RLT_CountLoadedTextures(), loaded_outside);
        EXPECT_EQ(L_background, nullptr);
        EXPECT_EQ(L_frame_keycard, nullptr);
        EXPECT_EQ(L_level_name_display, nullptr);
        EXPECT_EQ(l, nullptr);
        EXPECT_EQ(L_button_group, nullptr);
        ASSERT_TRUE(_UX_popup_enabled);
        EXPECT_STREQ(_UX_popup_buffer,
                     "Error while loading level assets.\nDid you modify the /assets folder?");
        const int menu_before = menu_frames;
        frame();
        EXPECT_EQ(game_status, GAME_STATUS_MENU);
        EXPECT_EQ(menu_frames, menu_before + 1);
        EXPECT_TRUE(_UX_popup_enabled); // shown over the menu until answered
        RLT_PushKey(KEY_ESCAPE, true);
        frames(2);
        RLT_PushKey(KEY_ESCAPE, false);
        frame();
        EXPECT_FALSE(_UX_popup_enabled);
    }
    // With the picture back the level starts.
    pvtest::copy_shipped_assets();
    enter_level(0);
    EXPECT_NE(L_led_texture.id, 0u);
}

} // namespace
} // namespace lvfx
