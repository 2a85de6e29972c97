// Streaming decoders for music: MP3 through libmpg123 (a piece at a time, so
// long tracks never sit decoded in memory), WAV through SDL. Either feeds an
// SDL_AudioStream that converts rate, channels and sample format.
#include "rl_audio_source.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <mpg123.h>

// Holds one open track: only one of mp3 or wav is set, depending on which opener ran. convert
// turns the file's own format into the mixer's, and rate and frames describe the file before
// conversion. input_done marks that the decoder has run dry and the converter has been flushed.
struct RlSource {
    mpg123_handle *mp3 = nullptr;
    Uint8 *wav = nullptr; // whole PCM data of a WAV file
    Uint32 wav_len = 0;
    Uint32 wav_pos = 0;
    SDL_AudioStream *convert = nullptr;
    unsigned int rate = 0;
    unsigned int frames = 0;
    bool input_done = false;
};

// Checks only the first four bytes for "RIFF". Any other file, including one shorter than four
// bytes, is handed to mpg123 instead.
static bool _rl_is_wav(const char *fileName) {
    SDL_RWops *rw = SDL_RWFromFile(fileName, "rb");
    if (rw == nullptr) return false;
    char magic[4] = {};
    size_t got = SDL_RWread(rw, magic, 1, 4);
    SDL_RWclose(rw);
    return got == 4 && std::memcmp(magic, "RIFF", 4) == 0;
}

static bool _rl_open_wav(RlSource *s, const char *fileName) {
    SDL_AudioSpec wav_format;
    if (SDL_LoadWAV(fileName, &wav_format, &s->wav, &s->wav_len) == nullptr) return false;
    // Bytes per frame in the file, e.g. 16-bit stereo is 16 / 8 * 2 = 4. If this check fails,
    // s->wav is already loaded and is freed later by rl_source_close.
    int frame_bytes = SDL_AUDIO_BITSIZE(wav_format.format) / 8 * wav_format.channels;
    if (frame_bytes <= 0 || wav_format.freq <= 0) return false;
    s->rate = static_cast<unsigned int>(wav_format.freq);
    s->frames = s->wav_len / static_cast<Uint32>(frame_bytes);
    if (s->frames == 0) return false; // nothing to play is not a track
    s->convert = SDL_NewAudioStream(wav_format.format, wav_format.channels, wav_format.freq,
                                    AUDIO_F32SYS, RL_AUDIO_CHANNELS, RL_AUDIO_RATE);
    return s->convert != nullptr;
}

static bool _rl_open_mp3(RlSource *s, const char *fileName) {
    int err = MPG123_OK;
    s->mp3 = mpg123_new(nullptr, &err);
    if (s->mp3 == nullptr) return false;
    // Keeps libmpg123 from printing its own messages.
    mpg123_param(s->mp3, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(s->mp3, fileName) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(s->mp3, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        return false;
    }
    // One fixed output format for the whole track.
    mpg123_format_none(s->mp3);
    // Forcing signed 16-bit at the stream's own rate and channels keeps the decoder's output
    // matching the AUDIO_S16SYS input given to the converter below.
    if (mpg123_format(s->mp3, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    // Scanning the whole file first gives an exact length instead of an estimate.
    mpg123_scan(s->mp3);
    off_t length = mpg123_length(s->mp3);
    if (length <= 0) return false;
    s->rate = static_cast<unsigned int>(rate);
    // mpg123_length counts samples per channel, so it is already a frame count.
    s->frames = static_cast<unsigned int>(length);
    s->convert =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                           AUDIO_F32SYS, RL_AUDIO_CHANNELS, RL_AUDIO_RATE);
    return s->convert != nullptr;
}

RlSource *rl_source_open(const char *fileName) {
    if (fileName == nullptr) return nullptr;
    SDL_RWops *probe = SDL_RWFromFile(fileName, "rb");
    // A missing file returns nullptr here, before anything is allocated.
    if (probe == nullptr) return nullptr;
    SDL_RWclose(probe);
    auto *s = new RlSource;
    bool ok = _rl_is_wav(fileName) ? _rl_open_wav(s, fileName) : _rl_open_mp3(s, fileName);
    if (!ok) {
        // Frees whatever the failed opener had already set up.
        rl_source_close(s);
        return nullptr;
    }
    return s;
}

void rl_source_close(RlSource *s) {
    if (s == nullptr) return;
    if (s->mp3) mpg123_delete(s->mp3);
    if (s->wav) SDL_FreeWAV(s->wav);
    if (s->convert) SDL_FreeAudioStream(s->convert);
    delete s;
}

// Pushes the next piece of the file into the converter; false at the end.
static bool _rl_feed_converter(RlSource *s) {
    // Each call decodes or copies at most 8192 bytes of the file's own format.
    unsigned char piece[8192];
    size_t got = 0;
    if (s->mp3) {
        int r = mpg123_read(s->mp3, piece, sizeof piece, &got);
        // Stops only when nothing came out and the status is neither OK nor a format change. A
        // final read that reports an end but still yields bytes is pushed.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT && got == 0) return false;
    } else {
        // WAV data is already in memory, so this copies the next piece from wav_pos.
        got = std::min<size_t>(sizeof piece, s->wav_len - s->wav_pos);
        std::memcpy(piece, s->wav + s->wav_pos, got);
        s->wav_pos += static_cast<Uint32>(got);
        if (got == 0) return false;
    }
    SDL_AudioStreamPut(s->convert, piece, static_cast<int>(got));
    return true;
}

int rl_source_read(RlSource *s, float *out, int frames) {
    if (s == nullptr || frames <= 0) return 0;
    const int frame_bytes = static_cast<int>(sizeof(float)) * RL_AUDIO_CHANNELS;
    int done = 0;
    while (done < frames) {
        // Output is filled by alternately draining the converter and feeding it. Once the input is
        // used up, the flush releases the converter's buffered tail, and the loop ends when that
        // is drained too. Example: 1024 frames asks for 1024 * 8 = 8192 bytes.
        int got = SDL_AudioStreamGet(s->convert, out + done * RL_AUDIO_CHANNELS,
                                     (frames - done) * frame_bytes);
        if (got > 0) {
            done += got / frame_bytes;
            continue;
        }
        if (s->input_done) break;
        if (!_rl_feed_converter(s)) {
            s->input_done = true;
            SDL_AudioStreamFlush(s->convert);
        }
    }
    return done;
}

void rl_source_rewind(RlSource *s) {
    if (s == nullptr) return;
    if (s->mp3) mpg123_seek(s->mp3, 0, SEEK_SET);
    s->wav_pos = 0;
    // Clearing the converter discards samples already converted from the old position, so playback
    // restarts exactly at the top.
    SDL_AudioStreamClear(s->convert);
    s->input_done = false;
}

unsigned int rl_source_rate(const RlSource *s) { return s ? s->rate : 0; }
unsigned int rl_source_frames(const RlSource *s) { return s ? s->frames : 0; }
