#include "platform/audio.h"

#include <thread>

#include "platform/input.h"

Sound FX[FX_COUNT] = {};
Music music[MUSIC_COUNT] = {};
bool audio_has_music = true;
bool audio_has_fx = true;
bool _audio_init = false;
bool _audio_music_paused = false;
uint8_t _audio_music_current = MUSIC_NONE;

static constexpr const char *_audio_fx_paths[FX_COUNT] = {
    "assets/gravity_up.wav",   "assets/gravity_down.wav", "assets/switch.wav",
    "assets/keycard_pick.wav", "assets/keycard.wav",      "assets/reset.wav",
    "assets/exit_open.wav",    "assets/exit_closes.wav",  "assets/push.wav",
    "assets/end_level.mp3",
};

struct _AudioTrack {
    const char *path;
    bool loops;
};

static constexpr _AudioTrack _audio_tracks[MUSIC_COUNT] = {
    {nullptr, false},
    {"assets/m1_intro.mp3", false},
    {"assets/m1_loop.mp3", true},
    {"assets/m2_intro.mp3", false},
    {"assets/m2_loop.mp3", true},
};

bool _audio_load_fx(uint8_t index, const char *path) {
    FX[index] = LoadSound(path);
    return IsSoundValid(FX[index]);
}

bool _audio_load_music(uint8_t index, const char *path, bool loops) {
    music[index] = LoadMusicStream(path);
    if (!IsMusicValid(music[index])) return false;
    SetMusicPan(music[index], 0.0f);
    SetMusicVolume(music[index], 0.8f);
    music[index].looping = loops;
    return true;
}

static void _audio_unload_all() {
    for (Sound &sound : FX) {
        if (IsSoundValid(sound)) UnloadSound(sound);
        sound = Sound{};
    }
    for (Music &track : music) {
        if (IsMusicValid(track)) UnloadMusicStream(track);
        track = Music{};
    }
}

static bool _audio_load_all() {
    for (uint8_t i = 0; i < FX_COUNT; i++) {
        if (!_audio_load_fx(i, _audio_fx_paths[i])) return false;
    }
    for (uint8_t i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++) {
        if (!_audio_load_music(i, _audio_tracks[i].path, _audio_tracks[i].loops)) return false;
    }
    return true;
}

// The effects and tracks are decoded on a thread of their own while the rest
// of the start goes on, which needs none of them. A page has no threads to
// spare: it loads them at once.
static std::thread _audio_loader;
static bool _audio_loading = false;
static bool _audio_loaded = false;

void audio_begin_loading() {
    if (_audio_init || _audio_loading) return;
    InitAudioDevice();
    _audio_loading = true;
#ifdef __EMSCRIPTEN__
    _audio_loaded = _audio_load_all();
#else
    _audio_loader = std::thread([] {
        _audio_loaded = _audio_load_all();
        ReleaseThreadResources();
    });
#endif
}

static bool _audio_finish_loading() {
    if (!_audio_loading) audio_begin_loading();
    if (_audio_loader.joinable()) _audio_loader.join();
    _audio_loading = false;
    return _audio_loaded;
}

void audio_drop_loading() {
    if (!_audio_loading) return;
    _audio_finish_loading();
    _audio_unload_all();
    CloseAudioDevice();
}

bool audio_init() {
    if (!_audio_finish_loading()) {
        // The game cannot go on without its sounds; release what did load so
        // the device is not left open behind the fatal screen.
        _audio_unload_all();
        CloseAudioDevice();
        return false;
    }
    SetMasterVolume(0.5f);
    audio_has_music = true;
    audio_has_fx = true;
    _audio_init = true;
    _audio_music_paused = false;
    _audio_music_current = MUSIC_NONE;
    return true;
}

void audio_quit() {
    if (!_audio_init) return;
    _audio_unload_all();
    CloseAudioDevice();
    _audio_init = false;
    _audio_music_current = MUSIC_NONE;
    _audio_music_paused = false;
}

thread_local constinit bool audio_fx_silent = false;

void audio_fx_play(uint8_t fx) {
    if (audio_fx_silent || !audio_has_fx || !_audio_init || fx >= FX_COUNT) return;
    PlaySound(FX[fx]);
}

static void _audio_stop_all_music() {
    if (!_audio_init) return;
    for (uint8_t i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++)
        StopMusicStream(music[i]);
}

// The track asked for is already under way: itself, or the loop its intro
// flowed into.
static bool _audio_music_keeps_playing(uint8_t track) {
    uint8_t current = _audio_music_current;
    if (current == MUSIC_NONE || !IsMusicStreamPlaying(music[current])) return false;
    if (track == current) return true;
    if (track == MUSIC_MENU_INTRO && current == MUSIC_MENU_LOOP) return true;
    return track == MUSIC_LEVEL_INTRO && current == MUSIC_LEVEL_LOOP;
}

void audio_music_play(uint8_t track) {
    if (track >= MUSIC_COUNT) return;
    if (!audio_has_music) {
        // Music was switched off before any track started (a saved setting):
        // remember the screen's track so switching music on brings it.
        if (_audio_music_current == MUSIC_NONE) _audio_music_current = track;
        return;
    }
    if (!_audio_init) return;
    if (_audio_music_keeps_playing(track)) return;
    for (uint8_t i = MUSIC_LEVEL_INTRO; i < MUSIC_COUNT; i++) {
        if (i != track) StopMusicStream(music[i]);
    }
    if (track != MUSIC_NONE) PlayMusicStream(music[track]);
    _audio_music_current = track;
    // A new track must be free to flow from its intro into its loop, even when
    // the pause before it (the level-complete jingle) was never resumed.
    _audio_music_paused = false;
}

static uint8_t _audio_loop_after(uint8_t track) {
    if (track == MUSIC_LEVEL_INTRO) return MUSIC_LEVEL_LOOP;
    if (track == MUSIC_MENU_INTRO) return MUSIC_MENU_LOOP;
    return MUSIC_NONE;
}

void audio_update_music() {
    if (!audio_has_music || !_audio_init) return;
    uint8_t current = _audio_music_current;
    if (current == MUSIC_NONE) return;
    UpdateMusicStream(music[current]);
    if (_audio_music_paused) return;
    if (IsMusicStreamPlaying(music[current])) return;
    uint8_t loop = _audio_loop_after(current);
    if (loop == MUSIC_NONE) return;
    StopMusicStream(music[current]);
    _audio_music_current = loop;
    PlayMusicStream(music[loop]);
}

static void _audio_music_restore() {
    if (_audio_music_current != MUSIC_NONE) audio_music_play(_audio_music_current);
}

bool audio_update_controls() {
    if (!input_is_pressed_nav(INPUT_NAV_MUSIC)) return false;
    if (audio_has_fx && audio_has_music) {
        // The current track is no longer fed and falls silent where it is.
        audio_has_music = false;
    } else if (audio_has_fx) {
        audio_has_fx = false;
        audio_has_music = true;
        _audio_music_restore();
    } else if (audio_has_music) {
        audio_has_music = false;
        _audio_stop_all_music();
    } else {
        audio_has_fx = true;
        audio_has_music = true;
        _audio_music_restore();
    }
    return true;
}

void audio_pause_music() {
    if (!audio_has_music) return;
    if (_audio_init && _audio_music_current != MUSIC_NONE)
        PauseMusicStream(music[_audio_music_current]);
    _audio_music_paused = true;
}

void audio_resume_music() {
    if (!audio_has_music) return;
    if (_audio_init && _audio_music_current != MUSIC_NONE)
        ResumeMusicStream(music[_audio_music_current]);
    _audio_music_paused = false;
}

void audio_set_mode(bool has_music, bool has_fx) {
    if (!has_music) _audio_stop_all_music();
    audio_has_music = has_music;
    audio_has_fx = has_fx;
}
