// The assets the game ships with, copied into a temp dir: every picture the
// shell and the interface check has the size they demand, and the whole
// start-up (interface, audio, intro) succeeds on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/game.h"
#include "platform/audio.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"

namespace {

struct Size {
    int width = 0, height = 0;
};

// Width and height from a PNG's header (IHDR), read without the layer.
Size png_size(const std::string &path) {
    std::string bytes = pvtest::read_file(path);
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; i++)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(v);
    };
    return {be32(16), be32(20)};
}

struct Shipped {
    const char *path;
    const Texture2D *texture; // null: checked by the intro, not kept loaded
    int width, height;        // the size the code demands
};

const Shipped kPictures[] = {
    {"assets/popup.png", &UX_popup_texture, 335, 135},
    {"assets/popup2.png", &UX_popup_2_texture, 335, 135},
    {"assets/btn_lg.png", &UX_btn_lg_texture, 288, 24},
    {"assets/btn_sm.png", &UX_btn_sm_texture, 140, 17},
    {"assets/btn_icon.png", &UX_btn_ico_texture, 96, 24},
    {"assets/btn_micro.png", &UX_btn_micro_texture, 64, 16},
    {"assets/icons.png", &UX_icons_texture, 384, 16},
    {"assets/icons_micro.png", &UX_icons_micro_texture, 150, 10},
    {"assets/tab_lvl_editor.png", &UX_level_tab_texture, 103, 40},
    {"assets/level_tab_selector.png", &UX_level_tab_selector_texture, 103, 40},
    {"assets/levelpack_tab_selector.png", &UX_levelpack_tab_selector_texture, 103, 40},
    {"assets/sound.png", &UX_sound_texture, 64, 16},
    {"assets/marks.png", &UX_marks_texture, 144, 16},
    {"assets/message_plate.png", &UX_message_plate_texture, 160, 18},
    {"assets/turn_device.png", &UX_turn_device_texture, 512, 272},
    {"assets/intro_logo.png", nullptr, 183, 129},
};

class ShippedAssets : public testing::Test {
  protected:
    void SetUp() override {
        pvtest::copy_shipped_assets();
        RLT_SetFixedFrameTime(0.25f);
    }
    void TearDown() override {
        RLT_SetFrameHook(nullptr, nullptr);
        for (int s = 0; s < GAME_STATUS_COUNT; s++)
            game_screen_register(s, nullptr);
        if (IsWindowReady()) game_shutdown();
        RLT_SetFixedFrameTime(0);
    }
    pvtest::TempDir dir;
};

TEST_F(ShippedAssets, InterfaceAndAudioLoadWithTheSizesTheCodeDemands) {
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "test");
    ASSERT_TRUE(UX_init());
    for (const Shipped &p : kPictures) {
        SCOPED_TRACE(p.path);
        Size file = png_size(p.path);
        EXPECT_EQ(file.width, p.width);
        EXPECT_EQ(file.height, p.height);
        if (p.texture == nullptr) continue;
        EXPECT_EQ(p.texture->width, file.width);
        EXPECT_EQ(p.texture->height, file.height);
    }
    for (const Font *font : {&font1, &font2}) {
        EXPECT_EQ(font->glyphCount, 95);
        EXPECT_NE(font->texture.id, 0u);
        EXPECT_GT(MeasureTextEx(*font, "A game by", 72, 0).x, 100);
    }

    ASSERT_TRUE(audio_init());
    for (int i = 0; i < FX_COUNT; i++)
        EXPECT_TRUE(IsSoundValid(FX[i])) << "effect " << i;
    for (int i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++) {
        EXPECT_TRUE(IsMusicValid(music[i])) << "track " << i;
        EXPECT_GT(GetMusicTimeLength(music[i]), 0.5f) << "track " << i;
    }
    audio_quit();
    UX_quit();
    CloseWindow();
}

const GameScreen kMenu = {[] { return true; },
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          [] {
                              BeginDrawing();
                              ClearBackground(BLACK);
                              EndDrawing();
                          }};

// The real start-up on the shipped files: the intro plays in full (its logo
// passes the size test) and the menu's music starts.
TEST_F(ShippedAssets, GameStartsAndPlaysTheIntro) {
    ASSERT_TRUE(game_start());
    // 25 curtain steps of one 0.25 s frame, then 4 s of hold (16 frames, the
    // first of them the frame that opened the curtain).
    EXPECT_EQ(RLT_GetFrameCount(), 24 + 15);
    EXPECT_TRUE(_ux_init);
    EXPECT_TRUE(_audio_init);
    EXPECT_EQ(pvtest::read_file("data/config.conf"), "fullscreen=0;music=1;fx=1");
    game_screen_register(GAME_STATUS_MENU, &kMenu);
    ASSERT_TRUE(game_frame());
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    EXPECT_TRUE(IsMusicStreamPlaying(music[MUSIC_MENU_INTRO]));
}

} // namespace
