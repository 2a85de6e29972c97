// The HUD and the level-complete overlay, read back from the frame at the
// positions the pictures must be drawn at.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "level_screen_fixture.h"
#include "level_view/level_assets.h"
#include "level_view/level_hud.h"
#include "platform/input.h"
#include "play/level_play.h"
#include "play/solid.h"
#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ui/ux_popup.h"

namespace lvfx {
namespace {

constexpr const char *DIGITS = "assets/digits.png";
constexpr const char *GRAV = "assets/grav.png";
constexpr const char *LED = "assets/led.png";
// The verdict test checks only two things for each of these exact colours inside VERDICT_AREA:
// more than 300 matching pixels, or none at all.
constexpr Color RED_VERDICT{254, 0, 0, 255};
constexpr Color BLUE_VERDICT{0, 0, 126, 255};
constexpr Rectangle VERDICT_AREA{558.0f, 289.0f, 450.0f, 100.0f};

// Each Hud test starts in level 0 of a one-room pack, with the player at row 13, column 5, and
// draws with L_draw() directly unless it runs frames.
class Hud : public LevelScreen {
  protected:
    void SetUp() override {
        LevelScreen::SetUp();
        load_pack({room({}, "player 13 5\n")});
        enter_level(0);
    }
    // The digits shown by slots at the given x positions.
    static testing::AssertionResult digits_at(const Shot &shot, const float *xs, float y,
                                              const std::string &expected) {
        // xs[i] is the x of slot i and every slot shares y, so xs must hold at least
        // expected.size() entries. Each character of expected must be a decimal digit, because d
        // is the character minus '0'.
        for (size_t i = 0; i < expected.size(); i++) {
            const int d = expected[i] - '0';
            testing::AssertionResult r = shot.shows(DIGITS, digit(d), {xs[i], y});
            // The first slot that fails ends the check, and its index and expected digit are added
            // to the failure message.
            if (!r) return r << " (slot " << i << " should show " << d << ")";
        }
        return testing::AssertionSuccess();
    }
};

struct NumberCase {
    std::uint32_t value;
    const char *shown;
};

TEST_F(Hud, TheMoveCounterShowsFourDigits) {
    // 12345 shows as 9999, not as its last four digits 2345: a value past four digits is held at
    // the largest the counter shows.
    const NumberCase cases[] = {{0, "0000"}, {57, "0057"}, {9999, "9999"}, {12345, "9999"}};
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.value);
        l->moves = c.value;
        L_draw();
        Shot shot;
        EXPECT_TRUE(digits_at(shot, L_HUD_MOVES_X, L_HUD_MOVES_Y, c.shown));
    }
    // The check tells digits apart: 57 does not show as 0058.
    l->moves = 57;
    L_draw();
    Shot shot;
    EXPECT_FALSE(digits_at(shot, L_HUD_MOVES_X, L_HUD_MOVES_Y, "0058"));
}

TEST_F(Hud, TheBoxesFieldShowsTwoDigitsUpTo99) {
    const NumberCase cases[] = {{0, "00"}, {2, "02"}, {12, "12"}, {120, "99"}};
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.value);
        // With boxes_on_goal at 0 the field shows goal_boxes_count itself, so 120 shows as 99, the
        // two-digit ceiling.
        l->goal_boxes_count = static_cast<std::uint8_t>(c.value);
        L_play.boxes_on_goal = 0;
        L_draw();
        Shot shot;
        EXPECT_TRUE(digits_at(shot, L_HUD_BOXES_X, L_HUD_BOXES_Y, c.shown));
    }
    // Three boxes needing goals, one placed.
    l->goal_boxes_count = 3;
    // The field shows the boxes still to place: 3 needing goals minus 1 on a goal gives 2, drawn
    // as "02".
    L_play.boxes_on_goal = 1;
    L_draw();
    Shot shot;
    EXPECT_TRUE(digits_at(shot, L_HUD_BOXES_X, L_HUD_BOXES_Y, "02"));
}

struct GravityCase {
    std::int8_t dir;
    int upper, lower, led;
};

TEST_F(Hud, GravityPanelsAndLedFollowGravity) {
    // Gravity -1 shows upper panel 2, lower panel 1 and LED frame 0; gravity +1 shows upper 3,
    // lower 0 and LED 1. Panels are 72 by 17 picture cells side by side, and LED frames are 16 by
    // 8.
    const GravityCase cases[] = {{-1, 2, 1, 0}, {1, 3, 0, 1}};
    for (const GravityCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        L_play.gravity_dir = c.dir;
        L_draw();
        Shot shot;
        const auto panel = [](int i) { return Rectangle{72.0f * i, 0.0f, 72.0f, 17.0f}; };
        EXPECT_TRUE(shot.shows(GRAV, panel(c.upper), {L_HUD_GRAV_UPPER.x, L_HUD_GRAV_UPPER.y}));
        EXPECT_TRUE(shot.shows(GRAV, panel(c.lower), {L_HUD_GRAV_LOWER.x, L_HUD_GRAV_LOWER.y}));
        // The other upper panel must be absent, so a panel that never changes with gravity fails
        // the case.
        EXPECT_FALSE(shot.shows(GRAV, panel(c.upper == 2 ? 3 : 2),
                                {L_HUD_GRAV_UPPER.x, L_HUD_GRAV_UPPER.y}));
        EXPECT_TRUE(shot.shows(LED, Rectangle{16.0f * c.led, 0.0f, 16.0f, 8.0f},
                               {L_HUD_LED.x, L_HUD_LED.y}));
        // Likewise the other LED frame must not show, since 1 - led picks the frame of the
        // opposite gravity.
        EXPECT_FALSE(shot.shows(LED, Rectangle{16.0f * (1 - c.led), 0.0f, 16.0f, 8.0f},
                                {L_HUD_LED.x, L_HUD_LED.y}));
    }
}

TEST_F(Hud, TheLevelNameIsDrawnInGreen) {
    L_draw();
    Shot shot;
    // More than 50 green pixels in the name's box only shows that text was drawn there. The string
    // check pins which text it was.
    EXPECT_GT(shot.count({L_HUD_NAME_POS.x, L_HUD_NAME_POS.y, 257.0f, 40.0f}, INTERFACE_GREEN), 50);
    EXPECT_STREQ(L_level_name_display, "Fixture");
}

// A plain test without the fixture: it makes its own window, assets and UI so that font2 is
// loaded, and closes them in reverse order.
TEST(LevelName, ALongNameIsCutToTheHudWidth) {
    pvtest::TempDir dir;
    pvtest::copy_shipped_assets();
    // The fixed frame time set here is undone at the end, so later tests do not inherit it.
    RLT_SetFixedFrameTime(kFrameSeconds);
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "name");
    ASSERT_TRUE(UX_init());
    // A name that fits comes back unchanged. Each result is an array that this test frees with
    // delete[].
    char *same = _L_shorten_text("Lift", L_LEVEL_NAME_FONT_SIZE, L_LEVEL_NAME_MAX_WIDTH);
    EXPECT_STREQ(same, "Lift");
    const std::string long_name = "The Very Long Corridor Of Many Boxes And Barrels";
    char *cut = _L_shorten_text(long_name.c_str(), L_LEVEL_NAME_FONT_SIZE, L_LEVEL_NAME_MAX_WIDTH);
    const std::string shown(cut);
    EXPECT_LT(shown.size(), long_name.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The part before the "..." is the start of the long name, character for character.
    EXPECT_EQ(long_name.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
    EXPECT_LE(MeasureTextEx(font2, cut, L_LEVEL_NAME_FONT_SIZE, 0).x, L_LEVEL_NAME_MAX_WIDTH);
    // One character more would not fit: the cut is as short as it must be.
    std::string longer = long_name.substr(0, shown.size() - 2) + "...";
    EXPECT_GT(MeasureTextEx(font2, longer.c_str(), L_LEVEL_NAME_FONT_SIZE, 0).x,
              L_LEVEL_NAME_MAX_WIDTH);
    delete[] same;
    delete[] cut;
    UX_quit();
    CloseWindow();
    RLT_SetFixedFrameTime(0);
}

// The popup's header band lies over grid cells, and the strip of its right
// edge over the upper gravity panel; the game draws nothing of its own there.
TEST_F(Hud, TheQuitQuestionLiesOverTheSceneTheHudAndTheOverlay) {
    constexpr const char *POPUP = "assets/popup.png";
    constexpr Vector2 PANEL{266.0f, 106.0f};
    constexpr Rectangle HEADER{0.0f, 0.0f, 335.0f, 25.0f};
    constexpr Rectangle EDGE{330.0f, 64.0f, 5.0f, 18.0f};
    // Popup coordinates are picture pixels drawn three times larger: the edge strip at (330, 64)
    // lands at (266 + 990, 106 + 192) = (1256, 298).
    constexpr Vector2 EDGE_AT{PANEL.x + 3 * EDGE.x, PANEL.y + 3 * EDGE.y};
    L_draw();
    {
        Shot before;
        // Before the popup opens neither patch matches, so the later matches cannot come from the
        // scene or the HUD.
        ASSERT_FALSE(before.shows(POPUP, HEADER, PANEL));
        ASSERT_FALSE(before.shows(POPUP, EDGE, EDGE_AT));
    }
    // Escape is held for one frame and then released; two more frames give the popup time to open
    // before it is drawn over each background.
    RLT_PushKey(KEY_ESCAPE, true);
    frame();
    RLT_PushKey(KEY_ESCAPE, false);
    frames(2);
    ASSERT_TRUE(_UX_popup_enabled);
    for (bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "over the overlay" : "over the scene");
        // goal_reached switches the frame between play and the level-complete overlay, and the
        // popup must lie on top in both.
        L_play.goal_reached = overlay;
        L_draw();
        Shot shot;
        EXPECT_TRUE(shot.shows(POPUP, HEADER, PANEL));
        EXPECT_TRUE(shot.shows(POPUP, EDGE, EDGE_AT));
    }
}

// show sets the overlay's values directly and draws once, without running frames, so neither the
// count nor the blink moves between setting and reading.
class Overlay : public Hud {
  protected:
    void show(std::uint32_t display, std::uint32_t total, bool record, bool visible) {
        L_play.goal_reached = true;
        goal_reached_par_display = display;
        goal_reached_total_par_display = total;
        goal_reached_new_record = record;
        goal_reached_blink_visible = visible;
        L_draw();
    }
};

TEST_F(Overlay, TheTotalShowsFiveDigitsOverTheSplash) {
    // 123456 is held at 99999, the five-digit ceiling.
    const NumberCase cases[] = {{0, "00000"}, {57, "00057"}, {12345, "12345"}, {123456, "99999"}};
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.value);
        show(c.value, c.value, false, true);
        Shot shot;
        EXPECT_TRUE(digits_at(shot, L_OVERLAY_TOTAL_X, L_OVERLAY_TOTAL_Y, c.shown));
    }
    show(5, 5, false, true);
    Shot shot;
    // The splash covers the grid: its corner shows the picture, not a cell.
    EXPECT_TRUE(shot.shows("assets/end_level_splash.png", Rectangle{0, 0, 10, 10}, {48, 48}));
}

TEST_F(Overlay, TheVerdictShowsOnlyOnceTheCountHasStoppedAndBlinks) {
    struct VerdictCase {
        const char *what;
        std::uint32_t display, total;
        bool record, visible;
        int red, blue; // whether pixels of each colour are expected
    };
    // The verdict appears once the display has reached the total (41 past 40 still shows it): red
    // for a new record, blue otherwise. The blink's off phase hides both, and 39 short of 40 shows
    // neither.
    const VerdictCase cases[] = {
        {"new record", 40, 40, true, true, 1, 0},      {"well played", 40, 40, false, true, 0, 1},
        {"blink off", 40, 40, true, false, 0, 0},      {"still counting", 39, 40, true, true, 0, 0},
        {"past the total", 41, 40, false, true, 0, 1},
    };
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.what);
        show(c.display, c.total, c.record, c.visible);
        Shot shot;
        const int red = shot.count(VERDICT_AREA, RED_VERDICT);
        const int blue = shot.count(VERDICT_AREA, BLUE_VERDICT);
        if (c.red) {
            EXPECT_GT(red, 300);
        } else {
            EXPECT_EQ(red, 0);
        }
        if (c.blue) {
            EXPECT_GT(blue, 300);
        } else {
            EXPECT_EQ(blue, 0);
        }
    }
}

TEST_F(Overlay, TheSceneIsNotDrawnUnderTheSplash) {
    show(0, 0, false, true);
    Shot shot;
    // The player's cell (13, 5) shows the splash picture.
    EXPECT_TRUE(shot.shows("assets/end_level_splash.png", Rectangle{80, 208, 16, 16},
                           {5 * 48 + 48, 13 * 48 + 48}));
    // The same cell during play must not match, so the match above comes from the splash and not
    // from the scene.
    L_play.goal_reached = false;
    L_draw();
    Shot play;
    EXPECT_FALSE(play.shows("assets/end_level_splash.png", Rectangle{80, 208, 16, 16},
                            {5 * 48 + 48, 13 * 48 + 48}));
}

// What a player does with one device, and the prompts that must follow.
struct DeviceStep {
    const char *what;
    void (*act)();
    // Whether the pad's row of prompts, rather than the keys' row, must show two frames after act.
    bool pad_row;
};

void press_pad_shoulder() { RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_TRIGGER_1, true); }
void release_pad_shoulder() { RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_TRIGGER_1, false); }
// Press and release are both queued before any frame runs, so the button is up again by the first
// frame that reads it.
void tap_pad_shoulder() {
    press_pad_shoulder();
    release_pad_shoulder();
}
void tap_f() {
    RLT_PushKey(KEY_F, true);
    RLT_PushKey(KEY_F, false);
}
// 0.3 sideways must leave the keys' row showing, while -0.9 upward switches to the pad.
void stick_off_centre() { RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, 0.3f); }
void stick_pushed_up() { RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_Y, -0.9f); }
void stick_back() {
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, 0.0f);
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_Y, 0.0f);
}
// A move and a click; the steps expect the pad's row to stay, since the mouse does not switch the
// prompts back to keys.
void mouse_moves() {
    RLT_PushMouseMove(300, 300);
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
}
// SDL's own virtual controller: its Y button (3) takes the whole road.
void system_pad_y() { RLT_SetSystemGamepadButton(3, true); }
void system_pad_y_up() { RLT_SetSystemGamepadButton(3, false); }

// The row of hints under the HUD shows the keys until a pad's button or
// stick is used, then the pad's buttons until the next key press. Buttons
// read by no screen (the right shoulder, F) and the stick pushed up change
// nothing in the level; only the prompts are looked at.
TEST_F(Hud, ThePromptsFollowTheDeviceInHand) {
    RLT_SetGamepadConnected(true);
    const DeviceStep steps[] = {
        {"a pad's button", press_pad_shoulder, true},
        {"its release", release_pad_shoulder, true},
        {"a key", tap_f, false},
        {"the stick resting a little off centre", stick_off_centre, false},
        {"the stick pushed", stick_pushed_up, true},
        {"a key while the stick is held", tap_f, false},
        {"the stick let go", stick_back, false},
        {"the pad's button again", tap_pad_shoulder, true},
        {"the mouse", mouse_moves, true},
        {"a key again", tap_f, false},
    };
    frames(2);
    Shot first;
    // At the start the pad row's area shows only background, which the test takes as the keys'
    // row.
    EXPECT_TRUE(first.shows_background(L_HUD_PAD_ROW)) << "the keys' row at the start";
    for (const DeviceStep &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        frames(2);
        Shot shot;
        // The hud_pad picture's full size: the row's screen size divided by the drawing scale of
        // three.
        const Rectangle whole{0, 0, L_HUD_PAD_ROW.width / 3, L_HUD_PAD_ROW.height / 3};
        if (step.pad_row) {
            EXPECT_TRUE(
                shot.shows("assets/hud_pad.png", whole, {L_HUD_PAD_ROW.x, L_HUD_PAD_ROW.y}));
        } else {
            EXPECT_TRUE(shot.shows_background(L_HUD_PAD_ROW));
        }
    }
    // The simulated pad is unplugged and a frame run before the system gamepad is plugged, so the
    // last part reads that device alone.
    RLT_SetGamepadConnected(false);
    frames(1);

    // A real controller through SDL, on the desktop's road from the device.
    RLT_PlugSystemGamepad(true);
    frames(2);
    system_pad_y();
    frames(2);
    system_pad_y_up();
    frames(1);
    Shot pad;
    // Pressing and releasing the system pad's Y sets the device to the gamepad and brings back the
    // pad's row.
    EXPECT_EQ(input_device, INPUT_DEVICE_GAMEPAD);
    EXPECT_TRUE(pad.shows("assets/hud_pad.png", Rectangle{0, 0, 137, 18},
                          {L_HUD_PAD_ROW.x, L_HUD_PAD_ROW.y}));
    RLT_PushSystemKey(4, true); // A, the action: nothing to act on here
    RLT_PushSystemKey(4, false);
    frames(2);
    // One system key press is enough to switch the device back to the keyboard.
    EXPECT_EQ(input_device, INPUT_DEVICE_KEYBOARD);
    RLT_PlugSystemGamepad(false);
    frames(1);
}

} // namespace
} // namespace lvfx
