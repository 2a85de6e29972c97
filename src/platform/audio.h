// Sound effects, the background music (an intro that flows into a loop) and
// the four audio modes the player cycles through.
#pragma once

#include <cstdint>

#include "raylib.h"

enum : uint8_t {
    FX_GRAVITY_UP = 0,
    FX_GRAVITY_DOWN = 1,
    FX_SWITCH = 2,
    FX_KEYCARD_PICK = 3,
    FX_KEYCARD = 4,
    FX_RESET = 5,
    FX_EXIT_OPEN = 6,
    FX_EXIT_CLOSES = 7,
    FX_PUSH = 8,
    FX_END_LEVEL = 9,
    FX_COUNT = 10,
};

enum : uint8_t {
    MUSIC_NONE = 0,
    MUSIC_LEVEL_INTRO = 1,
    MUSIC_LEVEL_LOOP = 2,
    MUSIC_MENU_INTRO = 3,
    MUSIC_MENU_LOOP = 4,
    MUSIC_COUNT = 5,
};

extern Sound FX[FX_COUNT];
// Slot MUSIC_NONE is never loaded.
extern Music music[MUSIC_COUNT];
extern bool audio_has_music;
extern bool audio_has_fx;
// Set on a thread that plays the rules for the solver: its pushes and switches
// must not be heard.
extern thread_local constinit bool audio_fx_silent;
extern bool _audio_init;
extern bool _audio_music_paused;
extern uint8_t _audio_music_current;

// Opens the device and starts loading every effect and track, on a thread of
// its own where there is one; audio_init then waits for them.
void audio_begin_loading();
// Opens the device and loads every effect and track (what audio_begin_loading
// started, if it was called); false on the first file that does not load.
bool audio_init();
// Waits for what audio_begin_loading started and releases it all, device
// included: the start failed before the audio was wanted.
void audio_drop_loading();
// Releases everything; does nothing unless audio_init succeeded.
void audio_quit();
void audio_fx_play(uint8_t fx);
// Starts a track from its beginning, unless it (or its loop, for an intro) is
// already playing. MUSIC_NONE stops all music.
void audio_music_play(uint8_t track);
// Feeds the current track and moves an intro that ended on to its loop.
void audio_update_music();
// Steps the audio mode when the music action was pressed; true when it did.
bool audio_update_controls();
void audio_pause_music();
void audio_resume_music();
// Sets both switches at once (the saved settings at start).
void audio_set_mode(bool has_music, bool has_fx);

// Loaders, one file each.
bool _audio_load_fx(uint8_t index, const char *path);
bool _audio_load_music(uint8_t index, const char *path, bool loops);
