// Helpers shared by every test program.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/level_text.h"

namespace pvtest {

// Creates a fresh temporary directory, makes it the working directory for the
// lifetime of the object (with empty data/ and assets/ folders in it), and
// removes it afterwards. Tests never write into the source tree.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }

  private:
    std::string path_;
    std::string old_cwd_;
};

// Copies the shipped assets/ (or data/) of the source tree into the working directory.
void copy_shipped_assets();
void copy_shipped_data();

// Whole-file helpers for fixtures.
std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);

// Mono 16-bit PCM WAV fixtures, written by the tests themselves.
void write_wav(const std::string &path, int sample_rate, const std::vector<int16_t> &samples);
// A sine tone of `ms` milliseconds.
std::vector<int16_t> sine_samples(int sample_rate, int ms, double hz, double amplitude);

// A walled 15 x 20 room in the level text form: `rows` replace grid rows by
// number, `objects` follows the grid as it stands.
std::string level_room(const std::vector<std::pair<int, const char *>> &rows,
                       const std::string &objects);

// One level of the shipped pack's sources: its file in data/levels/, its
// text, and the text parsed (parsed is false when it does not parse).
struct ShippedLevel {
    int index;
    int chapter; // from the "; Chapter N: title" line above it; 0 before the first
    std::string file;
    std::string text;
    bool parsed;
    LevelText level;
};
// The shipped pack's level sources in the order data/levels/pack.txt lists them.
std::vector<ShippedLevel> shipped_levels();

// Absolute path of a file in the source tree.
std::string source_path(const std::string &relative);

} // namespace pvtest
