#include "level_screen_fixture.h"

#include <cstdint>
#include <map>

#include "app/game.h"
#include "data/level.h"
#include "data/level_text.h"
#include "data/levelpack.h"
#include "level_view/level_assets.h"
#include "platform/audio.h"
#include "platform/crc.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_popup.h"

namespace lvfx {

int menu_frames;

// The menu is not built yet: this one shows the popup over a plain frame,
// as every screen does, so that a failed level start lands somewhere.
static bool _menu_enter() { return true; }
static void _menu_update() {
    menu_frames++;
    UX_popup_update();
}
static void _menu_draw() {
    BeginDrawing();
    ClearBackground(Color{20, 20, 60, 255});
    UX_popup_draw();
    EndDrawing();
}
// Only the enter, update and draw hooks are set; the other three slots are null.
static const GameScreen _menu = {_menu_enter, nullptr, nullptr, nullptr, _menu_update, _menu_draw};

void LevelScreen::SetUp() {
    pvtest::copy_shipped_assets();
    pvtest::copy_shipped_data();
    // With a fixed frame time, frame counts stand for seconds, so 5 * 60 frames are five seconds.
    RLT_SetFixedFrameTime(kFrameSeconds);
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "level screen test");
    ASSERT_TRUE(IsWindowReady());
    game_reset_state();
    game_register_screens();
    game_screen_register(GAME_STATUS_MENU, &_menu);
    ASSERT_TRUE(UX_init());
    ASSERT_TRUE(audio_init());
    audio_set_mode(false, false);
    UX_popup_init();
    LP_trace = false;
    menu_frames = 0;
    // The first frame enters the menu, as in the game.
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_MENU);
}

void LevelScreen::TearDown() {
    // The level is left and its drawing ended only while it is the active screen; a failed start
    // has already unloaded it.
    if (game_status == GAME_STATUS_LEVEL) {
        L_leave();
        L_draw_end();
    }
    if (lp != nullptr) LP_end_levelpack();
    // Clears every registration from the menu status up, so the next SetUp registers into an empty
    // table.
    for (int s = GAME_STATUS_MENU; s < GAME_STATUS_COUNT; s++)
        game_screen_register(static_cast<std::uint8_t>(s), nullptr);
    RLT_SetGamepadConnected(false);
    UX_popup_quit();
    UX_quit();
    audio_quit();
    CloseWindow();
    RLT_SetFixedFrameTime(0);
    RLT_SetDrawingSkipped(false);
}

void LevelScreen::load_shipped_pack() { ASSERT_TRUE(LP_init_levelpack("levels.lvp")); }

// Little-endian: 0x01020304 is written as 04 03 02 01.
static void _append_u32(std::vector<std::uint8_t> &out, std::uint32_t v) {
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The pack layout is as follows. The name and the author each take a length byte that counts the
// terminating zero, then the text, then that zero; "Tester" gives 7, the six letters and 0. Next
// comes one count byte, then each level's raw size as a u32 followed by its bytes. Last is the
// CRC32 of everything before it.
void LevelScreen::load_pack(const std::vector<std::string> &levels) {
    std::vector<std::uint8_t> bytes;
    for (const char *text : {"Test pack", "Tester"}) {
        const std::string s(text);
        bytes.push_back(static_cast<std::uint8_t>(s.size() + 1));
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    bytes.push_back(static_cast<std::uint8_t>(levels.size()));
    for (const std::string &text : levels) {
        LevelText parsed;
        std::string error;
        // A text that fails to parse stops the build and reports the parser's error together with
        // the text.
        ASSERT_TRUE(L_text_parse(text, &parsed, &error)) << error << "\n" << text;
        _append_u32(bytes, static_cast<std::uint32_t>(parsed.raw.size()));
        bytes.insert(bytes.end(), parsed.raw.begin(), parsed.raw.end());
    }
    _append_u32(bytes, CRC32(bytes.data(), bytes.size()));
    ASSERT_TRUE(_LP_load_levelpack("test.lvp", bytes.data(), bytes.size(), &lp));
}

void LevelScreen::enter_level(int index) {
    ASSERT_NE(lp, nullptr);
    lp->current_level = static_cast<std::uint8_t>(index);
    // Setting the new status only requests the switch; the frame that follows performs it.
    game_status_new = GAME_STATUS_LEVEL;
    frame();
    ASSERT_EQ(game_status, GAME_STATUS_LEVEL);
    ASSERT_NE(l, nullptr);
}

// A fatal failure here returns only from this helper, so callers that must stop wrap it in
// ASSERT_NO_FATAL_FAILURE.
void LevelScreen::frame() { ASSERT_TRUE(game_frame()); }

void LevelScreen::frames(int n) {
    for (int i = 0; i < n; i++)
        frame();
}

std::string room(std::vector<std::pair<int, const char *>> rows, const std::string &objects) {
    return pvtest::level_room(rows, objects);
}

// Source pictures, loaded once per test program and freed at its end.
struct _Pictures {
    std::map<std::string, Image> images;
    ~_Pictures() {
        for (auto &entry : images)
            UnloadImage(entry.second);
    }
};

// Pictures are cached by path: the first request loads the picture, and later requests return that
// same Image.
static const Image &_picture(const std::string &path) {
    static _Pictures pictures;
    auto it = pictures.images.find(path);
    if (it == pictures.images.end())
        it = pictures.images.emplace(path, LoadImage(pvtest::source_path(path).c_str())).first;
    return it->second;
}

// Reads data as a row-major array of Color, for example (2, 1) in a width-10 image is index 12.
// This holds only for 8-bit RGBA images.
static Color _pixel(const Image &image, int x, int y) {
    return static_cast<const Color *>(image.data)[static_cast<size_t>(y) * image.width + x];
}

static bool _same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

Shot::Shot() : frame_(RLT_GetFrameImage()) {}
Shot::~Shot() { UnloadImage(frame_); }

Color Shot::at(int x, int y) const { return _pixel(frame_, x, y); }

// Each fully opaque source pixel is checked at the centre of its 3 x 3 block, reversed by index
// when flipped. Source pixel (2, 5) drawn at (96, 48) is checked at (103, 64). The first mismatch
// fails the check.
testing::AssertionResult Shot::shows(const char *path, Rectangle source, Vector2 dest, bool flip_y,
                                     bool flip_x) const {
    const Image &picture = _picture(path);
    int opaque = 0;
    for (int j = 0; j < static_cast<int>(source.height); j++) {
        for (int i = 0; i < static_cast<int>(source.width); i++) {
            const int sy =
                static_cast<int>(source.y) + (flip_y ? static_cast<int>(source.height) - 1 - j : j);
            const int sx =
                static_cast<int>(source.x) + (flip_x ? static_cast<int>(source.width) - 1 - i : i);
            const Color want = _pixel(picture, sx, sy);
            if (want.a != 255) continue;
            opaque++;
            // The middle of the 3 x 3 block the source pixel becomes.
            const int x = static_cast<int>(dest.x) + 3 * i + 1;
            const int y = static_cast<int>(dest.y) + 3 * j + 1;
            const Color got = at(x, y);
            if (!_same(got, want))
                return testing::AssertionFailure()
                       << path << " pixel (" << i << ", " << j << ") drawn at (" << x << ", " << y
                       << ") is (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                       << "), the picture has (" << int(want.r) << ", " << int(want.g) << ", "
                       << int(want.b) << ")";
        }
    }
    // A region with no opaque pixel fails, so an empty region cannot pass by default.
    if (opaque == 0) return testing::AssertionFailure() << "nothing opaque to compare";
    return testing::AssertionSuccess();
}

testing::AssertionResult Shot::shows_background(Rectangle area) const {
    const Image &picture = _picture("assets/back_lvl.png");
    // Samples each block centre against the background pixel at (x / 3, y / 3); x = 97 reads
    // column 32.
    for (int y = static_cast<int>(area.y) + 1; y < static_cast<int>(area.y + area.height); y += 3) {
        for (int x = static_cast<int>(area.x) + 1; x < static_cast<int>(area.x + area.width);
             x += 3) {
            const Color want = _pixel(picture, x / 3, y / 3);
            const Color got = at(x, y);
            if (!_same(got, want))
                return testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is not the background";
        }
    }
    return testing::AssertionSuccess();
}

// Checks every pixel, not block centres, and counts only exact RGBA matches.
int Shot::count(Rectangle area, Color color) const {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y++)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x++)
            if (_same(at(x, y), color)) n++;
    return n;
}

} // namespace lvfx
