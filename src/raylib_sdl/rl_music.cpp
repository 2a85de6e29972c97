// Music streams, mixed here rather than by SDL_mixer so that any number of
// tracks can exist and play at once. A track sounds only while the game feeds
// it: UpdateMusicStream decodes ahead into the track's ring, the mixer drains
// the ring, and a track that was not fed during a frame is held at its
// position until it is fed again.
#include "rl_audio_source.h"
#include "rl_sdl.h"
#include "rl_test.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

static const int RL_RING_FRAMES = 8192; // about 0.19 s decoded ahead

struct RlMusic {
    RlSource *source;
    std::vector<float> ring;        // RL_RING_FRAMES stereo frames
    std::vector<float> fresh;       // decoded outside the lock; kept so feeding never allocates
    unsigned long long written = 0; // frames ever put into the ring (fed)
    unsigned long long read = 0;    // frames ever taken out by the mixer
    unsigned long long played = 0;  // frames mixed since PlayMusicStream
    unsigned long long length = 0;  // the track's length in mixer frames
    bool source_done = false;       // decoder at the end, no loop
    bool playing = false;
    bool paused = false;
    bool held = false; // not fed during the last frame
    int fed_frame = -1;
    float volume = 1.0f;
    float pan = 0.0f;
};

static std::mutex _rl_music_lock; // guards every RlMusic and the list
static std::vector<RlMusic *> _rl_musics;

static RlMusic *_rl_music(const Music &music) { return static_cast<RlMusic *>(music.ctxData); }

Music LoadMusicStream(const char *fileName) {
    Music music = {};
    rl_note_file_read(fileName);
    if (!IsAudioDeviceReady()) return music;
    RlSource *source = rl_source_open(fileName);
    if (source == nullptr) return music;
    auto *m = new RlMusic;
    m->source = source;
    m->ring.assign(static_cast<size_t>(RL_RING_FRAMES) * RL_AUDIO_CHANNELS, 0.0f);
    m->length = static_cast<unsigned long long>(rl_source_frames(source)) * RL_AUDIO_RATE /
                rl_source_rate(source);
    {
        std::lock_guard<std::mutex> lock(_rl_music_lock);
        _rl_musics.push_back(m);
    }
    music.ctxData = m;
    music.ctxType = 1;
    music.looping = true;
    music.frameCount = rl_source_frames(source);
    music.stream.buffer = m;
    music.stream.sampleRate = rl_source_rate(source);
    music.stream.sampleSize = 32;
    music.stream.channels = RL_AUDIO_CHANNELS;
    return music;
}

bool IsMusicValid(Music music) { return music.ctxData != nullptr && music.frameCount > 0; }

static void _rl_music_free(RlMusic *m) {
    rl_source_close(m->source);
    delete m;
}

void UnloadMusicStream(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(_rl_music_lock);
        _rl_musics.erase(std::remove(_rl_musics.begin(), _rl_musics.end(), m), _rl_musics.end());
    }
    _rl_music_free(m);
}

void rl_music_stop_all(void) {
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    for (RlMusic *m : _rl_musics) {
        m->playing = false;
    }
}

// Back to the top with an empty ring; the caller holds the lock.
static void _rl_music_rewind(RlMusic *m) {
    rl_source_rewind(m->source);
    m->read = m->written;
    m->played = 0;
    m->source_done = false;
}

void PlayMusicStream(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    _rl_music_rewind(m);
    m->playing = true;
    m->paused = false;
    m->held = false;
}

void StopMusicStream(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    _rl_music_rewind(m);
    m->playing = false;
    m->paused = false;
}

void PauseMusicStream(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    m->paused = true;
}

void ResumeMusicStream(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    m->paused = false;
}

bool IsMusicStreamPlaying(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return false;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    return m->playing && !m->paused;
}

void SetMusicVolume(Music music, float volume) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    m->volume = std::fmax(0.0f, volume);
}

// -1 is fully left, 0 the centre, 1 fully right.
void SetMusicPan(Music music, float pan) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    m->pan = std::fmin(1.0f, std::fmax(-1.0f, pan));
}

float GetMusicTimeLength(Music music) {
    if (!IsMusicValid(music) || music.stream.sampleRate == 0) return 0;
    return static_cast<float>(music.frameCount) / static_cast<float>(music.stream.sampleRate);
}

float GetMusicTimePlayed(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return 0;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    unsigned long long at = m->length > 0 ? m->played % m->length : m->played;
    return static_cast<float>(at) / RL_AUDIO_RATE;
}

// Decodes ahead until the ring is full; a looping track starts over at its
// end. Decoding runs outside the lock so the mixer never waits on it.
void UpdateMusicStream(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return;
    int room = 0;
    {
        std::lock_guard<std::mutex> lock(_rl_music_lock);
        if (!m->playing || m->paused) return;
        m->fed_frame = rl_frame.count;
        m->held = false;
        if (m->source_done) return;
        room = RL_RING_FRAMES - static_cast<int>(m->written - m->read);
    }
    std::vector<float> &fresh = m->fresh;
    if (fresh.size() < static_cast<size_t>(room) * RL_AUDIO_CHANNELS)
        fresh.resize(static_cast<size_t>(room) * RL_AUDIO_CHANNELS);
    int got = 0, empty_reads = 0;
    bool done = false;
    while (got < room && !done) {
        int n = rl_source_read(m->source, fresh.data() + got * RL_AUDIO_CHANNELS, room - got);
        got += n;
        if (got >= room) break;
        // At the end of the file: loop, unless the file yields nothing at all.
        empty_reads = n == 0 ? empty_reads + 1 : 0;
        if (music.looping && empty_reads < 2)
            rl_source_rewind(m->source);
        else
            done = true;
    }
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    for (int i = 0; i < got; i++) {
        size_t slot = static_cast<size_t>((m->written + i) % RL_RING_FRAMES) * RL_AUDIO_CHANNELS;
        m->ring[slot] = fresh[static_cast<size_t>(i) * 2];
        m->ring[slot + 1] = fresh[static_cast<size_t>(i) * 2 + 1];
    }
    m->written += static_cast<unsigned long long>(got);
    m->source_done = done;
}

void rl_audio_frame_end(void) {
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    for (RlMusic *m : _rl_musics) {
        if (m->fed_frame != rl_frame.count) m->held = true;
    }
}

void rl_music_mix(float *out, int frames) {
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    for (RlMusic *m : _rl_musics) {
        if (!m->playing || m->paused || m->held) continue;
        int n = static_cast<int>(std::min<unsigned long long>(m->written - m->read, frames));
        // Balance panning: the far side fades, the near side stays whole.
        float gain = m->volume * rl_master_volume;
        float left = gain * (m->pan > 0 ? 1 - m->pan : 1);
        float right = gain * (m->pan < 0 ? 1 + m->pan : 1);
        for (int i = 0; i < n; i++) {
            size_t slot = static_cast<size_t>((m->read + i) % RL_RING_FRAMES) * RL_AUDIO_CHANNELS;
            out[i * 2] += m->ring[slot] * left;
            out[i * 2 + 1] += m->ring[slot + 1] * right;
        }
        m->read += static_cast<unsigned long long>(n);
        m->played += static_cast<unsigned long long>(n);
        if (m->source_done && m->read == m->written) m->playing = false;
    }
}

void RLT_SetAudioManual(bool manual) { rl_audio_manual = manual; }

void RLT_MixMusic(float *out, int frames) {
    if (out == nullptr || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * RL_AUDIO_CHANNELS, 0.0f);
    rl_music_mix(out, frames);
}

int RLT_CountLoadedMusic(void) {
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    return static_cast<int>(_rl_musics.size());
}

unsigned long long RLT_GetMusicFramesFed(Music music) {
    RlMusic *m = _rl_music(music);
    if (m == nullptr) return 0;
    std::lock_guard<std::mutex> lock(_rl_music_lock);
    return m->written;
}
