/*
 * Test-support helpers: a scoped temporary working directory, copies of the shipped assets and
 * data trees into it, whole-file reads and writes, a mono 16-bit WAV writer fed by a sine
 * generator, a level-text builder for walled rooms, and a reader that lists and parses the shipped
 * level pack. The copying and writing helpers take relative paths, so they act inside whatever
 * directory is current. A TempDir must therefore exist first, so that their output lands in the
 * temporary directory. shipped_levels and source_path instead read from the source tree through
 * PV_SOURCE_DIR.
 */
#include "pv_test.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pvtest {

// The old working directory is saved before switching so the destructor can go back to it. mkdtemp
// replaces the trailing XXXXXX in place, which is why the pattern is passed as writable data and
// then kept as the path.
TempDir::TempDir() {
    old_cwd_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "plumvault-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
    fs::create_directory("data");
    fs::create_directory("assets");
}

// The error_code overloads keep the destructor from throwing. The working directory is restored
// before remove_all, so the process is not left inside the directory being deleted.
TempDir::~TempDir() {
    std::error_code ec;
    fs::current_path(old_cwd_, ec);
    fs::remove_all(path_, ec);
}

// Copies source_path(name) to the same relative name under the current directory.
// overwrite_existing lets it copy over the empty folder that TempDir already created.
static void copy_tree(const std::string &name) {
    fs::copy(source_path(name), name,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void copy_shipped_assets() { copy_tree("assets"); }
// Only what ships: a game or a tool run from the source folder leaves its
// savegame, settings and backups there, and no test may start from them.
void copy_shipped_data() {
    // directory_iterator walks only the top level of data/, so files in subfolders such as levels/
    // are kept whatever their names.
    copy_tree("data");
    for (const auto &entry : fs::directory_iterator("data")) {
        const std::string name = entry.path().filename().string();
        // The length is checked first, so compare never reaches before the start of a name shorter
        // than the tail, e.g. "a" against ".sav".
        const auto ends = [&name](const std::string &tail) {
            return name.size() >= tail.size() &&
                   name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (name == "config.conf" || ends(".sav") || ends(".bak")) fs::remove(entry.path());
    }
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates any existing file and writes the bytes unchanged in binary mode, so zero bytes and
// line ends survive as given.
void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends the low `bytes` bytes of v, least significant first; e.g. v = 0x1234 with bytes = 2
// appends 0x34 then 0x12.
static void put_le(std::string &out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The header is 44 bytes. data is 2 bytes per sample, and the RIFF size field is 36 + data,
// counting everything after its own 8 bytes. The byte rate is rate * 2 and the block align is 2,
// as for mono 16-bit. Example: 100 samples at 8000 Hz give data 200, RIFF size 236 and byte rate
// 16000.
void write_wav(const std::string &path, int sample_rate, const std::vector<int16_t> &samples) {
    uint32_t rate = static_cast<uint32_t>(sample_rate);
    uint32_t data = static_cast<uint32_t>(samples.size()) * 2;
    std::string out = "RIFF";
    put_le(out, 36 + data, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2); // PCM
    put_le(out, 1, 2); // mono
    put_le(out, rate, 4);
    put_le(out, rate * 2, 4);
    put_le(out, 2, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, data, 4);
    for (int16_t v : samples)
        put_le(out, static_cast<uint16_t>(v), 2);
    write_file(path, out);
}

std::vector<int16_t> sine_samples(int sample_rate, int ms, double hz, double amplitude) {
    // The product is taken in 64 bits before dividing, so sample_rate * ms cannot overflow int.
    // For example, 44100 Hz for 250 ms gives 11025 frames.
    size_t frames = static_cast<size_t>(static_cast<int64_t>(sample_rate) * ms / 1000);
    std::vector<int16_t> out(frames);
    // Sample i is amplitude * sin(2π * hz * i / sample_rate), truncated toward zero by the cast.
    for (size_t i = 0; i < frames; i++)
        out[i] =
            static_cast<int16_t>(std::sin(2.0 * M_PI * hz * double(i) / sample_rate) * amplitude);
    return out;
}

std::string source_path(const std::string &relative) {
    return std::string(PV_SOURCE_DIR) + "/" + relative;
}

std::string level_room(const std::vector<std::pair<int, const char *>> &rows,
                       const std::string &objects) {
    // The room starts as 15 rows of 20 characters. The top and bottom rows are all '#', and each
    // inner row has '#' walls around '.' floor. Each pair in rows then replaces row r as a whole
    // string.
    std::vector<std::string> grid(15, "#..................#");
    grid[0] = grid[14] = std::string(20, '#');
    for (const auto &[r, text] : rows)
        grid[static_cast<std::size_t>(r)] = text;
    // The header is a fixed name and the "grid:" key, followed by one line per row, and objects is
    // appended as given.
    std::string out = "name: \"Fixture\"\ngrid:\n";
    for (const std::string &line : grid)
        out += line + "\n";
    return out + objects;
}

// Reads pack.txt line by line. A "; Chapter N: title" line sets the chapter for the level lines
// after it. Each "level: file" line adds an entry whose index is its position in the result, whose
// text is read from data/levels/, and whose parsed flag and level come from L_text_parse. Other
// lines are ignored.
std::vector<ShippedLevel> shipped_levels() {
    std::vector<ShippedLevel> levels;
    std::ifstream pack(source_path("data/levels/pack.txt"));
    const std::regex level_line(R"(^level:\s*(\S+)\s*$)");
    const std::regex chapter_line(R"(^; Chapter (\d+): .+$)");
    std::smatch m;
    int chapter = 0;
    for (std::string line; std::getline(pack, line);) {
        if (std::regex_match(line, m, chapter_line)) chapter = std::stoi(m[1]);
        if (!std::regex_match(line, m, level_line)) continue;
        ShippedLevel s{static_cast<int>(levels.size()), chapter, m[1], "", false, {}};
        s.text = read_file(source_path("data/levels/" + s.file));
        std::string error;
        s.parsed = L_text_parse(s.text, &s.level, &error);
        levels.push_back(std::move(s));
    }
    return levels;
}

} // namespace pvtest
