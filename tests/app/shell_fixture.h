// Fixture files for the shell tests: interface pictures of the right (or a
// wrong) size, fonts and short sounds, written into the test's temp dir.
#pragma once

#include <string>

namespace shellfx {

// A picture filled with one colour, written as PNG.
void write_picture(const std::string &path, int width, int height, unsigned char shade = 200);
// The twelve interface pictures at their sizes and both fonts.
void write_interface_assets();
// A mono 16-bit PCM WAV file of a tone lasting `ms` milliseconds.
void write_wav(const std::string &path, int ms, int sample_rate = 22050);
// Every effect and music file the audio module loads.
void write_audio_assets(int music_ms = 300);
// The intro's logo at its size.
void write_intro_logo();

} // namespace shellfx
