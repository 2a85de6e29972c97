#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/config.h"
#include "app/game.h"
#include "platform/audio.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"
#include "shell_fixture.h"
#include "ui/ux_assets.h"
#include "ui/ux_popup.h"

namespace {

int frames_at_menu_entry = -1;
bool menu_enter() {
    frames_at_menu_entry = RLT_GetFrameCount();
    return true;
}
void menu_draw() {
    BeginDrawing();
    ClearBackground(BLUE);
    EndDrawing();
}
const GameScreen kMenu = {menu_enter, nullptr, nullptr, nullptr, nullptr, menu_draw};

// Presses a key `after` frames after `start`, and lets it go the next frame.
struct KeyAt {
    int start;
    int after;
};
int fatal_text_pixels = -1;
Color fatal_background = {};
bool audio_open_behind_fatal = false;
// Black pixels where the fatal screen's message is written.
int count_text_pixels() {
    int n = 0;
    for (int y = 50; y < 200; y++)
        for (int x = 50; x < 800; x++) {
            Color c = RLT_GetFramePixel(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) n++;
        }
    return n;
}
void press_at(int frame, void *user) {
    const KeyAt *k = static_cast<const KeyAt *>(user);
    if (frame == 2) {
        fatal_text_pixels = count_text_pixels();
        fatal_background = RLT_GetFramePixel(1000, 600);
        audio_open_behind_fatal = IsAudioDeviceReady() || _audio_init;
    }
    if (frame == k->start + k->after) RLT_PushKey(KEY_ENTER, true);
    if (frame == k->start + k->after + 1) RLT_PushKey(KEY_ENTER, false);
}

class Start : public testing::Test {
  protected:
    void SetUp() override {
        RLT_SetFixedFrameTime(0.25f);
        frames_at_menu_entry = -1;
    }
    void TearDown() override {
        RLT_SetFrameHook(nullptr, nullptr);
        RLT_SetFixedFrameTime(0);
        for (int s = 0; s < GAME_STATUS_COUNT; s++)
            game_screen_register(s, nullptr);
        if (IsWindowReady()) game_shutdown();
    }
    pvtest::TempDir dir;
};

struct MissingCase {
    const char *name;
    bool interface;
    bool audio;
};

// Missing assets: the fatal screen until a key, then everything released,
// the window closed and exit status 0; the configuration was still rewritten.
TEST_F(Start, MissingAssetsShowFatalScreenAndEndCleanly) {
    const MissingCase cases[] = {
        {"nothing at all", false, false},
        {"no sounds", true, false},
        // A failed interface never gets as far as opening the audio.
        {"no interface pictures", false, true},
    };
    for (const MissingCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("assets");
        std::filesystem::create_directory("assets");
        if (c.interface) shellfx::write_interface_assets();
        if (c.audio) shellfx::write_audio_assets();
        pvtest::write_file(CONFIG_PATH, "music=0\n;junk");
        KeyAt key = {0, 4}; // the window opens with the frame count at 0
        RLT_SetFrameHook(press_at, &key);
        game_main();
        EXPECT_EQ(RLT_GetFrameCount(), key.start + 4) << "fatal screen frames";
        EXPECT_GT(fatal_text_pixels, 1000) << "the message is written";
        EXPECT_EQ(fatal_background.r, 190);
        EXPECT_EQ(fatal_background.b, 190);
        EXPECT_FALSE(audio_open_behind_fatal);
        EXPECT_FALSE(IsWindowReady());
        EXPECT_FALSE(_ux_init);
        EXPECT_FALSE(_audio_init);
        EXPECT_EQ(UX_sound_texture.id, 0u);
        EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=1;fx=1");
        RLT_SetFrameHook(nullptr, nullptr);
        RLT_PollInput();
    }
}

// With no display the window cannot open, so no key could ever end the fatal
// screen: the game ends at once instead, with status 0.
TEST_F(Start, NoDisplayEndsAtOnceWithStatusZero) {
    shellfx::write_interface_assets();
    shellfx::write_audio_assets();
    int frames = 0;
    RLT_SetFrameHook([](int, void *user) { ++*static_cast<int *>(user); }, &frames);
    setenv("SDL_VIDEODRIVER", "no_such_display", 1); // SDL prefers it to the test's hint
    game_main();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(frames, 0) << "no frame was presented: the fatal screen did not spin";
    EXPECT_FALSE(IsWindowReady());
    EXPECT_FALSE(_ux_init);
    EXPECT_FALSE(_audio_init);
}

TEST_F(Start, SavedAudioSettingsApplyAndIntroLeadsToMenu) {
    shellfx::write_interface_assets();
    shellfx::write_audio_assets();
    shellfx::write_intro_logo();
    pvtest::write_file(CONFIG_PATH, "fx=1;music=0");
    const int start = 0; // the window opens with the frame count at 0
    ASSERT_TRUE(game_start());
    // The intro ran: 25 curtain frames of 0.25 s, then 4 s of hold.
    EXPECT_EQ(RLT_GetFrameCount() - start, 39);
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=0;fx=1");
    EXPECT_TRUE(_ux_init);
    EXPECT_TRUE(_audio_init);
    ASSERT_NE(UX_popup_button_group, nullptr) << "the popup is made at start";
    EXPECT_EQ(UX_popup_button_group->buttons_count, 2u);
    EXPECT_FALSE(audio_has_music);
    EXPECT_TRUE(audio_has_fx);
    EXPECT_EQ(GetScreenWidth(), 1536);
    EXPECT_EQ(GetScreenHeight(), 816);

    game_screen_register(GAME_STATUS_MENU, &kMenu);
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(frames_at_menu_entry, start + 39);
    EXPECT_FALSE(IsMusicStreamPlaying(music[MUSIC_MENU_INTRO])) << "music was switched off";
    Color c = RLT_GetFramePixel(700, 400);
    Color blue = BLUE;
    EXPECT_EQ(c.b, blue.b);

    game_shutdown();
    EXPECT_FALSE(_ux_init);
    EXPECT_FALSE(_audio_init);
    EXPECT_EQ(UX_popup_button_group, nullptr) << "the popup's tree is released";
    EXPECT_FALSE(IsWindowReady());
}

TEST_F(Start, MusicOnPlaysMenuTrack) {
    shellfx::write_interface_assets();
    shellfx::write_audio_assets(2000);
    ASSERT_TRUE(game_start()); // no logo: no intro
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=1;fx=1");
    game_screen_register(GAME_STATUS_MENU, &kMenu);
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    EXPECT_TRUE(IsMusicStreamPlaying(music[MUSIC_MENU_INTRO]));
}

TEST_F(Start, FullscreenSettingIsHonoured) {
    shellfx::write_interface_assets();
    shellfx::write_audio_assets();
    pvtest::write_file(CONFIG_PATH, "fullscreen=1");
    ASSERT_TRUE(game_start());
    EXPECT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=1;music=1;fx=1");
    game_screen_register(GAME_STATUS_MENU, &kMenu);
    ASSERT_TRUE(game_frame());
    RLT_PushKey(KEY_F11, true); // arrives with the poll at the end of the draw
    ASSERT_TRUE(game_frame());
    EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=1;fx=1");
    RLT_PushKey(KEY_F11, false);
    RLT_PollInput();
}

} // namespace
