#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "pv_test.h"
#include "raylib.h"
#include "rl_test.h"

namespace {

// A mono 16-bit PCM tone of `ms` milliseconds.
void write_wav(const std::string &path, int ms) {
    pvtest::write_wav(path, 22050, pvtest::sine_samples(22050, ms, 330.0, 6000));
}

// A mono 16-bit PCM file at the mixer's rate holding one constant sample value.
void write_flat_wav(const std::string &path, int ms, int16_t value) {
    pvtest::write_wav(path, 44100, std::vector<int16_t>(size_t(44100) * size_t(ms) / 1000, value));
}

const char *const kEffects[FX_COUNT] = {
    "assets/gravity_up.wav",   "assets/gravity_down.wav", "assets/switch.wav",
    "assets/keycard_pick.wav", "assets/keycard.wav",      "assets/reset.wav",
    "assets/exit_open.wav",    "assets/exit_closes.wav",  "assets/push.wav",
    "assets/end_level.mp3",
};
const char *const kTracks[MUSIC_COUNT] = {
    nullptr,
    "assets/m1_intro.mp3",
    "assets/m1_loop.mp3",
    "assets/m2_intro.mp3",
    "assets/m2_loop.mp3",
};

// Effects are short; intros last `intro_ms`, loops a second.
void write_audio_files(int intro_ms) {
    for (const char *path : kEffects)
        write_wav(path, 150);
    write_wav(kTracks[MUSIC_LEVEL_INTRO], intro_ms);
    write_wav(kTracks[MUSIC_MENU_INTRO], intro_ms);
    write_wav(kTracks[MUSIC_LEVEL_LOOP], 1000);
    write_wav(kTracks[MUSIC_MENU_LOOP], 1000);
}

class Audio : public testing::Test {
  protected:
    void SetUp() override { InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "test"); }
    void TearDown() override {
        RLT_SetAudioManual(false);
        audio_quit();
        CloseWindow();
    }
    void start(int intro_ms = 300) {
        write_audio_files(intro_ms);
        ASSERT_TRUE(audio_init());
    }
    // Feeds the music as the frame loop does until `done` holds; the mixer
    // plays in real time, so this waits at most a few seconds.
    template <class Pred> bool feed_until(Pred done) {
        for (int i = 0; i < 500; i++) {
            audio_update_music();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void press_music_action() {
        RLT_PushKey(KEY_M, true);
        RLT_PollInput();
    }
    void release_music_action() {
        RLT_PushKey(KEY_M, false);
        RLT_PollInput();
    }
    bool playing(uint8_t track) { return IsMusicStreamPlaying(music[track]); }
    pvtest::TempDir dir;
};

TEST_F(Audio, InitLoadsEverythingAndStartsQuiet) {
    start();
    EXPECT_TRUE(_audio_init);
    EXPECT_TRUE(audio_has_music);
    EXPECT_TRUE(audio_has_fx);
    EXPECT_FALSE(_audio_music_paused);
    EXPECT_EQ(_audio_music_current, MUSIC_NONE);
    for (int i = 0; i < FX_COUNT; i++)
        EXPECT_TRUE(IsSoundValid(FX[i])) << i;
    EXPECT_FALSE(IsMusicValid(music[MUSIC_NONE]));
    for (int i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++) {
        EXPECT_TRUE(IsMusicValid(music[i])) << i;
        EXPECT_FALSE(IsMusicStreamPlaying(music[i])) << i;
    }
    EXPECT_FALSE(music[MUSIC_LEVEL_INTRO].looping);
    EXPECT_TRUE(music[MUSIC_LEVEL_LOOP].looping);
    EXPECT_FALSE(music[MUSIC_MENU_INTRO].looping);
    EXPECT_TRUE(music[MUSIC_MENU_LOOP].looping);
    audio_quit();
    EXPECT_FALSE(_audio_init);
    EXPECT_FALSE(IsAudioDeviceReady());
    audio_quit(); // twice is harmless
}

// Any one file missing fails the start and leaves nothing open behind it.
TEST_F(Audio, AnyMissingFileFailsAndReleasesWhatLoaded) {
    write_audio_files(300);
    std::string files[int(FX_COUNT) + int(MUSIC_COUNT) - 1];
    int n = 0;
    for (const char *p : kEffects)
        files[n++] = p;
    for (int i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++)
        files[n++] = kTracks[i];
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        std::filesystem::rename(path, path + ".away");
        EXPECT_FALSE(audio_init());
        EXPECT_FALSE(_audio_init);
        EXPECT_FALSE(IsAudioDeviceReady());
        for (const Sound &s : FX)
            EXPECT_FALSE(IsSoundValid(s));
        for (const Music &m : music)
            EXPECT_FALSE(IsMusicValid(m));
        audio_quit();
        std::filesystem::rename(path + ".away", path);
    }
    EXPECT_TRUE(audio_init());
}

// Loading begun ahead (while the window opens) ends in audio_init as a
// loading done there does; dropped instead, it leaves nothing open.
TEST_F(Audio, LoadingBegunAheadIsFinishedOrDroppedWhole) {
    write_audio_files(300);
    audio_begin_loading();
    EXPECT_TRUE(IsAudioDeviceReady());
    audio_drop_loading();
    EXPECT_FALSE(IsAudioDeviceReady());
    EXPECT_FALSE(_audio_init);
    EXPECT_EQ(RLT_CountLoadedSounds(), 0);
    EXPECT_EQ(RLT_CountLoadedMusic(), 0);
    audio_drop_loading(); // nothing begun: nothing to drop

    audio_begin_loading();
    ASSERT_TRUE(audio_init());
    EXPECT_EQ(RLT_CountLoadedSounds(), FX_COUNT);
    EXPECT_EQ(RLT_CountLoadedMusic(), MUSIC_COUNT - 1);
    for (const Sound &s : FX)
        EXPECT_TRUE(IsSoundValid(s));
    audio_quit();

    std::filesystem::remove(kTracks[MUSIC_MENU_LOOP]);
    audio_begin_loading();
    EXPECT_FALSE(audio_init()) << "a missing file found by the loading ahead";
    EXPECT_FALSE(IsAudioDeviceReady());
    EXPECT_EQ(RLT_CountLoadedSounds(), 0);
}

// Every track plays centred at volume 0.8 under a master volume of 0.5.
TEST_F(Audio, MusicPlaysCentredAtItsVolumeUnderTheMasterVolume) {
    write_audio_files(300);
    for (int track = MUSIC_LEVEL_INTRO; track < MUSIC_COUNT; track++)
        write_flat_wav(kTracks[track], 500, 16384); // half of full scale
    ASSERT_TRUE(audio_init());
    RLT_SetAudioManual(true);
    for (uint8_t track = MUSIC_LEVEL_INTRO; track < MUSIC_COUNT; track++) {
        SCOPED_TRACE(static_cast<int>(track));
        audio_music_play(track);
        audio_update_music();
        std::vector<float> out(2 * 1000);
        RLT_MixMusic(out.data(), 1000);
        EXPECT_NEAR(out[2 * 500], 0.5f * 0.8f * 0.5f, 1e-3f) << "left";
        EXPECT_NEAR(out[2 * 500 + 1], 0.5f * 0.8f * 0.5f, 1e-3f) << "right";
    }
}

TEST_F(Audio, IntroFlowsIntoItsLoop) {
    start(300);
    audio_music_play(MUSIC_MENU_INTRO);
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
    ASSERT_TRUE(feed_until([] { return _audio_music_current == MUSIC_MENU_LOOP; }));
    EXPECT_TRUE(playing(MUSIC_MENU_LOOP));
    EXPECT_FALSE(playing(MUSIC_MENU_INTRO));
    // Asking for the menu intro again while its loop plays keeps the loop.
    audio_music_play(MUSIC_MENU_INTRO);
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_LOOP);
    EXPECT_TRUE(playing(MUSIC_MENU_LOOP));
    // The loop (a second long) goes on past its end.
    for (int i = 0; i < 150; i++) {
        audio_update_music();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(playing(MUSIC_MENU_LOOP));
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_LOOP);
    // Another screen's track stops it.
    audio_music_play(MUSIC_LEVEL_INTRO);
    EXPECT_EQ(_audio_music_current, MUSIC_LEVEL_INTRO);
    EXPECT_FALSE(playing(MUSIC_MENU_LOOP));
    EXPECT_TRUE(playing(MUSIC_LEVEL_INTRO));
    ASSERT_TRUE(feed_until([] { return _audio_music_current == MUSIC_LEVEL_LOOP; }));
    audio_music_play(MUSIC_NONE);
    EXPECT_EQ(_audio_music_current, MUSIC_NONE);
    for (int i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++)
        EXPECT_FALSE(playing(i)) << i;
}

TEST_F(Audio, PausedIntroDoesNotFlowOnUntilResumed) {
    start(300);
    audio_music_play(MUSIC_LEVEL_INTRO);
    audio_pause_music();
    EXPECT_TRUE(_audio_music_paused);
    EXPECT_FALSE(playing(MUSIC_LEVEL_INTRO));
    for (int i = 0; i < 50; i++) {
        audio_update_music();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(_audio_music_current, MUSIC_LEVEL_INTRO);
    audio_resume_music();
    EXPECT_FALSE(_audio_music_paused);
    EXPECT_TRUE(playing(MUSIC_LEVEL_INTRO));
    EXPECT_TRUE(feed_until([] { return _audio_music_current == MUSIC_LEVEL_LOOP; }));
}

// A pause that is never resumed (the last level won, then the game-over
// screen's track) must not keep the new track from reaching its loop.
TEST_F(Audio, StartingTrackClearsPause) {
    start(300);
    audio_music_play(MUSIC_LEVEL_INTRO);
    ASSERT_TRUE(feed_until([] { return _audio_music_current == MUSIC_LEVEL_LOOP; }));
    audio_pause_music();
    audio_music_play(MUSIC_MENU_INTRO);
    EXPECT_FALSE(_audio_music_paused);
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
    EXPECT_TRUE(feed_until([] { return _audio_music_current == MUSIC_MENU_LOOP; }));
}

TEST_F(Audio, ReenteringScreenKeepsItsTrackRunning) {
    start(3000);
    audio_music_play(MUSIC_MENU_INTRO);
    ASSERT_TRUE(feed_until([] { return GetMusicTimePlayed(music[MUSIC_MENU_INTRO]) > 0.2f; }));
    audio_music_play(MUSIC_MENU_INTRO);
    EXPECT_GT(GetMusicTimePlayed(music[MUSIC_MENU_INTRO]), 0.2f) << "restarted";
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
}

TEST_F(Audio, ModeCycleVisitsAllFourModes) {
    start(3000);
    audio_music_play(MUSIC_MENU_INTRO);
    ASSERT_TRUE(feed_until([] { return GetMusicTimePlayed(music[MUSIC_MENU_INTRO]) > 0.2f; }));
    EXPECT_FALSE(audio_update_controls()) << "no press, no change";

    // Effects on, music off: the track is starved where it is.
    press_music_action();
    EXPECT_TRUE(audio_update_controls());
    EXPECT_TRUE(audio_has_fx);
    EXPECT_FALSE(audio_has_music);
    unsigned long long fed = RLT_GetMusicFramesFed(music[MUSIC_MENU_INTRO]);
    for (int i = 0; i < 30; i++) {
        audio_update_music();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(RLT_GetMusicFramesFed(music[MUSIC_MENU_INTRO]), fed) << "fed while music is off";
    release_music_action();
    EXPECT_FALSE(audio_update_controls());

    // Effects off, music on: the starved track goes on from where it was.
    press_music_action();
    EXPECT_TRUE(audio_update_controls());
    EXPECT_FALSE(audio_has_fx);
    EXPECT_TRUE(audio_has_music);
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
    EXPECT_GT(GetMusicTimePlayed(music[MUSIC_MENU_INTRO]), 0.15f);
    audio_fx_play(FX_PUSH);
    EXPECT_FALSE(IsSoundPlaying(FX[FX_PUSH])) << "effects are dropped while off";
    release_music_action();

    // Both off: every track stopped.
    press_music_action();
    EXPECT_TRUE(audio_update_controls());
    EXPECT_FALSE(audio_has_fx);
    EXPECT_FALSE(audio_has_music);
    for (int i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++)
        EXPECT_FALSE(playing(i)) << i;
    release_music_action();

    // Both on: the current track starts again from its beginning.
    press_music_action();
    EXPECT_TRUE(audio_update_controls());
    EXPECT_TRUE(audio_has_fx);
    EXPECT_TRUE(audio_has_music);
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
    EXPECT_LT(GetMusicTimePlayed(music[MUSIC_MENU_INTRO]), 0.15f);
    audio_fx_play(FX_PUSH);
    EXPECT_TRUE(IsSoundPlaying(FX[FX_PUSH]));
    release_music_action();
}

TEST_F(Audio, MusicOffKeepsCurrentTrackAcrossScreens) {
    start(3000);
    audio_music_play(MUSIC_MENU_INTRO);
    audio_set_mode(false, true);
    EXPECT_FALSE(playing(MUSIC_MENU_INTRO));
    audio_music_play(MUSIC_LEVEL_INTRO);
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    for (int i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++)
        EXPECT_FALSE(playing(i)) << i;
    // (effects on, music off) -> (effects off, music on) brings the old track.
    press_music_action();
    EXPECT_TRUE(audio_update_controls());
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
    EXPECT_FALSE(playing(MUSIC_LEVEL_INTRO));
    release_music_action();
}

// Music switched off in the saved settings: the first screen's track is
// remembered, so switching music on plays it instead of staying silent.
TEST_F(Audio, MusicOffFromStartPlaysFirstTrackWhenSwitchedOn) {
    start(3000);
    audio_set_mode(false, false);
    audio_music_play(MUSIC_MENU_INTRO);
    EXPECT_FALSE(playing(MUSIC_MENU_INTRO));
    audio_music_play(MUSIC_LEVEL_INTRO);
    EXPECT_EQ(_audio_music_current, MUSIC_MENU_INTRO);
    press_music_action();
    EXPECT_TRUE(audio_update_controls()); // both off -> both on
    EXPECT_TRUE(audio_has_music);
    EXPECT_TRUE(playing(MUSIC_MENU_INTRO));
    release_music_action();
}

TEST_F(Audio, FourPressesReturnToBothOn) {
    start();
    for (int i = 0; i < 4; i++) {
        press_music_action();
        EXPECT_TRUE(audio_update_controls());
        release_music_action();
    }
    EXPECT_TRUE(audio_has_fx);
    EXPECT_TRUE(audio_has_music);
}

TEST_F(Audio, GamepadShoulderCyclesToo) {
    start();
    RLT_SetGamepadConnected(true);
    RLT_PushGamepadButton(GAMEPAD_BUTTON_LEFT_TRIGGER_1, true);
    RLT_PollInput();
    EXPECT_TRUE(audio_update_controls());
    EXPECT_FALSE(audio_has_music);
    RLT_PushGamepadButton(GAMEPAD_BUTTON_LEFT_TRIGGER_1, false);
    RLT_SetGamepadConnected(false);
    RLT_PollInput();
}

} // namespace
