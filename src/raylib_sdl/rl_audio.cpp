// The audio device and sound effects. Effects are fully decoded SDL_mixer
// chunks played on its channels; music streams are mixed by this layer itself
// (rl_music.cpp) through SDL_mixer's music hook, because SDL_mixer plays only
// one Mix_Music at a time and the game keeps several tracks alive at once.
#include "rl_audio_source.h"
#include "rl_sdl.h"
#include "rl_test.h"

#include <SDL_mixer.h>
#include <cmath>
#include <string>

float rl_master_volume = 1.0f;
bool rl_audio_manual = false;
static bool _rl_audio_ready;
static int _rl_sounds_loaded = 0;

// What a Sound's stream.buffer points to.
struct RlSound {
    Mix_Chunk *chunk;
    int channel; // where it last started, -1 before
    unsigned starts;
};

static void SDLCALL _rl_music_hook(void *, Uint8 *stream, int len) {
    if (rl_audio_manual) return;
    const int frame_bytes = static_cast<int>(sizeof(float)) * RL_AUDIO_CHANNELS;
    rl_music_mix(reinterpret_cast<float *>(stream), len / frame_bytes);
}

static bool _rl_open_mixer(void) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The mixer works in float stereo; SDL converts for the device if needed.
    if (Mix_OpenAudioDevice(RL_AUDIO_RATE, AUDIO_F32SYS, RL_AUDIO_CHANNELS, 1024, nullptr, 0) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// A machine without a usable sound device still runs the game, silently:
// SDL's silent driver takes the device's place, so sounds and music load
// and play as usual and nothing reports a failure the player cannot fix.
void InitAudioDevice(void) {
    if (_rl_audio_ready) return;
    if (!_rl_open_mixer()) {
        SDL_Log("AUDIO: no sound device (%s); running silently", SDL_GetError());
        const char *hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        std::string previous = hint ? hint : "";
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        bool ok = _rl_open_mixer();
        if (previous.empty())
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        else
            SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.c_str());
        if (!ok) {
            SDL_Log("AUDIO: no audio at all: %s", SDL_GetError());
            return;
        }
    }
    Mix_AllocateChannels(32);
    Mix_MasterVolume(static_cast<int>(std::lround(rl_master_volume * MIX_MAX_VOLUME)));
    Mix_HookMusic(_rl_music_hook, nullptr);
    _rl_audio_ready = true;
}

int RLT_CountPlayingSounds(void) { return _rl_audio_ready ? Mix_Playing(-1) : 0; }

void RLT_SetAudioDriver(const char *name) {
    if (name)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, name);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

void CloseAudioDevice(void) {
    if (!_rl_audio_ready) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    rl_music_stop_all();
    _rl_audio_ready = false;
}

bool IsAudioDeviceReady(void) { return _rl_audio_ready; }

void SetMasterVolume(float volume) {
    rl_master_volume = std::fmin(1.0f, std::fmax(0.0f, volume));
    if (_rl_audio_ready) {
        Mix_MasterVolume(static_cast<int>(std::lround(rl_master_volume * MIX_MAX_VOLUME)));
    }
}

// WAV and MP3 alike: SDL_mixer decodes either into a chunk.
Sound LoadSound(const char *fileName) {
    Sound sound = {};
    if (fileName == nullptr) return sound;
    rl_note_file_read(fileName);
    if (!_rl_audio_ready) return sound;
    Mix_Chunk *chunk = Mix_LoadWAV(fileName);
    if (chunk == nullptr) return sound;
    const Uint32 frame_bytes = sizeof(float) * RL_AUDIO_CHANNELS;
    if (chunk->alen < frame_bytes) {
        Mix_FreeChunk(chunk);
        return sound;
    }
    sound.stream.buffer = new RlSound{chunk, -1, 0};
    _rl_sounds_loaded++;
    sound.stream.sampleRate = RL_AUDIO_RATE;
    sound.stream.sampleSize = 32;
    sound.stream.channels = RL_AUDIO_CHANNELS;
    sound.frameCount = chunk->alen / frame_bytes;
    return sound;
}

bool IsSoundValid(Sound sound) { return sound.stream.buffer != nullptr && sound.frameCount > 0; }

static bool _rl_sound_on_channel(const RlSound *s) {
    return s->channel >= 0 && Mix_Playing(s->channel) && Mix_GetChunk(s->channel) == s->chunk;
}

void UnloadSound(Sound sound) {
    auto *s = static_cast<RlSound *>(sound.stream.buffer);
    if (s == nullptr) return;
    if (_rl_audio_ready && _rl_sound_on_channel(s)) Mix_HaltChannel(s->channel);
    Mix_FreeChunk(s->chunk);
    delete s;
    _rl_sounds_loaded--;
}

int RLT_CountLoadedSounds(void) { return _rl_sounds_loaded; }

// Playing a sound that is already playing starts it again from the top.
void PlaySound(Sound sound) {
    auto *s = static_cast<RlSound *>(sound.stream.buffer);
    if (s == nullptr || !_rl_audio_ready) return;
    if (_rl_sound_on_channel(s)) {
        Mix_HaltChannel(s->channel);
        s->channel = Mix_PlayChannel(s->channel, s->chunk, 0);
    } else {
        s->channel = Mix_PlayChannel(-1, s->chunk, 0);
    }
    if (s->channel >= 0) s->starts++;
}

int RLT_GetSoundChannel(Sound sound) {
    auto *s = static_cast<RlSound *>(sound.stream.buffer);
    return s != nullptr ? s->channel : -1;
}

unsigned RLT_GetSoundStarts(Sound sound) {
    auto *s = static_cast<RlSound *>(sound.stream.buffer);
    return s != nullptr ? s->starts : 0;
}

void StopSound(Sound sound) {
    auto *s = static_cast<RlSound *>(sound.stream.buffer);
    if (s != nullptr && _rl_audio_ready && _rl_sound_on_channel(s)) Mix_HaltChannel(s->channel);
}

bool IsSoundPlaying(Sound sound) {
    auto *s = static_cast<RlSound *>(sound.stream.buffer);
    return s != nullptr && _rl_audio_ready && _rl_sound_on_channel(s);
}
