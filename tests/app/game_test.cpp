#include <gtest/gtest.h>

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
#include "ui/ux_draw.h"
#include "ui/ux_popup.h"

namespace {

// Fake screens that record every entry point called, in order.
std::vector<std::string> calls;
bool enter_ok[GAME_STATUS_COUNT];
bool draw_init_ok[GAME_STATUS_COUNT];
const char *const kNames[GAME_STATUS_COUNT] = {"none", "menu", "level", "editor", "over"};

template <int S> bool fake_enter() {
    calls.push_back(std::string(kNames[S]) + ".enter");
    return enter_ok[S];
}
template <int S> bool fake_draw_init() {
    calls.push_back(std::string(kNames[S]) + ".draw_init");
    return draw_init_ok[S];
}
template <int S> void fake_leave() { calls.push_back(std::string(kNames[S]) + ".leave"); }
template <int S> void fake_draw_end() { calls.push_back(std::string(kNames[S]) + ".draw_end"); }
template <int S> void fake_update() { calls.push_back(std::string(kNames[S]) + ".update"); }
template <int S> void fake_draw() {
    calls.push_back(std::string(kNames[S]) + ".draw");
    BeginDrawing();
    ClearBackground(Color{static_cast<unsigned char>(S * 40), 0, 0, 255});
    EndDrawing();
}

template <int S> void register_fake() {
    static const GameScreen screen = {fake_enter<S>,    fake_draw_init<S>, fake_leave<S>,
                                      fake_draw_end<S>, fake_update<S>,    fake_draw<S>};
    game_screen_register(S, &screen);
}

using Calls = std::vector<std::string>;

class FrameLoop : public testing::Test {
  protected:
    void SetUp() override {
        RLT_SetFixedFrameTime(1.0f / 64.0f);
        InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "test");
        game_reset_state();
        audio_has_music = true;
        audio_has_fx = true;
        calls.clear();
        for (int s = 0; s < GAME_STATUS_COUNT; s++)
            enter_ok[s] = draw_init_ok[s] = true;
        register_fake<GAME_STATUS_MENU>();
        register_fake<GAME_STATUS_LEVEL>();
        register_fake<GAME_STATUS_EDITOR>();
        register_fake<GAME_STATUS_GAME_OVER>();
    }
    void TearDown() override {
        for (int s = 0; s < GAME_STATUS_COUNT; s++)
            game_screen_register(s, nullptr);
        RLT_SetFrameHook(nullptr, nullptr);
        RLT_SetStoreState(STORE_KEPT);
        RLT_SetFullscreenGestureNeeded(false);
        audio_quit();
        CloseWindow();
        RLT_SetFixedFrameTime(0);
    }
    // Runs the first frame (entering the menu) and forgets its calls.
    void start_in_menu() {
        ASSERT_TRUE(game_frame());
        ASSERT_EQ(game_status, GAME_STATUS_MENU);
        calls.clear();
    }
    // Queues a key event; it arrives with the input poll at the end of the
    // next frame's draw, where the frame loop's own checks see it.
    void press(int key) { RLT_PushKey(key, true); }
    void release(int key) {
        RLT_PushKey(key, false);
        RLT_PollInput();
    }
    pvtest::TempDir dir;
};

TEST_F(FrameLoop, FirstFrameEntersMenuWithoutLeave) {
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(calls, (Calls{"menu.enter", "menu.draw_init", "menu.update", "menu.draw"}));
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
    EXPECT_EQ(game_status_prev, GAME_STATUS_NONE);
    EXPECT_FLOAT_EQ(delta, 1.0f / 64.0f);
}

TEST_F(FrameLoop, ScreenChangeRunsLeaveThenEnterBeforeUpdate) {
    start_in_menu();
    game_status_new = GAME_STATUS_EDITOR;
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(calls, (Calls{"menu.leave", "menu.draw_end", "editor.enter", "editor.draw_init",
                            "editor.update", "editor.draw"}));
    EXPECT_EQ(game_status, GAME_STATUS_EDITOR);
    EXPECT_EQ(game_status_prev, GAME_STATUS_MENU);
    calls.clear();
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(calls, (Calls{"editor.update", "editor.draw"}));
}

TEST_F(FrameLoop, ForcedReloadLeavesAndReentersSameScreen) {
    start_in_menu();
    game_status_new = GAME_STATUS_LEVEL;
    ASSERT_TRUE(game_frame());
    calls.clear();
    game_status_force_reload = true;
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(calls, (Calls{"level.leave", "level.draw_end", "level.enter", "level.draw_init",
                            "level.update", "level.draw"}));
    EXPECT_FALSE(game_status_force_reload);
    EXPECT_EQ(game_status, GAME_STATUS_LEVEL);
    EXPECT_EQ(game_status_prev, GAME_STATUS_LEVEL);
}

// The track each screen starts once it is up; a screen that failed to start
// starts none.
TEST_F(FrameLoop, EachScreenStartsItsTrackAfterEntry) {
    shellfx::write_audio_assets(3000);
    ASSERT_TRUE(audio_init());
    start_in_menu();
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    struct TrackCase {
        uint8_t state;
        uint8_t track;
    };
    const TrackCase cases[] = {
        {GAME_STATUS_LEVEL, MUSIC_LEVEL_INTRO},
        {GAME_STATUS_EDITOR, MUSIC_MENU_INTRO},
        {GAME_STATUS_GAME_OVER, MUSIC_MENU_INTRO},
        {GAME_STATUS_MENU, MUSIC_MENU_INTRO},
    };
    for (const TrackCase &c : cases) {
        SCOPED_TRACE(kNames[c.state]);
        audio_music_play(MUSIC_NONE);
        game_status_new = c.state;
        game_status_force_reload = true;
        ASSERT_TRUE(game_frame());
        ASSERT_EQ(game_status, c.state);
        EXPECT_EQ(_audio_music_current, c.track);
        EXPECT_TRUE(IsMusicStreamPlaying(music[c.track]));
    }
    audio_music_play(MUSIC_NONE);
    enter_ok[GAME_STATUS_LEVEL] = false;
    game_status_new = GAME_STATUS_LEVEL;
    ASSERT_TRUE(game_frame());
    EXPECT_EQ(game_status, GAME_STATUS_NONE);
    EXPECT_EQ(_audio_music_current, MUSIC_NONE);
}

struct FailCase {
    const char *name;
    bool enter_ok;
    Calls change_frame;
};

// A failed entry gives one frame with no screen at all, then the menu.
TEST_F(FrameLoop, FailedEntryGivesOneEmptyFrameThenMenu) {
    const FailCase cases[] = {
        {"enter fails", false, {"menu.leave", "menu.draw_end", "level.enter"}},
        // What the successful enter set up is released again by its leave.
        {"draw_init fails",
         true,
         {"menu.leave", "menu.draw_end", "level.enter", "level.draw_init", "level.leave"}},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        game_reset_state();
        calls.clear();
        enter_ok[GAME_STATUS_LEVEL] = c.enter_ok;
        draw_init_ok[GAME_STATUS_LEVEL] = false;
        start_in_menu();
        int frames_before = RLT_GetFrameCount();
        game_status_new = GAME_STATUS_LEVEL;
        EXPECT_TRUE(game_frame());
        EXPECT_EQ(calls, c.change_frame);
        EXPECT_EQ(game_status, GAME_STATUS_NONE);
        EXPECT_EQ(game_status_new, GAME_STATUS_MENU);
        EXPECT_EQ(game_status_prev, GAME_STATUS_MENU);
        EXPECT_EQ(RLT_GetFrameCount(), frames_before) << "a frame with no screen presents nothing";
        calls.clear();
        EXPECT_TRUE(game_frame());
        EXPECT_EQ(calls, (Calls{"menu.enter", "menu.draw_init", "menu.update", "menu.draw"}));
        EXPECT_EQ(game_status, GAME_STATUS_MENU);
        EXPECT_EQ(game_status_prev, GAME_STATUS_NONE);
    }
}

struct FailPopupCase {
    uint8_t state;
    bool enter_ok; // false: enter fails; true: enter succeeds and draw_init fails
    const char *message;
};

// The popup over the menu says whether the screen's data or its pictures
// failed; a screen not built yet fails as its enter would.
TEST_F(FrameLoop, FailedEntryShowsItsOwnMessageInOneButtonPopup) {
    const FailPopupCase cases[] = {
        {GAME_STATUS_LEVEL, false, "Error while loading level data"},
        {GAME_STATUS_LEVEL, true,
         "Error while loading level assets.\nDid you modify the /assets folder?"},
        {GAME_STATUS_EDITOR, false, "Error while loading level editor"},
        {GAME_STATUS_EDITOR, true,
         "Error while loading level editor\nassets. Did you modify the /assets\nfolder?"},
        {GAME_STATUS_GAME_OVER, false, "Unexpected error"},
        {GAME_STATUS_GAME_OVER, true,
         "Error while loading endgame\nassets.Did you modify the /assets\nfolder?"},
    };
    for (const FailPopupCase &c : cases) {
        SCOPED_TRACE(c.message);
        UX_popup_init();
        game_reset_state();
        for (int s = 0; s < GAME_STATUS_COUNT; s++)
            enter_ok[s] = draw_init_ok[s] = true;
        start_in_menu();
        enter_ok[c.state] = c.enter_ok;
        draw_init_ok[c.state] = false;
        game_status_new = c.state;
        ASSERT_TRUE(game_frame());
        ASSERT_TRUE(_UX_popup_enabled);
        EXPECT_STREQ(_UX_popup_buffer, c.message);
        EXPECT_FALSE(_UX_popup_has_input);
        EXPECT_EQ(_UX_popup_close_callback, nullptr);
        EXPECT_STREQ(UX_popup_button_group->buttons[0].text, "Ok");
        EXPECT_EQ(UX_popup_button_group->buttons[0].status, BUTTON_STATUS_NORMAL);
        EXPECT_EQ(UX_popup_button_group->buttons[1].status, BUTTON_STATUS_HIDDEN);
        // The popup stays open over the menu that is entered next.
        ASSERT_TRUE(game_frame());
        EXPECT_EQ(game_status, GAME_STATUS_MENU);
        EXPECT_TRUE(_UX_popup_enabled);
        UX_popup_quit();
    }
}

TEST_F(FrameLoop, ScreenNotBuiltYetFailsLikeAFailedEntry) {
    game_screen_register(GAME_STATUS_GAME_OVER, nullptr);
    start_in_menu();
    game_status_new = GAME_STATUS_GAME_OVER;
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(calls, (Calls{"menu.leave", "menu.draw_end"}));
    EXPECT_EQ(game_status, GAME_STATUS_NONE);
    EXPECT_EQ(game_status_new, GAME_STATUS_MENU);
}

void press_key_at_frame(int frame, void *user) {
    int *target = static_cast<int *>(user);
    if (frame == *target) RLT_PushKey(KEY_SPACE, true);
    if (frame == *target + 1) RLT_PushKey(KEY_SPACE, false);
}

TEST_F(FrameLoop, MenuThatCannotStartEndsLoopAfterFatalScreen) {
    const char *const cases[] = {"enter fails", "draw_init fails", "not built"};
    for (const char *name : cases) {
        SCOPED_TRACE(name);
        game_reset_state();
        calls.clear();
        register_fake<GAME_STATUS_MENU>();
        enter_ok[GAME_STATUS_MENU] = std::string(name) != "enter fails";
        draw_init_ok[GAME_STATUS_MENU] = std::string(name) != "draw_init fails";
        if (std::string(name) == "not built") game_screen_register(GAME_STATUS_MENU, nullptr);
        int start = RLT_GetFrameCount();
        int target = start + 3;
        RLT_SetFrameHook(press_key_at_frame, &target);
        EXPECT_FALSE(game_frame());
        RLT_SetFrameHook(nullptr, nullptr);
        // The fatal screen showed frames until the key came.
        EXPECT_EQ(RLT_GetFrameCount(), target);
        Color c = RLT_GetFramePixel(10, 10);
        EXPECT_EQ(c.r, 190);
        EXPECT_EQ(c.g, 190);
        EXPECT_EQ(c.b, 190);
        EXPECT_EQ(game_status, GAME_STATUS_NONE);
        release(KEY_SPACE);
    }
}

TEST_F(FrameLoop, AudioActionWritesConfigInSameFrame) {
    _UX_audio_draw_ttl = 0;
    start_in_menu();
    std::filesystem::remove(CONFIG_PATH);
    EXPECT_TRUE(game_frame());
    EXPECT_FALSE(std::filesystem::exists(CONFIG_PATH)) << "nothing changed, nothing written";
    EXPECT_EQ(_UX_audio_draw_ttl, 0) << "no change, no sound indicator";

    const char *const expected[] = {
        "fullscreen=0;music=0;fx=1",
        "fullscreen=0;music=1;fx=0",
        "fullscreen=0;music=0;fx=0",
        "fullscreen=0;music=1;fx=1",
    };
    for (const char *want : expected) {
        _UX_audio_draw_ttl = 0;
        press(KEY_M);
        EXPECT_TRUE(game_frame());
        EXPECT_EQ(pvtest::read_file(CONFIG_PATH), want);
        EXPECT_EQ(_UX_audio_draw_ttl, UX_AUDIO_DISPLAY_SECONDS) << "the sound indicator shows";
        release(KEY_M);
    }
}

// A browser that keeps failing to write its store: the first save after the
// writes start failing brings the popup, once however long they fail; a
// store that works again and fails anew is told again; another popup open
// is not pushed aside, and the news waits for it to close.
TEST_F(FrameLoop, AStoreThatKeepsFailingIsToldInThePopupOnce) {
    UX_popup_init();
    start_in_menu();
    RLT_SetStoreState(STORE_FAILING);
    EXPECT_TRUE(game_frame());
    EXPECT_FALSE(_UX_popup_enabled) << "nothing saved yet, nothing failed";
    press(KEY_M);
    EXPECT_TRUE(game_frame()); // saves the settings: the write fails
    release(KEY_M);
    EXPECT_TRUE(game_frame());
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_NE(std::string(_UX_popup_buffer).find("Saving failed"), std::string::npos);
    _UX_popup_enabled = false;
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(game_frame());
    EXPECT_FALSE(_UX_popup_enabled) << "told once while it keeps failing";

    RLT_SetStoreState(STORE_KEPT);
    EXPECT_TRUE(game_frame());
    UX_popup_show("Another message", 1, "Ok", "", false, nullptr, nullptr);
    RLT_SetStoreState(STORE_FAILING);
    press(KEY_M);
    EXPECT_TRUE(game_frame());
    release(KEY_M);
    EXPECT_TRUE(game_frame());
    EXPECT_STREQ(_UX_popup_buffer, "Another message");
    _UX_popup_enabled = false;
    EXPECT_TRUE(game_frame());
    ASSERT_TRUE(_UX_popup_enabled);
    EXPECT_NE(std::string(_UX_popup_buffer).find("Saving failed"), std::string::npos);
    _UX_popup_enabled = false;
    UX_popup_quit();
}

// The frame with no screen after a failed entry presents nothing and polls no
// input, so the press handled in the frame before must not count again.
TEST_F(FrameLoop, AudioPressIsNotCountedAgainInFrameWithNoScreen) {
    enter_ok[GAME_STATUS_LEVEL] = false;
    start_in_menu();
    press(KEY_M);
    EXPECT_TRUE(game_frame()); // the menu's last frame: the press arrives
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=0;fx=1");
    std::filesystem::remove(CONFIG_PATH);
    game_status_new = GAME_STATUS_LEVEL;
    EXPECT_TRUE(game_frame()); // entry fails: no screen
    EXPECT_EQ(game_status, GAME_STATUS_NONE);
    EXPECT_FALSE(std::filesystem::exists(CONFIG_PATH));
    EXPECT_FALSE(audio_has_music);
    EXPECT_TRUE(audio_has_fx);
    release(KEY_M);
}

TEST_F(FrameLoop, FullscreenKeyFlipsSettingAndWritesIt) {
    start_in_menu();
    press(KEY_F11);
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=1;music=1;fx=1");
    release(KEY_F11);
    EXPECT_TRUE(game_frame());
    press(KEY_F11);
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=1;fx=1");
}

// As on a page, the window leaves full screen on its own (a browser's Esc):
// the setting follows it, and the key then asks for what the window is not,
// whatever the setting said before.
TEST_F(FrameLoop, TheFullscreenSettingFollowsTheWindow) {
    RLT_SetFullscreenGestureNeeded(true);
    start_in_menu();
    press(KEY_F11);
    EXPECT_TRUE(game_frame());
    EXPECT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=1;music=1;fx=1");
    release(KEY_F11);
    EXPECT_TRUE(game_frame());

    RLT_LeaveFullscreen();
    EXPECT_TRUE(game_frame());
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=1;fx=1");
    press(KEY_F11);
    EXPECT_TRUE(game_frame());
    EXPECT_TRUE(IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE));
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=1;music=1;fx=1");
    release(KEY_F11);

    // A page hears of the change between frames and saves it then.
    RLT_LeaveFullscreen();
    game_follow_fullscreen();
    EXPECT_EQ(pvtest::read_file(CONFIG_PATH), "fullscreen=0;music=1;fx=1");
    RLT_SetFullscreenGestureNeeded(false);
}

TEST_F(FrameLoop, EscapeAndCloseButtonDoNotEndLoop) {
    start_in_menu();
    press(KEY_ESCAPE);
    RLT_PushCloseRequest();
    RLT_PollInput();
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(game_frame());
    EXPECT_EQ(game_status, GAME_STATUS_MENU);
}

TEST_F(FrameLoop, CloseGameEndsLoopBeforeAnyScreenRuns) {
    start_in_menu();
    close_game = true;
    EXPECT_FALSE(game_frame());
    EXPECT_TRUE(calls.empty());
}

// Presses and releases keys on a schedule of frame numbers.
struct KeyScript {
    int press_at;
    int release_at;
    int key;
};

void run_script(int frame, void *user) {
    const KeyScript *script = static_cast<const KeyScript *>(user);
    if (frame == script->release_at) RLT_PushKey(script->key, false);
    if (frame == script->press_at) RLT_PushKey(script->key, true);
}

TEST_F(FrameLoop, FatalScreenIgnoresKeyHeldFromBefore) {
    press(KEY_ENTER);
    RLT_PollInput();
    RLT_PollInput(); // now held, no longer new
    int start = RLT_GetFrameCount();
    // Held Enter is let go after 5 frames and pressed again after 9.
    KeyScript script = {start + 9, start + 5, KEY_ENTER};
    RLT_SetFrameHook(run_script, &script);
    hcf();
    EXPECT_EQ(RLT_GetFrameCount(), start + 9);
}

TEST_F(FrameLoop, FatalScreenEndsOnGamepadButtonOrCloseRequest) {
    RLT_SetGamepadConnected(true);
    int start = RLT_GetFrameCount();
    RLT_SetFrameHook(
        [](int frame, void *user) {
            if (frame == *static_cast<int *>(user) + 4)
                RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
        },
        &start);
    hcf();
    EXPECT_EQ(RLT_GetFrameCount(), start + 4);
    RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, false);
    RLT_SetGamepadConnected(false);
    RLT_PollInput();

    start = RLT_GetFrameCount();
    RLT_SetFrameHook(
        [](int frame, void *user) {
            if (frame == *static_cast<int *>(user) + 2) RLT_PushCloseRequest();
        },
        &start);
    hcf();
    EXPECT_EQ(RLT_GetFrameCount(), start + 2);
}

// The close button clicked during the game is ignored by the frame loop and
// forgotten: a fatal screen shown later still waits for a key instead of
// vanishing at once without its message.
TEST_F(FrameLoop, CloseRequestIgnoredByLoopDoesNotEndLaterFatalScreen) {
    start_in_menu();
    RLT_PushCloseRequest();
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(game_frame());
    enter_ok[GAME_STATUS_MENU] = false;
    game_status_force_reload = true;
    int start = RLT_GetFrameCount();
    KeyScript script = {start + 6, start + 7, KEY_ENTER};
    RLT_SetFrameHook(run_script, &script);
    EXPECT_FALSE(game_frame());
    EXPECT_EQ(RLT_GetFrameCount(), start + 6) << "fatal screen frames";
    EXPECT_EQ(RLT_GetFramePixel(1000, 600).r, 190) << "the fatal screen was drawn";
    RLT_SetFrameHook(nullptr, nullptr);
    RLT_PushKey(KEY_ENTER, false);
    RLT_PollInput();
}

} // namespace
