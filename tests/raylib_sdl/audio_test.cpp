// Sounds and music streams on the dummy audio driver. Music is mixed by the
// test itself (RLT_MixMusic), so every frame of output can be checked.
#include "layer_helpers.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

// Counts the program's heap allocations, so a test can tell that a path
// runs without any.
static std::atomic<long> g_news{0};

// GCC pairs the inlined free with std::allocator's new and warns, though both
// sides are replaced here together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int RAMP_FRAMES = 30000; // 0.68 s at 44100 Hz

// A mono 16-bit WAV at the mixer's rate whose sample i is i: the value heard
// tells the position in the track.
void write_ramp_wav(const char *path, int frames, int step) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; i++)
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(i * step % 30000);
    pvtest::write_wav(path, 44100, samples);
}

// The position a mixed sample came from (for a ramp of step 1 at full volume).
int ramp_index(float v) { return static_cast<int>(std::lround(v * 32768.0f)); }

class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        RLT_SetFixedFrameTime(1.0f / 60.0f);
        InitAudioDevice();
        ASSERT_TRUE(IsAudioDeviceReady());
        RLT_SetAudioManual(true);
        SetMasterVolume(1.0f);
        write_ramp_wav("assets/ramp.wav", RAMP_FRAMES, 1);
    }
    void TearDown() override {
        RLT_SetAudioManual(false);
        CloseAudioDevice();
        RLT_SetFixedFrameTime(0);
    }
    // Mixes n frames; returns the left channel.
    static std::vector<float> mix(int n, std::vector<float> *right = nullptr) {
        std::vector<float> out(static_cast<size_t>(n) * 2);
        RLT_MixMusic(out.data(), n);
        std::vector<float> left(static_cast<size_t>(n));
        if (right) right->resize(static_cast<size_t>(n));
        for (int i = 0; i < n; i++) {
            left[i] = out[i * 2];
            if (right) (*right)[i] = out[i * 2 + 1];
        }
        return left;
    }
    static void end_frame() { EndDrawing(); }
    pvtest::TempDir dir_;
};

TEST_F(Audio, DifferentSoundsPlayTogether) {
    write_ramp_wav("assets/long1.wav", 44100 * 6, 1);
    write_ramp_wav("assets/long3.wav", 44100 * 6, 3);
    Sound a = LoadSound("assets/long1.wav");
    Sound b = LoadSound("assets/long3.wav");
    PlaySound(a);
    PlaySound(b);
    EXPECT_TRUE(IsSoundPlaying(a));
    EXPECT_TRUE(IsSoundPlaying(b));
    EXPECT_EQ(RLT_CountPlayingSounds(), 2);
    UnloadSound(a); // unloading a playing sound stops it first
    EXPECT_EQ(RLT_CountPlayingSounds(), 1);
    UnloadSound(b);
    EXPECT_EQ(RLT_CountPlayingSounds(), 0);
}

TEST_F(Audio, MissingOrBrokenFilesGiveInvalidSoundAndMusic) {
    pvtest::write_file("assets/junk.mp3", std::string(4000, 'x'));
    pvtest::write_file("assets/junk.wav", "RIFF1234WAVEjunk");
    write_ramp_wav("assets/empty.wav", 0, 1);
    for (const char *path : {"assets/none.wav", "assets/none.mp3", "assets/junk.mp3",
                             "assets/junk.wav", "assets/empty.wav", "assets", ""}) {
        SCOPED_TRACE(path);
        Sound s = LoadSound(path);
        EXPECT_FALSE(IsSoundValid(s));
        PlaySound(s);
        EXPECT_FALSE(IsSoundPlaying(s));
        StopSound(s);
        UnloadSound(s);
        Music m = LoadMusicStream(path);
        EXPECT_FALSE(IsMusicValid(m));
        PlayMusicStream(m);
        UpdateMusicStream(m);
        EXPECT_FALSE(IsMusicStreamPlaying(m));
        EXPECT_EQ(GetMusicTimePlayed(m), 0.0f);
        UnloadMusicStream(m);
    }
    EXPECT_FALSE(IsSoundValid(LoadSound(nullptr)));
    EXPECT_FALSE(IsMusicValid(LoadMusicStream(nullptr)));
}

TEST_F(Audio, SoundsFromWavAndMp3PlayAndRestart) {
    // Six seconds each, so they are still sounding when checked.
    write_ramp_wav("assets/long.wav", 44100 * 6, 1);
    const std::string mp3 = pvtest::source_path("tests/raylib_sdl/fixtures/long_tone.mp3");
    for (const std::string &path : {std::string("assets/long.wav"), mp3}) {
        SCOPED_TRACE(path);
        Sound s = LoadSound(path.c_str());
        ASSERT_TRUE(IsSoundValid(s));
        EXPECT_GT(s.frameCount, 20000u);
        EXPECT_FALSE(IsSoundPlaying(s));
        PlaySound(s);
        EXPECT_TRUE(IsSoundPlaying(s));
        EXPECT_EQ(RLT_CountPlayingSounds(), 1);
        int channel = RLT_GetSoundChannel(s);
        unsigned starts = RLT_GetSoundStarts(s);
        PlaySound(s); // restarts in place rather than stacking a second copy
        PlaySound(s);
        EXPECT_TRUE(IsSoundPlaying(s));
        EXPECT_EQ(RLT_CountPlayingSounds(), 1);
        EXPECT_EQ(RLT_GetSoundChannel(s), channel);
        EXPECT_EQ(RLT_GetSoundStarts(s), starts + 2);
        StopSound(s);
        EXPECT_FALSE(IsSoundPlaying(s));
        EXPECT_EQ(RLT_CountPlayingSounds(), 0);
        UnloadSound(s);
    }
}

// The game's audio modes rely on this: a track that is not fed during a
// frame falls silent where it is, and goes on from exactly there when fed.
TEST_F(Audio, MusicNotFedHoldsItsPlaceAndResumesFromIt) {
    Music m = LoadMusicStream("assets/ramp.wav");
    ASSERT_TRUE(IsMusicValid(m));
    PlayMusicStream(m);
    int next = 0; // the ramp index we expect to hear next
    for (int f = 0; f < 3; f++) {
        UpdateMusicStream(m);
        std::vector<float> out = mix(700);
        for (int i = 0; i < 700; i += 50)
            ASSERT_EQ(ramp_index(out[i]), next + i);
        next += 700;
        end_frame();
    }
    unsigned long long fed = RLT_GetMusicFramesFed(m);
    float played = GetMusicTimePlayed(m);
    EXPECT_NEAR(played, 2100.0f / 44100.0f, 1e-4);
    // The mixer drains what was decoded in the frame the track was last fed...
    std::vector<float> tail = mix(300);
    EXPECT_EQ(ramp_index(tail[0]), next);
    next += 300;
    end_frame();
    // ...then nothing more once a frame passed without feeding.
    for (int f = 0; f < 3; f++) {
        std::vector<float> out = mix(700);
        for (float v : out)
            ASSERT_EQ(v, 0.0f);
        end_frame();
    }
    EXPECT_EQ(RLT_GetMusicFramesFed(m), fed);
    EXPECT_NEAR(GetMusicTimePlayed(m), 2400.0f / 44100.0f, 1e-4);
    EXPECT_TRUE(IsMusicStreamPlaying(m));
    UpdateMusicStream(m);
    std::vector<float> resumed = mix(500);
    EXPECT_EQ(ramp_index(resumed[0]), next);
    EXPECT_EQ(ramp_index(resumed[499]), next + 499);
    EXPECT_GT(RLT_GetMusicFramesFed(m), fed);
    UnloadMusicStream(m);
}

TEST_F(Audio, FeedingMusicReusesItsBufferFrameAfterFrame) {
    Music m = LoadMusicStream("assets/ramp.wav");
    ASSERT_TRUE(IsMusicValid(m));
    PlayMusicStream(m);
    std::vector<float> out(2000);
    UpdateMusicStream(m); // the first feed may size the buffer
    long before = g_news.load();
    int next = 0;
    for (int f = 0; f < 40; f++) { // wraps the looping track at least once
        RLT_MixMusic(out.data(), 1000);
        ASSERT_EQ(ramp_index(out[0]), next % RAMP_FRAMES);
        next += 1000;
        UpdateMusicStream(m);
    }
    EXPECT_EQ(g_news.load(), before);
    UnloadMusicStream(m);
}

// Drives a track to its end, feeding every "frame" of 1000 mixed frames.
int play_frames(Music m, int frames, std::vector<int> *heard) {
    int silent = 0;
    for (int f = 0; f < frames; f++) {
        UpdateMusicStream(m);
        std::vector<float> out(2000);
        RLT_MixMusic(out.data(), 1000);
        for (int i = 0; i < 1000; i++) {
            if (heard) heard->push_back(ramp_index(out[i * 2]));
            silent += out[i * 2] == 0.0f && i > 0;
        }
        EndDrawing();
    }
    return silent;
}

TEST_F(Audio, NonLoopingTrackStopsAtItsEndAndPlaysAgainFromTheStart) {
    Music m = LoadMusicStream("assets/ramp.wav");
    m.looping = false;
    PlayMusicStream(m);
    EXPECT_TRUE(IsMusicStreamPlaying(m));
    std::vector<int> heard;
    play_frames(m, 35, &heard);
    EXPECT_FALSE(IsMusicStreamPlaying(m));
    EXPECT_EQ(heard[RAMP_FRAMES - 1], RAMP_FRAMES - 1);
    EXPECT_EQ(heard[RAMP_FRAMES], 0); // silence after the end
    EXPECT_EQ(heard.back(), 0);
    PlayMusicStream(m);
    EXPECT_TRUE(IsMusicStreamPlaying(m));
    heard.clear();
    play_frames(m, 1, &heard);
    EXPECT_EQ(heard[0], 0);
    EXPECT_EQ(heard[999], 999);
    UnloadMusicStream(m);
}

TEST_F(Audio, LoopingTrackWrapsAround) {
    Music m = LoadMusicStream("assets/ramp.wav");
    ASSERT_TRUE(m.looping); // raylib's default
    PlayMusicStream(m);
    std::vector<int> heard;
    play_frames(m, 40, &heard);
    EXPECT_TRUE(IsMusicStreamPlaying(m));
    EXPECT_EQ(heard[RAMP_FRAMES - 1], RAMP_FRAMES - 1);
    EXPECT_EQ(heard[RAMP_FRAMES], 0);
    EXPECT_EQ(heard[RAMP_FRAMES + 1234], 1234);
    EXPECT_NEAR(GetMusicTimePlayed(m), (40000.0f - RAMP_FRAMES) / 44100.0f, 1e-3);
    EXPECT_NEAR(GetMusicTimeLength(m), RAMP_FRAMES / 44100.0f, 1e-4);
    UnloadMusicStream(m);
}

TEST_F(Audio, PauseHoldsResumeContinuesStopRewinds) {
    Music m = LoadMusicStream("assets/ramp.wav");
    PlayMusicStream(m);
    std::vector<int> heard;
    play_frames(m, 2, &heard);
    PauseMusicStream(m);
    EXPECT_FALSE(IsMusicStreamPlaying(m));
    heard.clear();
    play_frames(m, 2, &heard);
    for (int v : heard)
        ASSERT_EQ(v, 0);
    ResumeMusicStream(m);
    EXPECT_TRUE(IsMusicStreamPlaying(m));
    heard.clear();
    play_frames(m, 1, &heard);
    EXPECT_EQ(heard[0], 2000);
    StopMusicStream(m);
    EXPECT_FALSE(IsMusicStreamPlaying(m));
    EXPECT_EQ(GetMusicTimePlayed(m), 0.0f);
    heard.clear();
    play_frames(m, 1, &heard);
    EXPECT_EQ(heard[500], 0);
    PlayMusicStream(m);
    heard.clear();
    play_frames(m, 1, &heard);
    EXPECT_EQ(heard[0], 0);
    EXPECT_EQ(heard[500], 500);
    UnloadMusicStream(m);
}

struct GainCase {
    float volume, pan, master, left, right;
};

TEST_F(Audio, VolumePanAndMasterVolumeScaleTheChannels) {
    const GainCase cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 0.0f, 1.0f, 0.5f, 0.5f},
        {1.0f, -1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
        {0.8f, 0.5f, 1.0f, 0.4f, 0.8f},  {1.0f, 0.0f, 0.25f, 0.25f, 0.25f},
    };
    Music m = LoadMusicStream("assets/ramp.wav");
    for (const GainCase &c : cases) {
        SetMusicVolume(m, c.volume);
        SetMusicPan(m, c.pan);
        SetMasterVolume(c.master);
        PlayMusicStream(m);
        UpdateMusicStream(m);
        std::vector<float> right;
        std::vector<float> left = mix(1000, &right);
        float reference = 999.0f / 32768.0f;
        EXPECT_NEAR(left[999], reference * c.left, 1e-5) << c.volume << " " << c.pan;
        EXPECT_NEAR(right[999], reference * c.right, 1e-5) << c.volume << " " << c.pan;
    }
    SetMasterVolume(1.0f);
    UnloadMusicStream(m);
}

TEST_F(Audio, SeveralTracksPlayAtOnce) {
    write_ramp_wav("assets/ramp3.wav", RAMP_FRAMES, 3);
    Music a = LoadMusicStream("assets/ramp.wav");
    Music b = LoadMusicStream("assets/ramp3.wav");
    ASSERT_TRUE(IsMusicValid(a));
    ASSERT_TRUE(IsMusicValid(b));
    PlayMusicStream(a);
    PlayMusicStream(b);
    UpdateMusicStream(a);
    UpdateMusicStream(b);
    std::vector<float> out = mix(1000);
    EXPECT_EQ(ramp_index(out[100]), 100 + 300);
    EndDrawing();
    // Only b is fed from now on: a falls silent, b goes on.
    UpdateMusicStream(b);
    mix(5000); // drain what a had decoded during the last frame it was fed
    EndDrawing();
    UpdateMusicStream(b);
    std::vector<float> only_b = mix(10);
    // b alone steps by 3 a sample; any of a leaking in would step by 4.
    for (size_t i = 1; i < only_b.size(); i++) {
        int step = (ramp_index(only_b[i]) - ramp_index(only_b[i - 1]) + 30000) % 30000;
        EXPECT_EQ(step, 3) << i;
    }
    EXPECT_TRUE(IsMusicStreamPlaying(a));
    EXPECT_TRUE(IsMusicStreamPlaying(b));
    UnloadMusicStream(a);
    UnloadMusicStream(b);
}

// The real device (here SDL's silent driver) drains the tracks by itself.
TEST_F(Audio, TheDeviceMixesMusicWhenNotDrivenByHand) {
    RLT_SetAudioManual(false);
    Music m = LoadMusicStream("assets/ramp.wav");
    PlayMusicStream(m);
    for (int i = 0; i < 300 && GetMusicTimePlayed(m) == 0.0f; i++) {
        UpdateMusicStream(m);
        EndDrawing();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(GetMusicTimePlayed(m), 0.0f);
    UnloadMusicStream(m);
}

TEST_F(Audio, Mp3MusicStreams) {
    Music m = LoadMusicStream(pvtest::source_path("tests/raylib_sdl/fixtures/tone.mp3").c_str());
    ASSERT_TRUE(IsMusicValid(m));
    EXPECT_NEAR(GetMusicTimeLength(m), 0.5f, 0.05f);
    m.looping = false;
    PlayMusicStream(m);
    float loudest = 0;
    for (int f = 0; f < 30; f++) {
        UpdateMusicStream(m);
        for (float v : mix(1000))
            loudest = std::max(loudest, std::fabs(v));
        EndDrawing();
    }
    EXPECT_GT(loudest, 0.1f);
    EXPECT_FALSE(IsMusicStreamPlaying(m));
    UnloadMusicStream(m);
}

// With no usable sound device the game still starts, silently.
TEST(AudioDevice, MissingSoundDeviceFallsBackToSilence) {
    pvtest::TempDir dir;
    write_ramp_wav("assets/ramp.wav", 1000, 1);
    RLT_SetAudioDriver("no-such-sound-system");
    InitAudioDevice();
    RLT_SetAudioDriver("dummy");
    ASSERT_TRUE(IsAudioDeviceReady());
    Sound s = LoadSound("assets/ramp.wav");
    Music m = LoadMusicStream("assets/ramp.wav");
    EXPECT_TRUE(IsSoundValid(s));
    EXPECT_TRUE(IsMusicValid(m));
    PlaySound(s);
    PlayMusicStream(m);
    UpdateMusicStream(m);
    EXPECT_TRUE(IsMusicStreamPlaying(m));
    CloseAudioDevice();
    // Unloading after the device is closed is still safe.
    UnloadSound(s);
    UnloadMusicStream(m);
}

TEST(AudioDevice, NothingLoadsWithoutTheDevice) {
    pvtest::TempDir dir;
    write_ramp_wav("assets/ramp.wav", 1000, 1);
    EXPECT_FALSE(IsAudioDeviceReady());
    EXPECT_FALSE(IsSoundValid(LoadSound("assets/ramp.wav")));
    EXPECT_FALSE(IsMusicValid(LoadMusicStream("assets/ramp.wav")));
    InitAudioDevice();
    EXPECT_TRUE(IsAudioDeviceReady());
    CloseAudioDevice();
    EXPECT_FALSE(IsAudioDeviceReady());
}

} // namespace
