// Sounds and music in the browser: Web Audio plays them (rl_web_library.js),
// and the browser decodes WAV and MP3 itself, so nothing is decoded here. A
// Sound or Music keeps the browser's clip or track number where the desktop
// keeps its buffers.
#include "rl_web.h"

#include <cstdint>

extern "C" {
int rlweb_audio_open(void);
void rlweb_audio_close(void);
void rlweb_master_volume(float volume);
int rlweb_clip_load(const unsigned char *data, int size);
void rlweb_clip_unload(int id);
double rlweb_clip_length(int id);
void rlweb_sound_play(int id);
void rlweb_sound_stop(int id);
int rlweb_sound_playing(int id);
int rlweb_track_new(int clip);
void rlweb_track_free(int id);
void rlweb_track_command(int id, int command, int loop);
int rlweb_track_playing(int id);
void rlweb_track_feed(int id);
void rlweb_track_set(int id, float volume, float pan);
double rlweb_track_time(int id);
void rlweb_tracks_frame_end(void);
}

// Command numbers for rlweb_track_command: the order gives PLAY 0, STOP 1, PAUSE 2 and RESUME 3,
// so reordering them changes what every music call sends.
enum : int { TRACK_PLAY, TRACK_STOP, TRACK_PAUSE, TRACK_RESUME };

// Set by InitAudioDevice whatever rlweb_audio_open returned; while false, loads give empty handles
// and the frame-end hook sends nothing.
static bool _rl_audio_ready = false;

// What a music's ctxData points to.
struct RlWebTrack {
    // A music keeps its clip, the loaded file, and a track that plays it; volume and pan are kept
    // here because rlweb_track_set always takes both together.
    int clip;
    int track;
    float volume;
    float pan;
};

// A clip id rides in the Sound's buffer pointer, so id 0 becomes a null pointer and reads as no
// sound; _rl_ptr_id turns the pointer back into the id.
static void *_rl_id_ptr(int id) { return reinterpret_cast<void *>(static_cast<std::intptr_t>(id)); }
static int _rl_ptr_id(const void *p) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(p));
}

// A browser that cannot play sound still runs the game, silently.
void InitAudioDevice(void) {
    if (_rl_audio_ready) return;
    rlweb_audio_open();
    _rl_audio_ready = true;
}

void CloseAudioDevice(void) {
    if (!_rl_audio_ready) return;
    rlweb_audio_close();
    _rl_audio_ready = false;
}

bool IsAudioDeviceReady(void) { return _rl_audio_ready; }

void SetMasterVolume(float volume) {
    rlweb_master_volume(volume < 0 ? 0 : volume > 1 ? 1 : volume);
}

// Reads the whole file, hands its bytes to the browser side and frees them as soon as that call
// returns; gives 0 without audio, for a null name, an unreadable file or an empty one.
static int _rl_clip_load(const char *fileName) {
    if (!_rl_audio_ready || fileName == nullptr) return 0;
    int size = 0;
    unsigned char *bytes = LoadFileData(fileName, &size);
    if (bytes == nullptr) return 0;
    const int id = size > 0 ? rlweb_clip_load(bytes, size) : 0;
    UnloadFileData(bytes);
    return id;
}

Sound LoadSound(const char *fileName) {
    Sound sound = {};
    const int id = _rl_clip_load(fileName);
    if (id == 0) return sound;
    sound.stream.buffer = _rl_id_ptr(id);
    sound.stream.channels = 2;
    sound.frameCount = 1; // known once the browser has decoded it
    return sound;
}

// frameCount is set to 1 at load, so a loaded sound counts as valid before its real length is
// known.
bool IsSoundValid(Sound sound) { return sound.stream.buffer != nullptr && sound.frameCount > 0; }

void UnloadSound(Sound sound) {
    if (sound.stream.buffer != nullptr) rlweb_clip_unload(_rl_ptr_id(sound.stream.buffer));
}

void PlaySound(Sound sound) {
    if (sound.stream.buffer != nullptr) rlweb_sound_play(_rl_ptr_id(sound.stream.buffer));
}

void StopSound(Sound sound) {
    if (sound.stream.buffer != nullptr) rlweb_sound_stop(_rl_ptr_id(sound.stream.buffer));
}

bool IsSoundPlaying(Sound sound) {
    return sound.stream.buffer != nullptr && rlweb_sound_playing(_rl_ptr_id(sound.stream.buffer));
}

Music LoadMusicStream(const char *fileName) {
    Music music = {};
    const int clip = _rl_clip_load(fileName);
    if (clip == 0) return music;
    // Owned by the Music until UnloadMusicStream deletes it; ctxData and stream.buffer both point
    // to it, and only ctxData is read back.
    auto *t = new RlWebTrack{clip, rlweb_track_new(clip), 1.0f, 0.0f};
    music.ctxData = t;
    music.stream.buffer = t;
    music.stream.channels = 2;
    music.frameCount = 1; // known once the browser has decoded it
    // Music loops by default, and the flag is sent again with every command, so the looping value
    // of the copy passed in is what counts.
    music.looping = true;
    return music;
}

static RlWebTrack *_rl_track(Music music) { return static_cast<RlWebTrack *>(music.ctxData); }

bool IsMusicValid(Music music) { return music.ctxData != nullptr && music.frameCount > 0; }

void UnloadMusicStream(Music music) {
    RlWebTrack *t = _rl_track(music);
    if (t == nullptr) return;
    // The track goes before the clip it plays from.
    rlweb_track_free(t->track);
    rlweb_clip_unload(t->clip);
    delete t;
}

static void _rl_track_command(Music music, int command) {
    if (RlWebTrack *t = _rl_track(music)) rlweb_track_command(t->track, command, music.looping);
}

void PlayMusicStream(Music music) { _rl_track_command(music, TRACK_PLAY); }
void StopMusicStream(Music music) { _rl_track_command(music, TRACK_STOP); }
void PauseMusicStream(Music music) { _rl_track_command(music, TRACK_PAUSE); }
void ResumeMusicStream(Music music) { _rl_track_command(music, TRACK_RESUME); }

bool IsMusicStreamPlaying(Music music) {
    RlWebTrack *t = _rl_track(music);
    return t != nullptr && rlweb_track_playing(t->track) != 0;
}

void UpdateMusicStream(Music music) {
    if (RlWebTrack *t = _rl_track(music)) rlweb_track_feed(t->track);
}

void SetMusicVolume(Music music, float volume) {
    RlWebTrack *t = _rl_track(music);
    if (t == nullptr) return;
    // Volume has a floor of 0 but no ceiling here, unlike SetMasterVolume's range of 0 to 1.
    t->volume = volume < 0 ? 0 : volume;
    rlweb_track_set(t->track, t->volume, t->pan);
}

// raylib's pan: 0 is the centre, -1 full left, 1 full right.
void SetMusicPan(Music music, float pan) {
    RlWebTrack *t = _rl_track(music);
    if (t == nullptr) return;
    // Example: 1.5 is held to 1 and -3 to -1.
    t->pan = pan < -1 ? -1 : pan > 1 ? 1 : pan;
    rlweb_track_set(t->track, t->volume, t->pan);
}

float GetMusicTimeLength(Music music) {
    RlWebTrack *t = _rl_track(music);
    return t != nullptr ? static_cast<float>(rlweb_clip_length(t->clip)) : 0.0f;
}

float GetMusicTimePlayed(Music music) {
    RlWebTrack *t = _rl_track(music);
    return t != nullptr ? static_cast<float>(rlweb_track_time(t->track)) : 0.0f;
}

void rl_audio_frame_end(void) {
    // Sends nothing while audio is closed; otherwise ends the frame for every track in one call.
    if (_rl_audio_ready) rlweb_tracks_frame_end();
}
