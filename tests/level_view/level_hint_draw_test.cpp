// The hint and the vault record as the level screen draws them, read back
// from the frame: the marks over the player's head, the thinking mark, the
// messages on their readout, the record and its seal on the overlay.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "level_screen_fixture.h"
#include "level_view/level_hint_draw.h"
#include "level_view/level_hud.h"
#include "platform/input.h"
#include "play/level_hint.h"
#include "play/level_play.h"
#include "play/solid.h"
#include "raylib.h"
#include "rl_test.h"
#include "solve/solve_job_work.h"
#include "ui/ux_assets.h"

namespace lvfx {
namespace {

constexpr const char *MARKS = "assets/marks.png";
constexpr const char *SPLASH = "assets/end_level_splash.png";

Rectangle mark(int cell) { return Rectangle{16.0f * cell, 0.0f, 16.0f, 16.0f}; }
Vector2 cell_at(int row, int col) { return {col * 48.0f + 48.0f, row * 48.0f + 48.0f}; }

// Green text in an area: how many pixels, and how far its ink stands from
// the area's left and right edges.
struct Ink {
    int pixels = 0;
    int left = 0, right = 0;
};

Ink ink(const Shot &shot, Rectangle area) {
    Ink out;
    int min_x = -1, max_x = -1;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); y++)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); x++) {
            const Color c = shot.at(x, y);
            if (c.r != INTERFACE_GREEN.r || c.g != INTERFACE_GREEN.g || c.b != INTERFACE_GREEN.b)
                continue;
            out.pixels++;
            if (min_x < 0 || x < min_x) min_x = x;
            if (x > max_x) max_x = x;
        }
    out.left = min_x - static_cast<int>(area.x);
    out.right = static_cast<int>(area.x + area.width) - 1 - max_x;
    return out;
}

// The ink of a text drawn alone in font2 on a black frame.
int ink_alone(const char *text, float size) {
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTextEx(font2, text, Vector2{10.0f, 10.0f}, size, 0.0f, INTERFACE_GREEN);
    EndDrawing();
    Shot alone;
    return ink(alone, Rectangle{0.0f, 0.0f, float(GAME_WINDOW_WIDTH), 200.0f}).pixels;
}

class HintDraw : public LevelScreen {
  protected:
    void TearDown() override {
        solve_job_hint_search = solve_level_from_state;
        LevelScreen::TearDown();
    }
    void start(const std::string &objects) {
        load_pack({room({}, objects)});
        enter_level(0);
        frames(2);
    }
};

// The player at (13, 5); upside down under upward gravity at (1, 5).
TEST_F(HintDraw, TheMarksStandOverThePlayersHeadOrUnderItWhenUpsideDown) {
    start("player 13 5\nswitch 13 5 floor\nexit none\n");
    struct MarkCase {
        std::uint8_t shown;
        int cell;
    };
    const MarkCase marks[] = {{HINT_LEFT, UX_MARK_HINT_LEFT},
                              {HINT_RIGHT, UX_MARK_HINT_RIGHT},
                              {HINT_ACTION, UX_MARK_HINT_ACTION}};
    for (const MarkCase &m : marks) {
        SCOPED_TRACE(static_cast<int>(m.shown));
        L_hint_shown = m.shown;
        L_draw();
        Shot shot;
        EXPECT_TRUE(shot.shows(MARKS, mark(m.cell), cell_at(12, 5)));
    }
    L_hint_shown = HINT_NONE;
    RLT_PushKey(KEY_A, true);
    frame();
    RLT_PushKey(KEY_A, false);
    for (int n = 0; L_position_row(l->solids[0].position) != 1 || !L_level_rests(); n++) {
        ASSERT_LT(n, 300);
        frame();
    }
    L_hint_shown = HINT_RIGHT;
    L_draw();
    Shot hanging;
    EXPECT_TRUE(hanging.shows(MARKS, mark(UX_MARK_HINT_RIGHT), cell_at(2, 5)));
    EXPECT_FALSE(hanging.shows(MARKS, mark(UX_MARK_HINT_RIGHT), cell_at(0, 5)));
}

TEST_F(HintDraw, TheThinkingMarkRunsThroughItsFourFrames) {
    start("player 13 5\nexit none\n");
    L_hint_shown = HINT_THINKING;
    for (int f = 0; f < UX_MARK_THINKING_FRAMES; f++) {
        L_anim_hint_count = 0.0f;
        L_anim_hint_current_frame = static_cast<std::uint8_t>(f);
        L_draw();
        Shot shot;
        EXPECT_TRUE(shot.shows(MARKS, mark(UX_MARK_THINKING + f), cell_at(12, 5))) << f;
    }
    // A step each time the count reaches one at eight a second: every eighth
    // draw of 1/60 s, so 64 draws go round the four frames twice.
    L_anim_hint_count = 0.0f;
    L_anim_hint_current_frame = 0;
    RLT_SetDrawingSkipped(true);
    int steps = 0;
    std::uint8_t last = 0;
    for (int n = 0; n < 64; n++) {
        L_draw();
        if (L_anim_hint_current_frame != last) steps++;
        last = L_anim_hint_current_frame;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(L_anim_hint_current_frame, 0);
}

struct MessageCase {
    std::uint8_t shown;
    const char *text;
    int player_row;
    std::uint8_t device = INPUT_DEVICE_KEYBOARD;
};

// The readout stands near the grid's top, or near its bottom when the
// player is in the top rows; the text is centred on it.
TEST_F(HintDraw, TheMessagesStandOnTheirReadoutAwayFromThePlayer) {
    // On a pad the way out names the pad's buttons.
    const MessageCase cases[] = {
        {HINT_DEAD, "NO WAY OUT: UNDO (S) OR RESET (R)", 13},
        {HINT_DEEP, "TOO DEEP TO SEE FROM HERE", 13},
        {HINT_UNAVAILABLE, "HINT UNAVAILABLE", 13},
        {HINT_DEAD, "NO WAY OUT: UNDO (S) OR RESET (R)", 1},
        {HINT_DEAD, "NO WAY OUT: UNDO (B) OR RESET (X)", 13, INPUT_DEVICE_GAMEPAD},
        {HINT_DEEP, "TOO DEEP TO SEE FROM HERE", 13, INPUT_DEVICE_GAMEPAD},
    };
    // The player on the floor, and on a ledge under the ceiling.
    load_pack({room({}, "player 13 5\nexit none\n"),
               room({{2, "####################"}}, "player 1 5\nexit none\n")});
    for (const MessageCase &c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.player_row);
        lp->current_level = c.player_row == 13 ? 0 : 1;
        game_status_force_reload = true;
        game_status_new = GAME_STATUS_LEVEL;
        frames(2);
        ASSERT_EQ(L_position_row(l->solids[0].position), c.player_row);
        const int expected_ink = ink_alone(c.text, L_HINT_MESSAGE_TEXT_SIZE);
        L_hint_shown = c.shown;
        input_device = c.device;
        L_draw();
        input_device = INPUT_DEVICE_KEYBOARD;
        Shot shot;
        const Rectangle plate = L_hint_message_rect(c.player_row);
        EXPECT_EQ(plate.y, c.player_row < 3 ? L_HINT_MESSAGE_BOTTOM_Y : L_HINT_MESSAGE_TOP_Y);
        EXPECT_TRUE(shot.shows("assets/message_plate.png", Rectangle{0, 0, 160, 3},
                               Vector2{plate.x, plate.y}));
        const Ink text = ink(shot, plate);
        EXPECT_EQ(text.pixels, expected_ink);
        // Centred to within the font's last column of spacing (a font
        // pixel is about four window pixels at this size).
        EXPECT_LE(std::abs(text.left - text.right), 5) << "left " << text.left;
        // Not over the player: its cell shows no message.
        const Rectangle player{cell_at(c.player_row, 5).x, cell_at(c.player_row, 5).y, 48, 48};
        const bool overlap =
            player.x < plate.x + plate.width && plate.x < player.x + player.width &&
            player.y < plate.y + plate.height && plate.y < player.y + player.height;
        EXPECT_FALSE(overlap);
    }
}

// The solver, held back until the test lets it go, so that the frames of
// the search can be looked at.
std::atomic<bool> g_search_may_start{false};
bool held_search(const std::uint8_t *raw, std::size_t length,
                 const std::vector<std::uint8_t> &state, const SolveLimits &limits,
                 SolveResult *result) {
    while (!g_search_may_start.load() && !limits.cancel->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return solve_level_from_state(raw, length, state, limits, result);
}

// E pressed in the running game: the thinking mark while the search runs,
// then the arrow, over the player's head.
TEST_F(HintDraw, PressingEShowsThinkingThenTheArrow) {
    g_search_may_start = false;
    solve_job_hint_search = held_search;
    start("player 13 2\nexit 13 8\n");
    // The exit opens at the start; the level rests once it has.
    for (int n = 0; !L_level_rests(); n++) {
        ASSERT_LT(n, 60);
        frame();
    }
    RLT_PushKey(KEY_E, true);
    frame();
    RLT_PushKey(KEY_E, false);
    for (int n = 0; n < 12; n++) {
        frame();
        ASSERT_EQ(L_hint_shown, HINT_THINKING);
        Shot shot;
        EXPECT_TRUE(
            shot.shows(MARKS, mark(UX_MARK_THINKING + L_anim_hint_current_frame), cell_at(12, 2)))
            << "frame " << n;
    }
    g_search_may_start = true;
    for (int n = 0; L_hint_shown != HINT_RIGHT; n++) {
        ASSERT_LT(n, 30000) << "no answer";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    Shot shot;
    EXPECT_TRUE(shot.shows(MARKS, mark(UX_MARK_HINT_RIGHT), cell_at(12, 2)));
}

class RecordOverlay : public LevelScreen {
  protected:
    void SetUp() override {
        LevelScreen::SetUp();
        load_pack({room({}, "player 13 5\n")});
        enter_level(0);
    }
    void show(std::uint32_t moves, std::uint32_t record) {
        L_play.goal_reached = true;
        goal_reached_par_display = goal_reached_total_par_display = moves;
        goal_reached_vault_record = record;
        l->moves = moves;
        L_draw();
    }
};

// "VAULT RECORD 019" on its readout, and the seal beside it only when the
// count is at the record.
TEST_F(RecordOverlay, TheRecordShowsBesideTheCountWithItsSealAtTheRecord) {
    const Rectangle readout{L_OVERLAY_RECORD_POS.x - 3, L_OVERLAY_RECORD_POS.y - 3, 250, 40};
    const int record_ink = ink_alone("VAULT RECORD 019", L_OVERLAY_RECORD_SIZE);
    const Vector2 seal{L_OVERLAY_RECORD_MARK.x, L_OVERLAY_RECORD_MARK.y};
    struct Case {
        const char *what;
        std::uint32_t moves, record;
        bool text, seal;
    };
    const Case cases[] = {{"at the record", 19, 19, true, true},
                          {"above it", 20, 19, true, false},
                          {"no record", 19, 0, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show(c.moves, c.record);
        Shot shot;
        EXPECT_EQ(ink(shot, readout).pixels, c.text ? record_ink : 0);
        EXPECT_EQ(shot.shows(MARKS, mark(UX_MARK_RECORD), seal), c.seal);
    }
    // Without the seal its socket shows the splash.
    show(20, 19);
    Shot shot;
    const Rectangle socket{(seal.x - 48) / 3, (seal.y - 48) / 3, 16, 16};
    EXPECT_TRUE(shot.shows(SPLASH, socket, seal));
}

} // namespace
} // namespace lvfx
