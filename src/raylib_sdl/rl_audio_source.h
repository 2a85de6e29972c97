// A decoded audio file read piece by piece, already converted to the mixer's
// format: 32-bit float stereo at RL_AUDIO_RATE. WAV and MP3.
#pragma once

constexpr int RL_AUDIO_RATE = 44100;
constexpr int RL_AUDIO_CHANNELS = 2;

struct RlSource;

// nullptr when the file is missing or not a WAV or MP3 file we can read.
RlSource *rl_source_open(const char *fileName);
void rl_source_close(RlSource *source);
// Up to `frames` stereo frames into out; fewer only at the end of the file.
int rl_source_read(RlSource *source, float *out, int frames);
void rl_source_rewind(RlSource *source);
// The file's own sample rate and its length in its own frames.
unsigned int rl_source_rate(const RlSource *source);
unsigned int rl_source_frames(const RlSource *source);
