#include "shell_fixture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pv_test.h"
#include "raylib.h"

namespace shellfx {

// Both font assets are copied from this one system font, so the host running the tests must have
// it installed.
static const char *const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes an opaque grey image, exports it with raylib, then frees its pixel data; a shade of 0
// gives black and 255 gives white.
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
    // Widths and heights here are the sizes the interface checks, so changing one makes the
    // interface fail to load.
    static const Picture pictures[] = {
        {"assets/popup.png", 335, 135},
        {"assets/popup2.png", 335, 135},
        {"assets/btn_lg.png", 288, 24},
        {"assets/btn_sm.png", 140, 17},
        {"assets/btn_icon.png", 96, 24},
        {"assets/btn_micro.png", 64, 16},
        {"assets/icons.png", 384, 16},
        {"assets/icons_micro.png", 150, 10},
        {"assets/tab_lvl_editor.png", 103, 40},
        {"assets/level_tab_selector.png", 103, 40},
        {"assets/levelpack_tab_selector.png", 103, 40},
        {"assets/sound.png", 64, 16},
        {"assets/marks.png", 144, 16},
        {"assets/message_plate.png", 160, 18},
        {"assets/turn_device.png", 512, 272},
    };
    for (const Picture &p : pictures)
        write_picture(p.path, p.width, p.height);
    // overwrite_existing lets a test rewrite the fonts after earlier setup without copy_file
    // throwing.
    std::filesystem::copy_file(kFont, "assets/font1.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(kFont, "assets/font2.ttf",
                               std::filesystem::copy_options::overwrite_existing);
}

// The tone is 440 Hz, and its length is set by ms at the given sample rate.
void write_wav(const std::string &path, int ms, int sample_rate) {
    pvtest::write_wav(path, sample_rate, pvtest::sine_samples(sample_rate, ms, 440.0, 8000));
}

// Effects get 100 ms tones; music length comes from the caller, so a test can make a track long
// enough to still be playing when checked.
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

// A white logo at the size the intro expects, so the intro plays rather than being skipped.
void write_intro_logo() { write_picture("assets/intro_logo.png", 183, 129, 255); }

} // namespace shellfx
