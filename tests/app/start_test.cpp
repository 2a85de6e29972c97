#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
        RLT_SetFullscreenGestureNeeded(false);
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
    EXPECT_FALSE(_UX_popup_enabled) << "a desktop window goes full screen unasked";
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

// A page, where full screen is granted only in answer to the player's input:
// a start that would go full screen asks instead, and the answer decides both
// the window and the setting.
void offer_update() { UX_popup_update(); }
void offer_draw() {
    BeginDrawing();
    ClearBackground(BLUE);
    UX_popup_draw();
    EndDrawing();
}
const GameScreen kMenuWithPopup = {menu_enter, nullptr, nullptr, nullptr, offer_update, offer_draw};

struct OfferCase {
    const char *name;
    std::vector<int> keys; // pressed and let go one after the other
    int pad_button;        // then this pad button, or 0
    bool fullscreen;       // the window afterwards
    const char *config;    // and the settings file
};

TEST_F(Start, FullscreenIsOfferedWhereOnlyThePlayersInputGrantsIt) {
    const OfferCase cases[] = {
        {"Enter takes the first button, yes", {KEY_ENTER}, 0, true, "fullscreen=1;music=1;fx=1"},
        {"the second button says no",
         {KEY_RIGHT, KEY_ENTER},
         0,
         false,
         "fullscreen=0;music=1;fx=1"},
        {"Escape says no", {KEY_ESCAPE}, 0, false, "fullscreen=0;music=1;fx=1"},
        // A browser does not count a pad as the player's input: the request
        // is refused, the window stays, and the setting waits for next time.
        {"yes on a pad is refused",
         {},
         GAMEPAD_BUTTON_RIGHT_FACE_DOWN,
         false,
         "fullscreen=1;music=1;fx=1"},
    };
    shellfx::write_interface_assets();
    shellfx::write_audio_assets();
    for (const OfferCase &c : cases) {
        SCOPED_TRACE(c.name);
        RLT_SetFullscreenGestureNeeded(true);
        pvtest::write_file(CONFIG_PATH, "fullscreen=1");
        ASSERT_TRUE(game_start());
        game_screen_register(GAME_STATUS_MENU, &kMenuWithPopup);
        if (c.pad_button != 0) RLT_SetGamepadConnected(true);
        ASSERT_TRUE(game_frame());
        EXPECT_FALSE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) << "not asked at start";
        ASSERT_TRUE(_UX_popup_enabled);
        EXPECT_NE(std::string(_UX_popup_buffer).find("full screen"), std::string::npos);
        EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=1;music=1;fx=1")
            << "kept while unanswered";
        for (int key : c.keys) {
            RLT_PushKey(key, true);
            ASSERT_TRUE(game_frame());
            RLT_PushKey(key, false);
            ASSERT_TRUE(game_frame());
        }
        if (c.pad_button != 0) {
            RLT_PushGamepadButton(c.pad_button, true);
            ASSERT_TRUE(game_frame());
            RLT_PushGamepadButton(c.pad_button, false);
            ASSERT_TRUE(game_frame());
        }
        ASSERT_TRUE(game_frame());
        EXPECT_FALSE(_UX_popup_enabled) << "answered";
        EXPECT_EQ(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE), c.fullscreen);
        EXPECT_EQ(pvtest::read_file(CONFIG_PATH), c.config);
        game_shutdown();
        RLT_SetFullscreenGestureNeeded(false);
    }
}

} // namespace
