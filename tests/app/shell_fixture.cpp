#include "shell_fixture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pv_test.h"
#include "raylib.h"

namespace shellfx {

static const char *const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void write_picture(const std::string &path, int width, int height, unsigned char shade) {
    Image image = GenImageColor(width, height, Color{shade, shade, shade, 255});
    ExportImage(image, path.c_str());
    UnloadImage(image);
}

void write_interface_assets() {
    struct Picture {
        const char *path;
        int width, height;
    };
    static const Picture pictures[] = {
        {"assets/popup.png", 335, 135},
        {"assets/popup2.png", 335, 135},
        {"assets/btn_lg.png", 288, 24},
        {"assets/btn_sm.png", 140, 17},
        {"assets/btn_icon.png", 96, 24},
        {"assets/btn_micro.png", 64, 16},
        {"assets/icons.png", 384, 16},
        {"assets/icons_micro.png", 140, 10},
        {"assets/tab_lvl_editor.png", 103, 40},
        {"assets/level_tab_selector.png", 103, 40},
        {"assets/levelpack_tab_selector.png", 103, 40},
        {"assets/sound.png", 64, 16},
    };
    for (const Picture &p : pictures)
        write_picture(p.path, p.width, p.height);
    std::filesystem::copy_file(kFont, "assets/font1.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(kFont, "assets/font2.ttf",
                               std::filesystem::copy_options::overwrite_existing);
}

static void put_u32(std::string &out, uint32_t v) {
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

static void put_u16(std::string &out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void write_wav(const std::string &path, int ms, int sample_rate) {
    uint32_t frames = static_cast<uint32_t>(static_cast<int64_t>(sample_rate) * ms / 1000);
    std::string out = "RIFF";
    put_u32(out, 36 + frames * 2);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, 1); // mono
    put_u32(out, static_cast<uint32_t>(sample_rate));
    put_u32(out, static_cast<uint32_t>(sample_rate) * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, frames * 2);
    for (uint32_t i = 0; i < frames; i++) {
        double s = std::sin(2.0 * M_PI * 440.0 * i / sample_rate);
        put_u16(out, static_cast<uint16_t>(static_cast<int16_t>(s * 8000)));
    }
    pvtest::write_file(path, out);
}

void write_audio_assets(int music_ms) {
    static const char *const effects[] = {
        "assets/gravity_up.wav",   "assets/gravity_down.wav", "assets/switch.wav",
        "assets/keycard_pick.wav", "assets/keycard.wav",      "assets/reset.wav",
        "assets/exit_open.wav",    "assets/exit_closes.wav",  "assets/push.wav",
        "assets/end_level.mp3",
    };
    for (const char *path : effects)
        write_wav(path, 100);
    static const char *const tracks[] = {
        "assets/m1_intro.mp3",
        "assets/m1_loop.mp3",
        "assets/m2_intro.mp3",
        "assets/m2_loop.mp3",
    };
    for (const char *path : tracks)
        write_wav(path, music_ms);
}

void write_intro_logo() { write_picture("assets/intro_logo.png", 183, 129, 255); }

} // namespace shellfx
