// Every file the game loads from assets/, missing or damaged in turn, through
// the real start-up and frame loop. The list of files is not written here: a
// run through every screen records what the game really reads, so a picture
// or sound added later is tested without anyone remembering to list it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/levelpack.h"
#include "game_fixture.h"
#include "platform/audio.h"
#include "platform/crc.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_popup.h"

namespace fs = std::filesystem;

namespace pvgame {
namespace {

// Where a file is read: at start-up (GAME_STATUS_NONE) or by a screen's start.
struct AssetLoad {
    uint8_t phase;
    std::string path;
};

struct Recorder {
    uint8_t phase = GAME_STATUS_NONE;
    std::vector<AssetLoad> loads;
};

void record_load(const char *file, void *user) {
    auto *r = static_cast<Recorder *>(user);
    if (std::strncmp(file, "assets/", 7) != 0) return;
    for (const AssetLoad &l : r->loads)
        if (l.phase == r->phase && l.path == file) return;
    r->loads.push_back({r->phase, file});
}

// What the player must see when a file of a start-up phase is broken.
enum Outcome { FATAL, NO_INTRO, GLYPHLESS_FONT, POPUP };

bool ends_with(const std::string &s, const char *tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

Outcome expected_outcome(const AssetLoad &l) {
    if (l.phase == GAME_STATUS_NONE) {
        if (l.path == "assets/intro_logo.png") return NO_INTRO;
        if (ends_with(l.path, ".ttf")) return GLYPHLESS_FONT;
        return FATAL; // interface pictures, effects, music
    }
    return l.phase == GAME_STATUS_MENU ? FATAL : POPUP;
}

// The frame loop's message when a screen's pictures do not load.
const char *asset_message(uint8_t screen) {
    switch (screen) {
    case GAME_STATUS_LEVEL:
        return "Error while loading level assets.\nDid you modify the /assets folder?";
    case GAME_STATUS_EDITOR:
        return "Error while loading level editor\nassets. Did you modify the /assets\nfolder?";
    case GAME_STATUS_GAME_OVER:
        return "Error while loading endgame\nassets.Did you modify the /assets\nfolder?";
    default:
        return "";
    }
}

// The runs below use stand-ins for the shipped files: pictures of the
// shipped sizes stored without compression (the layer decodes them at once),
// short tones for sounds and music (the layer tells a WAV by its header,
// whatever its name), the fonts themselves. The game starts many times, and
// decoding the real pictures and music each time would cost seconds.
// Each file also has a wrong-sized form: a picture one pixel wider, any other
// file cut short after its first bytes, as an interrupted copy leaves it.
struct StandIn {
    std::string whole, wrong_size;
};

void put_be32(std::string &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void put_chunk(std::string &out, const char *type, const std::string &data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    put_be32(out, CRC32(reinterpret_cast<const uint8_t *>(typed.data()), typed.size()));
}

// An opaque grey RGBA picture: rows without a filter, in stored deflate blocks.
std::string plain_png(int width, int height) {
    std::string rows;
    for (int y = 0; y < height; y++) {
        rows.push_back(0);
        for (int x = 0; x < width; x++)
            rows.append("\x80\x80\x80\xff", 4);
    }
    std::string z = "\x78\x01";
    constexpr size_t kBlock = 65535;
    for (size_t at = 0; at < rows.size(); at += kBlock) {
        const size_t n = std::min(kBlock, rows.size() - at);
        z.push_back(at + n == rows.size() ? 1 : 0);
        for (uint16_t v : {static_cast<uint16_t>(n), static_cast<uint16_t>(~n)}) {
            z.push_back(static_cast<char>(v & 0xff));
            z.push_back(static_cast<char>(v >> 8));
        }
        z.append(rows, at, n);
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : rows) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(z, b << 16 | a);
    std::string ihdr;
    put_be32(ihdr, static_cast<uint32_t>(width));
    put_be32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    put_chunk(png, "IHDR", ihdr);
    put_chunk(png, "IDAT", z);
    put_chunk(png, "IEND", "");
    return png;
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::string &png) {
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; i++)
            v = v << 8 | static_cast<unsigned char>(png.at(at + i));
        return static_cast<int>(v);
    };
    return {be32(16), be32(20)};
}

StandIn make_stand_in(const std::string &path) {
    StandIn s;
    if (ends_with(path, ".png")) {
        const auto [width, height] = png_size(pvtest::read_file(path));
        s.whole = plain_png(width, height);
        s.wrong_size = plain_png(width + 1, height);
        return s;
    }
    if (ends_with(path, ".wav") || ends_with(path, ".mp3")) {
        pvtest::write_wav("stand_in.wav", 22050, pvtest::sine_samples(22050, 20, 440.0, 8000));
        s.whole = pvtest::read_file("stand_in.wav");
        fs::remove("stand_in.wav");
    } else {
        s.whole = pvtest::read_file(path);
    }
    s.wrong_size = s.whole.substr(0, 12);
    return s;
}

enum Damage { MISSING, WRONG_SIZE };
const Damage kDamages[] = {MISSING, WRONG_SIZE};
const char *damage_name(Damage d) { return d == MISSING ? "missing" : "wrong size"; }

// The fatal screen as it must look: the message in the default font on grey.
// Also gives the textures that drawing it needs (the default font's).
Image expected_fatal_frame(int *textures) {
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "reference");
    BeginDrawing();
    ClearBackground(Color{190, 190, 190, 255});
    DrawText("Error while loading assets; cannot continue.\nDid you modify or remove the "
             "/assets folder?\n\nPress any key to close",
             50, 50, 30, BLACK);
    EndDrawing();
    Image frame = RLT_GetFrameImage();
    *textures = RLT_CountLoadedTextures();
    CloseWindow();
    return frame;
}

bool same_pixels(const Image &a, const Image &b) {
    return a.width == b.width && a.height == b.height &&
           std::memcmp(a.data, b.data, static_cast<size_t>(a.width) * a.height * 4) == 0;
}

// Watches the fatal screen from its frame hook: whether its first frame is the
// fatal screen, what was still loaded then, and how many frames ran until the
// key that goes down at the third frame ended it.
struct FatalWatch {
    const Image *expected = nullptr;
    int frames = 0;
    bool shows_fatal_screen = false;
    int textures = -1, sounds = -1, music_streams = -1;
    bool ux_loaded = false, audio_loaded = false;
};

void watch_fatal(int, void *user) {
    auto *w = static_cast<FatalWatch *>(user);
    w->frames++;
    if (w->frames == 1) {
        Image now = RLT_GetFrameImage();
        w->shows_fatal_screen = same_pixels(now, *w->expected);
        UnloadImage(now);
        w->textures = RLT_CountLoadedTextures();
        w->sounds = RLT_CountLoadedSounds();
        w->music_streams = RLT_CountLoadedMusic();
        w->ux_loaded = _ux_init;
        w->audio_loaded = _audio_init;
    }
    if (w->frames == 3) RLT_PushKey(KEY_ENTER, true);
    if (w->frames == 4) RLT_PushKey(KEY_ENTER, false);
}

class AssetFaults : public Game {
  protected:
    void TearDown() override {
        RLT_SetFileReadHook(nullptr, nullptr);
        Game::TearDown();
    }

    // What the game reads, learnt once per test program: every shipped file
    // replaced by its stand-in, then a run through start-up (with the intro)
    // and into every screen, noting which files each phase reads.
    struct Discovery {
        std::vector<AssetLoad> loads;
        std::map<std::string, StandIn> stand_ins;
        int textures_at_start = 0; // the interface's pictures and font atlases
    };
    static const Discovery &discovery() {
        static Discovery d;
        if (!d.loads.empty()) return d;
        for (const fs::directory_entry &e : fs::directory_iterator("assets")) {
            const std::string path = "assets/" + e.path().filename().string();
            const StandIn &made = d.stand_ins.emplace(path, make_stand_in(path)).first->second;
            pvtest::write_file(path, made.whole);
        }
        Recorder r;
        RLT_SetFileReadHook(record_load, &r);
        // Nobody looks at these frames, and the intro is short at 4 frames a second.
        RLT_SetDrawingSkipped(true);
        RLT_SetFixedFrameTime(0.25f);
        EXPECT_TRUE(game_start());
        RLT_SetFixedFrameTime(FRAME);
        d.textures_at_start = RLT_CountLoadedTextures();
        for (uint8_t screen :
             {GAME_STATUS_MENU, GAME_STATUS_LEVEL, GAME_STATUS_GAME_OVER, GAME_STATUS_EDITOR}) {
            if (lp == nullptr) {
                EXPECT_TRUE(LP_init_levelpack("levels.lvp"));
            }
            r.phase = screen;
            game_status_new = screen;
            EXPECT_TRUE(game_frame());
            EXPECT_EQ(game_status, screen) << "the stand-ins start every screen";
        }
        RLT_SetFileReadHook(nullptr, nullptr);
        RLT_SetDrawingSkipped(false);
        release_game_state();
        game_shutdown();
        // Every shipped file is read somewhere, so no screen was missed; and
        // the game reads nothing that is not shipped.
        for (const auto &[path, made] : d.stand_ins) {
            EXPECT_TRUE(std::any_of(r.loads.begin(), r.loads.end(),
                                    [&](const AssetLoad &l) { return l.path == path; }))
                << path << " is shipped but was never read";
        }
        for (const AssetLoad &l : r.loads)
            EXPECT_TRUE(d.stand_ins.count(l.path)) << l.path << " is read but not shipped";
        d.loads = std::move(r.loads);
        return d;
    }

    // The files one kind of test breaks, with every file replaced by its stand-in.
    std::vector<AssetLoad> loads_with(bool (*pick)(const AssetLoad &)) {
        const Discovery &d = discovery();
        textures_at_start = d.textures_at_start;
        std::vector<AssetLoad> out;
        for (const AssetLoad &l : d.loads) {
            restore(l.path);
            if (pick(l)) out.push_back(l);
        }
        return out;
    }

    static void restore(const std::string &path) {
        pvtest::write_file(path, discovery().stand_ins.at(path).whole);
    }
    static void damage(const std::string &path, Damage d) {
        fs::remove(path);
        if (d == WRONG_SIZE) pvtest::write_file(path, discovery().stand_ins.at(path).wrong_size);
    }

    // Runs the whole program and checks it showed the fatal screen, released
    // everything and ended with status 0.
    void expect_fatal_end(const Image &expected) {
        FatalWatch watch;
        watch.expected = &expected;
        RLT_SetFrameHook(watch_fatal, &watch);
        EXPECT_EQ(game_main(), 0);
        install_hook();
        EXPECT_EQ(watch.frames, 3) << "the fatal screen ends at the key";
        EXPECT_TRUE(watch.shows_fatal_screen);
        // While it shows, nothing of a failed loader is held: the interface
        // and the audio are each loaded whole or not at all.
        EXPECT_EQ(watch.textures, fatal_textures + (watch.ux_loaded ? textures_at_start : 0));
        EXPECT_EQ(watch.sounds, watch.audio_loaded ? FX_COUNT : 0);
        EXPECT_EQ(watch.music_streams, watch.audio_loaded ? MUSIC_COUNT - 1 : 0);
        EXPECT_FALSE(IsWindowReady());
        EXPECT_FALSE(_ux_init);
        EXPECT_FALSE(_audio_init);
        EXPECT_EQ(RLT_CountLoadedSounds(), 0);
        EXPECT_EQ(RLT_CountLoadedMusic(), 0);
    }

    int textures_at_start = 0; // the interface's pictures and font atlases
    int fatal_textures = 0;    // what the fatal screen's own text needs
};

// Interface pictures, effects and music are read at start-up; any of them
// broken stops the game at the fatal screen. A broken intro logo only skips
// the intro, a broken font leaves that font without glyphs and the game runs.
TEST_F(AssetFaults, EveryFileReadAtStartUp) {
    const std::vector<AssetLoad> loads =
        loads_with([](const AssetLoad &l) { return l.phase == GAME_STATUS_NONE; });
    ASSERT_GE(loads.size(), 12u + 2 + 10 + 4 + 1);
    Image fatal = expected_fatal_frame(&fatal_textures);
    fs::remove("assets/intro_logo.png"); // every run but the logo's own is quicker
    for (const AssetLoad &l : loads) {
        for (Damage d : kDamages) {
            SCOPED_TRACE(l.path + " " + damage_name(d));
            damage(l.path, d);
            switch (expected_outcome(l)) {
            case FATAL:
                expect_fatal_end(fatal);
                break;
            case NO_INTRO:
                ASSERT_TRUE(start(true));
                EXPECT_EQ(RLT_GetFrameCount(), 0) << "no intro frame";
                EXPECT_EQ(RLT_CountLoadedTextures(), textures_at_start) << "the logo is released";
                break;
            case GLYPHLESS_FONT: {
                ASSERT_TRUE(start());
                const Font &font = l.path == "assets/font1.ttf" ? font1 : font2;
                EXPECT_EQ(font.glyphCount, 0);
                EXPECT_EQ(font.texture.id, 0u);
                // The menu, which writes in both fonts, runs on.
                for (int i = 0; i < 3; i++)
                    ASSERT_TRUE(frame());
                EXPECT_EQ(game_status, GAME_STATUS_MENU);
                break;
            }
            case POPUP:
                ADD_FAILURE() << "no screen is running at start-up";
                break;
            }
            if (started) {
                release_game_state();
                game_shutdown();
                started = false;
            }
            if (l.path != "assets/intro_logo.png")
                restore(l.path);
            else
                fs::remove(l.path);
        }
    }
    UnloadImage(fatal);
}

// The menu's pictures are read when it starts, on the first frame: broken,
// the game cannot go on.
TEST_F(AssetFaults, EveryFileReadByTheMenu) {
    const std::vector<AssetLoad> loads =
        loads_with([](const AssetLoad &l) { return l.phase == GAME_STATUS_MENU; });
    ASSERT_GE(loads.size(), 5u);
    Image fatal = expected_fatal_frame(&fatal_textures);
    fs::remove("assets/intro_logo.png");
    for (const AssetLoad &l : loads) {
        for (Damage d : kDamages) {
            SCOPED_TRACE(l.path + " " + damage_name(d));
            damage(l.path, d);
            expect_fatal_end(fatal);
            restore(l.path);
        }
    }
    UnloadImage(fatal);
}

// The other screens read their pictures when they start: broken, the screen
// does not start, the menu comes back with the screen's message, and none of
// the screen's pictures stays loaded.
TEST_F(AssetFaults, EveryFileReadByAScreenThatCanFail) {
    const std::vector<AssetLoad> loads =
        loads_with([](const AssetLoad &l) { return expected_outcome(l) == POPUP; });
    ASSERT_GE(loads.size(), 6u + 3 + 2);
    RLT_SetDrawingSkipped(true); // what counts here is not on the pixels
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame());
    for (const AssetLoad &l : loads) {
        for (Damage d : kDamages) {
            SCOPED_TRACE(l.path + " " + damage_name(d) + " for screen " + std::to_string(l.phase));
            if (lp == nullptr) {
                ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
            }
            damage(l.path, d);
            const int textures_before = RLT_CountLoadedTextures();
            game_status_new = l.phase;
            ASSERT_TRUE(frame());
            EXPECT_EQ(game_status, GAME_STATUS_NONE);
            ASSERT_TRUE(frame());
            EXPECT_EQ(game_status, GAME_STATUS_MENU);
            EXPECT_EQ(RLT_CountLoadedTextures(), textures_before);
            ASSERT_TRUE(_UX_popup_enabled);
            EXPECT_STREQ(_UX_popup_buffer, asset_message(l.phase));
            tap(KEY_ENTER);
            EXPECT_FALSE(_UX_popup_enabled);
            restore(l.path);
        }
    }
    // With every file back, each screen starts again.
    for (uint8_t screen : {GAME_STATUS_LEVEL, GAME_STATUS_GAME_OVER, GAME_STATUS_EDITOR}) {
        if (lp == nullptr) {
            ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
        }
        game_status_new = screen;
        ASSERT_TRUE(frame());
        EXPECT_EQ(game_status, screen);
    }
}

} // namespace
} // namespace pvgame
