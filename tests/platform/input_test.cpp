/*
 * Tests how the input layer turns injected keys, pad buttons, left-stick samples and mouse buttons
 * into game and navigation actions, in a headless window. Each test queues events and then runs
 * frame(), which polls them and takes the end-of-frame stick sample in the frame loop's order; the
 * queries then answer for that frame. One table lists the actions each key or button should
 * trigger, another lists stick samples with the edges they should give. A press shows for one
 * frame only, a hold for as long as the control stays down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/game.h"
#include "platform/input.h"
#include "raylib.h"
#include "rl_test.h"

namespace {

// Every test starts with a pad connected and a reset stick state, so pad buttons and axes are seen
// from the first frame.
class Input : public testing::Test {
  protected:
    // The poll after connecting lets the queries see the pad before any test event is queued.
    void SetUp() override {
        InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "test");
        RLT_SetGamepadConnected(true);
        RLT_PollInput();
        input_reset_gamepad_axis();
    }
    // Undoes SetUp in reverse order, so the window closes with no pad left connected.
    void TearDown() override {
        RLT_SetGamepadConnected(false);
        CloseWindow();
    }
    // One frame: the queued events reach the queries, then the end-of-frame
    // stick sample, as the frame loop does it.
    void frame() {
        RLT_PollInput();
        input_update_gamepad_axis();
    }
};

// These helpers gather matching action ids in ascending order, so every expected list in the
// tables below must be written in ascending order too.
std::vector<int> game_pressed() {
    std::vector<int> out;
    for (int a = 0; a < INPUT_GAME_COUNT; a++)
        if (input_is_pressed_game(static_cast<uint8_t>(a))) out.push_back(a);
    return out;
}
std::vector<int> game_down() {
    std::vector<int> out;
    for (int a = 0; a < INPUT_GAME_COUNT; a++)
        if (input_is_down_game(static_cast<uint8_t>(a))) out.push_back(a);
    return out;
}
std::vector<int> nav_pressed() {
    std::vector<int> out;
    for (int a = 0; a < INPUT_NAV_COUNT; a++)
        if (input_is_pressed_nav(static_cast<uint8_t>(a))) out.push_back(a);
    return out;
}
std::vector<int> nav_down() {
    std::vector<int> out;
    for (int a = 0; a < INPUT_NAV_COUNT; a++)
        if (input_is_down_nav(static_cast<uint8_t>(a))) out.push_back(a);
    return out;
}
std::vector<int> nav_released() {
    std::vector<int> out;
    for (int a = 0; a < INPUT_NAV_COUNT; a++)
        if (input_is_released_nav(static_cast<uint8_t>(a))) out.push_back(a);
    return out;
}

using Ids = std::vector<int>;

// One control and what it should trigger: a key code when gamepad is false, a pad button code when
// true. Empty game and nav lists (Space, pad select) mean the control triggers no action at all.
struct Binding {
    const char *name;
    bool gamepad;
    int code;
    Ids game;
    Ids nav;
};

// Which actions one key or button triggers.
const Binding kBindings[] = {
    {"Right", false, KEY_RIGHT, {INPUT_GAME_RIGHT}, {INPUT_NAV_RIGHT}},
    {"Left", false, KEY_LEFT, {INPUT_GAME_LEFT}, {INPUT_NAV_LEFT}},
    {"Up", false, KEY_UP, {}, {INPUT_NAV_UP}},
    {"Down", false, KEY_DOWN, {}, {INPUT_NAV_DOWN}},
    {"A", false, KEY_A, {INPUT_GAME_ACTION}, {}},
    {"R", false, KEY_R, {INPUT_GAME_RESET}, {}},
    {"S", false, KEY_S, {INPUT_GAME_UNDO}, {}},
    {"E", false, KEY_E, {INPUT_GAME_HINT}, {INPUT_NAV_SPARE_2}},
    {"Enter", false, KEY_ENTER, {}, {INPUT_NAV_ACCEPT}},
    {"Escape", false, KEY_ESCAPE, {}, {INPUT_NAV_CANCEL, INPUT_NAV_BACK}},
    {"M", false, KEY_M, {}, {INPUT_NAV_MUSIC}},
    {"F", false, KEY_F, {}, {INPUT_NAV_SPARE_1}},
    {"Space", false, KEY_SPACE, {}, {}},
    {"pad right", true, GAMEPAD_BUTTON_LEFT_FACE_RIGHT, {INPUT_GAME_RIGHT}, {INPUT_NAV_RIGHT}},
    {"pad left", true, GAMEPAD_BUTTON_LEFT_FACE_LEFT, {INPUT_GAME_LEFT}, {INPUT_NAV_LEFT}},
    {"pad up", true, GAMEPAD_BUTTON_LEFT_FACE_UP, {}, {INPUT_NAV_UP}},
    {"pad down", true, GAMEPAD_BUTTON_LEFT_FACE_DOWN, {}, {INPUT_NAV_DOWN}},
    {"pad south", true, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, {INPUT_GAME_ACTION}, {INPUT_NAV_ACCEPT}},
    {"pad west", true, GAMEPAD_BUTTON_RIGHT_FACE_LEFT, {INPUT_GAME_RESET}, {}},
    {"pad east", true, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT, {INPUT_GAME_UNDO}, {INPUT_NAV_CANCEL}},
    {"pad north", true, GAMEPAD_BUTTON_RIGHT_FACE_UP, {INPUT_GAME_HINT}, {INPUT_NAV_SPARE_2}},
    {"pad start", true, GAMEPAD_BUTTON_MIDDLE_RIGHT, {}, {INPUT_NAV_BACK}},
    {"pad L1", true, GAMEPAD_BUTTON_LEFT_TRIGGER_1, {}, {INPUT_NAV_MUSIC}},
    {"pad R1", true, GAMEPAD_BUTTON_RIGHT_TRIGGER_1, {}, {INPUT_NAV_SPARE_1}},
    {"pad select", true, GAMEPAD_BUTTON_MIDDLE_LEFT, {}, {}},
};

// Each binding runs three frames: press, hold, release. The frame after the release leaves nothing
// down, so the next binding starts clean.
TEST_F(Input, EachKeyAndButtonTriggersItsActions) {
    for (const Binding &b : kBindings) {
        SCOPED_TRACE(b.name);
        auto push = [&](bool down) {
            if (b.gamepad)
                RLT_PushGamepadButton(b.code, down);
            else
                RLT_PushKey(b.code, down);
        };
        push(true);
        frame();
        EXPECT_EQ(game_pressed(), b.game);
        EXPECT_EQ(game_down(), b.game);
        EXPECT_EQ(nav_pressed(), b.nav);
        EXPECT_EQ(nav_down(), b.nav);
        // On the press frame nothing is released yet, even for a control with two nav actions such
        // as Escape.
        EXPECT_EQ(nav_released(), Ids{});
        EXPECT_TRUE(input_is_anything_pressed());
        frame(); // held
        EXPECT_EQ(game_pressed(), Ids{});
        EXPECT_EQ(nav_pressed(), Ids{});
        EXPECT_EQ(game_down(), b.game);
        EXPECT_EQ(nav_down(), b.nav);
        EXPECT_FALSE(input_is_anything_pressed());
        push(false);
        frame();
        EXPECT_EQ(game_down(), Ids{});
        EXPECT_EQ(nav_down(), Ids{});
        EXPECT_EQ(nav_released(), b.nav);
    }
}

// E is held here, so the hint and spare actions are live. Ids at or past the counts, including 200
// and 255, must still answer false rather than read past the tables.
TEST_F(Input, OutOfRangeActionsMatchNothing) {
    RLT_PushKey(KEY_E, true);
    frame();
    EXPECT_FALSE(input_is_pressed_game(INPUT_GAME_COUNT));
    EXPECT_FALSE(input_is_down_game(200));
    EXPECT_FALSE(input_is_pressed_nav(INPUT_NAV_COUNT));
    EXPECT_FALSE(input_is_down_nav(255));
    EXPECT_FALSE(input_is_released_nav(INPUT_NAV_COUNT));
}

// One stick sample, pushed and then followed by a frame. The expected lists are what the queries
// report after that frame.
struct StickStep {
    float x, y;
    Ids nav_pressed; // seen by the frame after this sample
    Ids game_down;
};

struct StickCase {
    const char *name;
    std::vector<StickStep> steps;
};

const StickCase kStick[] = {
    {"push left and hold",
     {{-1, 0, {INPUT_NAV_LEFT}, {INPUT_GAME_LEFT}},
      {-1, 0, {}, {INPUT_GAME_LEFT}},
      {-0.9f, 0, {}, {INPUT_GAME_LEFT}},
      {0, 0, {}, {}}}},
    {"push right, centre, push right again",
     {{1, 0, {INPUT_NAV_RIGHT}, {INPUT_GAME_RIGHT}},
      {0.2f, 0, {}, {}},
      {0.8f, 0, {INPUT_NAV_RIGHT}, {INPUT_GAME_RIGHT}}}},
    {"swing straight across gives no step",
     {{-1, 0, {INPUT_NAV_LEFT}, {INPUT_GAME_LEFT}}, {1, 0, {}, {INPUT_GAME_RIGHT}}}},
    {"exactly half counts as centred",
     {{0.5f, 0.5f, {}, {}},
      {-0.5f, -0.5f, {}, {}},
      {0.51f, 0, {INPUT_NAV_RIGHT}, {INPUT_GAME_RIGHT}},
      {0.5f, 0, {}, {}},
      {-0.51f, 0, {INPUT_NAV_LEFT}, {INPUT_GAME_LEFT}}}},
    {"up and down are edges too",
     {{0, -1, {INPUT_NAV_UP}, {}},
      {0, -1, {}, {}},
      {0, 1, {}, {}},
      {0, 0, {}, {}},
      {0, 1, {INPUT_NAV_DOWN}, {}}}},
    {"diagonal gives both steps",
     {{-0.8f, 0.8f, {INPUT_NAV_DOWN, INPUT_NAV_LEFT}, {INPUT_GAME_LEFT}}}},
};

// Two centred frames before each case put both the current and the previous sample at centre, so
// the first step of a case is judged as a fresh push.
TEST_F(Input, StickEdgeRules) {
    for (const StickCase &c : kStick) {
        SCOPED_TRACE(c.name);
        RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, 0);
        RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_Y, 0);
        frame();
        frame();
        int i = 0;
        for (const StickStep &s : c.steps) {
            SCOPED_TRACE(i++);
            RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, s.x);
            RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_Y, s.y);
            frame();
            EXPECT_EQ(nav_pressed(), s.nav_pressed);
            EXPECT_EQ(game_down(), s.game_down);
            // The stick never presses a game action nor holds or releases a
            // navigation action (a button cannot be activated with it).
            EXPECT_EQ(game_pressed(), Ids{});
            EXPECT_EQ(nav_down(), Ids{});
            EXPECT_EQ(nav_released(), Ids{});
        }
    }
}

// The poll alone changes nothing the screens can see; only input_update_gamepad_axis stores the
// new sample and moves the old one (0 here) into the previous slot.
TEST_F(Input, StickStepIsSeenOneFrameAfterTheSample) {
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, -1);
    RLT_PollInput();
    // Before the end-of-frame sample, the screens do not see the stick yet.
    EXPECT_FALSE(input_is_pressed_nav(INPUT_NAV_LEFT));
    EXPECT_FALSE(input_is_down_game(INPUT_GAME_LEFT));
    input_update_gamepad_axis();
    EXPECT_TRUE(input_is_pressed_nav(INPUT_NAV_LEFT));
    EXPECT_EQ(_input_gamepad_axis_left_right, -1);
    EXPECT_EQ(_input_gamepad_axis_prev_left_right, 0);
}

// Q is bound to no action, yet it still counts as a new press, as does the middle pad button. A
// stick pushed to 1 does not.
TEST_F(Input, AnythingPressedSeesOnlyNewPresses) {
    EXPECT_FALSE(input_is_anything_pressed());
    RLT_PushKey(KEY_Q, true);
    RLT_PollInput();
    EXPECT_TRUE(input_is_anything_pressed());
    RLT_PollInput();
    EXPECT_FALSE(input_is_anything_pressed()) << "a held key is not a new press";
    RLT_PushGamepadButton(GAMEPAD_BUTTON_MIDDLE, true);
    RLT_PollInput();
    EXPECT_TRUE(input_is_anything_pressed());
    // The stick is not a button.
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, 1);
    RLT_PollInput();
    EXPECT_FALSE(input_is_anything_pressed());
}

// Left mouse button through a press, a hold and a release. Pressed shows on the first frame only,
// down lasts until the release, and the right button stays unaffected.
TEST_F(Input, MouseQueriesFollowTheButton) {
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
    RLT_PollInput();
    EXPECT_TRUE(input_is_mouse_pressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(input_is_mouse_down(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(input_is_mouse_released(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(input_is_mouse_down(MOUSE_BUTTON_RIGHT));
    RLT_PollInput();
    EXPECT_FALSE(input_is_mouse_pressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(input_is_mouse_down(MOUSE_BUTTON_LEFT));
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
    RLT_PollInput();
    EXPECT_TRUE(input_is_mouse_released(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(input_is_mouse_down(MOUSE_BUTTON_LEFT));
}

// A second down event for a key that is already held stands for a keyboard repeat, and counts
// again just as the first press did.
TEST_F(Input, BackspacePressedOrRepeated) {
    RLT_PushKey(KEY_BACKSPACE, true);
    RLT_PollInput();
    EXPECT_TRUE(input_is_keyboard_key_pressed_or_repeated(KEY_BACKSPACE));
    EXPECT_FALSE(input_is_keyboard_key_pressed_or_repeated(KEY_DELETE));
    RLT_PollInput();
    EXPECT_FALSE(input_is_keyboard_key_pressed_or_repeated(KEY_BACKSPACE));
    // A repeat event of the held key (as the keyboard sends it) counts again.
    RLT_PushKey(KEY_BACKSPACE, true);
    RLT_PollInput();
    EXPECT_TRUE(input_is_keyboard_key_pressed_or_repeated(KEY_BACKSPACE));
}

} // namespace
