// Scripted input reaches the game through the same queries as real input,
// with raylib's edge rules: pressed and released last exactly one frame.
#include "layer_helpers.h"

#include <vector>

namespace {

class Input : public LayerWindow {};

struct KeyFrame {
    bool pressed, down, released;
};

TEST_F(Input, KeyIsPressedForOneFrameDownWhileHeldReleasedOnce) {
    for (int key : {KEY_A, KEY_RIGHT, KEY_ESCAPE, KEY_ENTER, KEY_BACKSPACE, KEY_F12, KEY_KP_9}) {
        SCOPED_TRACE(key);
        // Frame by frame: push down, hold two frames, push up, one quiet frame.
        const KeyFrame want[] = {
            {true, true, false},  {false, true, false},  {false, true, false},
            {false, false, true}, {false, false, false},
        };
        for (int f = 0; f < 5; f++) {
            if (f == 0) RLT_PushKey(key, true);
            if (f == 3) RLT_PushKey(key, false);
            empty_frame();
            EXPECT_EQ(IsKeyPressed(key), want[f].pressed) << "frame " << f;
            EXPECT_EQ(IsKeyDown(key), want[f].down) << "frame " << f;
            EXPECT_EQ(IsKeyUp(key), !want[f].down) << "frame " << f;
            EXPECT_EQ(IsKeyReleased(key), want[f].released) << "frame " << f;
            EXPECT_FALSE(IsKeyPressedRepeat(key));
        }
    }
}

// A tap shorter than a frame is held for one frame and let go in the next, so
// a button that acts on press-then-release sees a fast click or a key tap.
TEST_F(Input, TapWithinOneFrameIsDownForOneFrameThenReleased) {
    RLT_PushKey(KEY_SPACE, true);
    RLT_PushKey(KEY_SPACE, false);
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
    empty_frame();
    EXPECT_TRUE(IsKeyPressed(KEY_SPACE));
    EXPECT_TRUE(IsKeyDown(KEY_SPACE));
    EXPECT_FALSE(IsKeyReleased(KEY_SPACE));
    EXPECT_EQ(GetKeyPressed(), KEY_SPACE);
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    empty_frame();
    EXPECT_FALSE(IsKeyPressed(KEY_SPACE));
    EXPECT_FALSE(IsKeyDown(KEY_SPACE));
    EXPECT_TRUE(IsKeyReleased(KEY_SPACE));
    EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    empty_frame();
    EXPECT_FALSE(IsKeyReleased(KEY_SPACE));
    EXPECT_FALSE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
}

// Tapped twice inside one poll: one press, held through the frame, no repeat.
// Fingers: each is counted while down, a tap shorter than a frame is still
// seen for one frame, and the first finger is also the mouse with its left
// button, so that a tap is a click; a second finger moves no mouse.
TEST_F(Input, FingersAreCountedAndTheFirstIsTheMouse) {
    RLT_PushTouch(7, true, 100, 200);
    empty_frame();
    ASSERT_EQ(GetTouchPointCount(), 1);
    EXPECT_EQ(GetTouchPointId(0), 7);
    EXPECT_EQ(GetTouchPosition(0).x, 100);
    EXPECT_EQ(GetTouchY(), 200);
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_EQ(GetMousePosition().x, 100);
    RLT_PushTouch(9, true, 900, 400);
    RLT_PushTouchMove(7, 120, 210);
    empty_frame();
    ASSERT_EQ(GetTouchPointCount(), 2);
    EXPECT_EQ(GetTouchPosition(1).x, 900);
    EXPECT_EQ(GetMousePosition().x, 120) << "the first finger moves the mouse";
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) << "a second finger is no click";
    RLT_PushTouch(7, false, 120, 210);
    empty_frame();
    ASSERT_EQ(GetTouchPointCount(), 1);
    EXPECT_EQ(GetTouchPointId(0), 9);
    EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    RLT_PushTouchMove(9, 950, 400);
    empty_frame();
    EXPECT_EQ(GetMousePosition().x, 120) << "the mouse finger is gone; the other is no mouse";
    RLT_PushTouch(9, false, 950, 400);
    empty_frame();
    EXPECT_EQ(GetTouchPointCount(), 0);
    EXPECT_EQ(GetTouchPosition(0).x, -1);

    // A tap within one frame: one frame down, gone the next.
    RLT_PushTouch(3, true, 50, 60);
    RLT_PushTouch(3, false, 50, 60);
    empty_frame();
    EXPECT_EQ(GetTouchPointCount(), 1);
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    empty_frame();
    EXPECT_EQ(GetTouchPointCount(), 0);
    EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
}

// A finger through SDL's own queue lands at its place in the logical frame,
// and the mouse SDL makes of it is not taken a second time.
TEST_F(Input, SystemFingersLandInTheLogicalFrame) {
    RLT_SetWindowSize(LOGICAL_W / 2, LOGICAL_H / 2);
    empty_frame();
    RLT_PushSystemTouch(1, true, 100, 50);
    empty_frame();
    ASSERT_EQ(GetTouchPointCount(), 1);
    EXPECT_NEAR(GetTouchPosition(0).x, 200, 1);
    EXPECT_NEAR(GetTouchPosition(0).y, 100, 1);
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_NEAR(GetMousePosition().x, 200, 1);
    RLT_PushSystemTouch(1, false, 100, 50);
    empty_frame();
    EXPECT_EQ(GetTouchPointCount(), 0);
    EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    empty_frame();
    EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT))
        << "no second release or press from SDL's mouse";
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
}

TEST_F(Input, DoubleTapWithinOneFrameIsOnePress) {
    for (int i = 0; i < 2; i++) {
        RLT_PushKey(KEY_SPACE, true);
        RLT_PushKey(KEY_SPACE, false);
    }
    empty_frame();
    EXPECT_TRUE(IsKeyPressed(KEY_SPACE));
    EXPECT_TRUE(IsKeyDown(KEY_SPACE));
    EXPECT_FALSE(IsKeyPressedRepeat(KEY_SPACE));
    empty_frame();
    EXPECT_TRUE(IsKeyReleased(KEY_SPACE));
    EXPECT_FALSE(IsKeyDown(KEY_SPACE));
}

TEST_F(Input, AutoRepeatIsNotAPress) {
    RLT_PushKey(KEY_BACKSPACE, true);
    empty_frame();
    RLT_PushKey(KEY_BACKSPACE, true); // the system's key repeat
    empty_frame();
    EXPECT_FALSE(IsKeyPressed(KEY_BACKSPACE));
    EXPECT_TRUE(IsKeyPressedRepeat(KEY_BACKSPACE));
    EXPECT_TRUE(IsKeyDown(KEY_BACKSPACE));
    EXPECT_EQ(GetKeyPressed(), 0);
    empty_frame();
    EXPECT_FALSE(IsKeyPressedRepeat(KEY_BACKSPACE));
}

TEST_F(Input, KeyAndCharacterQueuesEmptyInOrderAndClearEachFrame) {
    RLT_PushKey(KEY_H, true);
    RLT_PushKey(KEY_I, true);
    RLT_PushKey(KEY_H, false);
    RLT_PushChar('H');
    RLT_PushChar(0xE9); // é
    RLT_PushChar(0x1F600);
    empty_frame();
    EXPECT_EQ(GetKeyPressed(), KEY_H);
    EXPECT_EQ(GetKeyPressed(), KEY_I);
    EXPECT_EQ(GetKeyPressed(), 0);
    EXPECT_EQ(GetCharPressed(), 'H');
    EXPECT_EQ(GetCharPressed(), 0xE9);
    EXPECT_EQ(GetCharPressed(), 0x1F600);
    EXPECT_EQ(GetCharPressed(), 0);
    // Unread entries do not carry over into the next frame.
    RLT_PushKey(KEY_Z, true);
    RLT_PushChar('z');
    empty_frame();
    empty_frame();
    EXPECT_EQ(GetKeyPressed(), 0);
    EXPECT_EQ(GetCharPressed(), 0);
}

TEST_F(Input, OutOfRangeCodesAreIgnored) {
    for (int key : {-1, 0, 512, 100000}) {
        RLT_PushKey(key, true);
        empty_frame();
        EXPECT_FALSE(IsKeyDown(key));
        EXPECT_FALSE(IsKeyPressed(key));
    }
    EXPECT_EQ(GetKeyPressed(), 0);
    EXPECT_FALSE(IsMouseButtonDown(-1));
    EXPECT_FALSE(IsMouseButtonDown(99));
    EXPECT_FALSE(IsGamepadButtonDown(0, 99));
    EXPECT_EQ(GetGamepadAxisMovement(0, 42), 0.0f);
}

TEST_F(Input, MouseMovesAndButtonEdges) {
    RLT_PushMouseMove(123.5f, 456.0f);
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
    empty_frame();
    EXPECT_EQ(GetMousePosition().x, 123.5f);
    EXPECT_EQ(GetMousePosition().y, 456.0f);
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_RIGHT));
    empty_frame();
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
    empty_frame();
    EXPECT_TRUE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    empty_frame();
    EXPECT_FALSE(IsMouseButtonReleased(MOUSE_BUTTON_LEFT));
    EXPECT_EQ(GetMousePosition().x, 123.5f); // the position stays where it was
}

TEST_F(Input, GamepadEdgesOnlyWhileConnected) {
    EXPECT_FALSE(IsGamepadAvailable(0));
    RLT_PushGamepadButton(GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
    empty_frame();
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_EQ(GetGamepadButtonPressed(), 0);

    RLT_SetGamepadConnected(true);
    empty_frame();
    ASSERT_TRUE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadAvailable(1));
    const int buttons[] = {GAMEPAD_BUTTON_LEFT_FACE_UP, GAMEPAD_BUTTON_RIGHT_FACE_DOWN,
                           GAMEPAD_BUTTON_MIDDLE_RIGHT};
    for (int b : buttons) {
        SCOPED_TRACE(b);
        RLT_PushGamepadButton(b, true);
        empty_frame();
        EXPECT_TRUE(IsGamepadButtonPressed(0, b));
        EXPECT_TRUE(IsGamepadButtonDown(0, b));
        EXPECT_EQ(GetGamepadButtonPressed(), b);
        EXPECT_FALSE(IsGamepadButtonPressed(1, b));
        empty_frame();
        EXPECT_FALSE(IsGamepadButtonPressed(0, b));
        EXPECT_TRUE(IsGamepadButtonDown(0, b));
        EXPECT_EQ(GetGamepadButtonPressed(), 0) << "a held button is not pressed again";
        RLT_PushGamepadButton(b, false);
        empty_frame();
        EXPECT_TRUE(IsGamepadButtonReleased(0, b));
        EXPECT_FALSE(IsGamepadButtonDown(0, b));
        empty_frame();
        EXPECT_FALSE(IsGamepadButtonReleased(0, b));
    }
}

TEST_F(Input, GamepadAxesAndTriggersAsButtons) {
    RLT_SetGamepadConnected(true);
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, -0.75f);
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_Y, 0.5f);
    RLT_PushGamepadAxis(GAMEPAD_AXIS_RIGHT_TRIGGER, 1.0f);
    empty_frame();
    EXPECT_FLOAT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), -0.75f);
    EXPECT_FLOAT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_Y), 0.5f);
    EXPECT_FLOAT_EQ(GetGamepadAxisMovement(1, GAMEPAD_AXIS_LEFT_X), 0.0f);
    EXPECT_TRUE(IsGamepadButtonPressed(0, GAMEPAD_BUTTON_RIGHT_TRIGGER_2));
    RLT_PushGamepadAxis(GAMEPAD_AXIS_RIGHT_TRIGGER, -1.0f);
    empty_frame();
    EXPECT_TRUE(IsGamepadButtonReleased(0, GAMEPAD_BUTTON_RIGHT_TRIGGER_2));
}

TEST_F(Input, UnpluggingReleasesHeldButtons) {
    RLT_SetGamepadConnected(true);
    RLT_PushGamepadButton(GAMEPAD_BUTTON_LEFT_FACE_LEFT, true);
    RLT_PushGamepadAxis(GAMEPAD_AXIS_LEFT_X, 1.0f);
    empty_frame();
    ASSERT_TRUE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_LEFT_FACE_LEFT));
    RLT_SetGamepadConnected(false);
    empty_frame();
    EXPECT_FALSE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_LEFT_FACE_LEFT));
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), 0.0f);
    // Plugged in again: nothing is stuck.
    RLT_SetGamepadConnected(true);
    empty_frame();
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_LEFT_FACE_LEFT));
    EXPECT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), 0.0f);
}

struct HookLog {
    std::vector<int> frames;
    bool key_seen_in_hook = false;
};

// The hook runs after the frame is shown and before the poll, so input it
// scripts is seen by the very next frame.
TEST_F(Input, FrameHookScriptsInputForTheNextFrame) {
    HookLog log;
    RLT_SetFrameHook(
        [](int frame, void *user) {
            auto *l = static_cast<HookLog *>(user);
            l->frames.push_back(frame);
            l->key_seen_in_hook = l->key_seen_in_hook || IsKeyDown(KEY_Q);
            if (frame == 3) RLT_PushKey(KEY_Q, true);
        },
        &log);
    int start = RLT_GetFrameCount();
    for (int i = 0; i < 4; i++) {
        empty_frame();
        EXPECT_EQ(IsKeyPressed(KEY_Q), RLT_GetFrameCount() - start == 3) << i;
    }
    EXPECT_EQ(log.frames, (std::vector<int>{start + 1, start + 2, start + 3, start + 4}));
    RLT_SetFrameHook(nullptr, nullptr);
    empty_frame();
    EXPECT_EQ(log.frames.size(), 4u);
}

// A close request holds for the frame after the poll that brought it and no
// longer, as on raylib's desktop platform: a loop that ignores it (the game's)
// must not leave it standing for a later loop that heeds it (the fatal screen).
TEST_F(Input, CloseRequestIsSeenForOneFrameAfterThePoll) {
    EXPECT_FALSE(WindowShouldClose());
    RLT_PushCloseRequest();
    EXPECT_FALSE(WindowShouldClose());
    empty_frame();
    EXPECT_TRUE(WindowShouldClose());
    empty_frame();
    EXPECT_FALSE(WindowShouldClose());
    RLT_PushCloseRequest();
    empty_frame();
    EXPECT_TRUE(WindowShouldClose()) << "a second request is seen again";
}

struct SystemKey {
    int scancode; // USB HID usage id
    int key;      // raylib's code
};

// Real key events from the system arrive under raylib's codes.
TEST_F(Input, SystemKeysMapToRaylibCodes) {
    const SystemKey keys[] = {
        {4, KEY_A},
        {29, KEY_Z},
        {30, KEY_ONE},
        {39, KEY_ZERO},
        {40, KEY_ENTER},
        {41, KEY_ESCAPE},
        {42, KEY_BACKSPACE},
        {43, KEY_TAB},
        {44, KEY_SPACE},
        {45, KEY_MINUS},
        {46, KEY_EQUAL},
        {52, KEY_APOSTROPHE},
        {53, KEY_GRAVE},
        {58, KEY_F1},
        {69, KEY_F12},
        {79, KEY_RIGHT},
        {80, KEY_LEFT},
        {81, KEY_DOWN},
        {82, KEY_UP},
        {76, KEY_DELETE},
        {89, KEY_KP_1},
        {98, KEY_KP_0},
        {88, KEY_KP_ENTER},
        {224, KEY_LEFT_CONTROL},
        {225, KEY_LEFT_SHIFT},
        {229, KEY_RIGHT_SHIFT},
        {230, KEY_RIGHT_ALT},
    };
    for (const SystemKey &k : keys) {
        SCOPED_TRACE(k.scancode);
        RLT_PushSystemKey(k.scancode, true);
        empty_frame();
        EXPECT_TRUE(IsKeyPressed(k.key));
        EXPECT_EQ(GetKeyPressed(), k.key);
        RLT_PushSystemKey(k.scancode, false);
        empty_frame();
        EXPECT_TRUE(IsKeyReleased(k.key));
    }
}

TEST_F(Input, SystemTextArrivesAsCodepoints) {
    RLT_PushSystemText("a\xC3\xA9\xE2\x82\xAC!");
    empty_frame();
    EXPECT_EQ(GetCharPressed(), 'a');
    EXPECT_EQ(GetCharPressed(), 0xE9);
    EXPECT_EQ(GetCharPressed(), 0x20AC);
    EXPECT_EQ(GetCharPressed(), '!');
    EXPECT_EQ(GetCharPressed(), 0);
}

// SDL names pad buttons by an Xbox-style position; raylib by side and face:
// the bottom face button (SDL's A) is RIGHT_FACE_DOWN.
TEST(GamepadMap, SdlButtonsAndAxesToRaylib) {
    const int want[] = {
        GAMEPAD_BUTTON_RIGHT_FACE_DOWN, GAMEPAD_BUTTON_RIGHT_FACE_RIGHT,
        GAMEPAD_BUTTON_RIGHT_FACE_LEFT, GAMEPAD_BUTTON_RIGHT_FACE_UP,
        GAMEPAD_BUTTON_MIDDLE_LEFT,     GAMEPAD_BUTTON_MIDDLE,
        GAMEPAD_BUTTON_MIDDLE_RIGHT,    GAMEPAD_BUTTON_LEFT_THUMB,
        GAMEPAD_BUTTON_RIGHT_THUMB,     GAMEPAD_BUTTON_LEFT_TRIGGER_1,
        GAMEPAD_BUTTON_RIGHT_TRIGGER_1, GAMEPAD_BUTTON_LEFT_FACE_UP,
        GAMEPAD_BUTTON_LEFT_FACE_DOWN,  GAMEPAD_BUTTON_LEFT_FACE_LEFT,
        GAMEPAD_BUTTON_LEFT_FACE_RIGHT,
    };
    for (int b = 0; b < 15; b++)
        EXPECT_EQ(RLT_GamepadButtonFromSDL(b), want[b]) << b;
    EXPECT_EQ(RLT_GamepadButtonFromSDL(99), GAMEPAD_BUTTON_UNKNOWN);
    EXPECT_FLOAT_EQ(RLT_GamepadAxisFromSDL(0, 32767), 1.0f);
    EXPECT_FLOAT_EQ(RLT_GamepadAxisFromSDL(0, -32768), -1.0f);
    EXPECT_FLOAT_EQ(RLT_GamepadAxisFromSDL(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(RLT_GamepadAxisFromSDL(4, 0), -1.0f); // a released trigger
    EXPECT_FLOAT_EQ(RLT_GamepadAxisFromSDL(5, 32767), 1.0f);
}

// A controller plugged in while the game runs becomes gamepad 0; pulling it
// out releases what it held.
TEST_F(Input, SystemGamepadHotPlug) {
    EXPECT_FALSE(IsGamepadAvailable(0));
    RLT_PlugSystemGamepad(true);
    empty_frame();
    empty_frame();
    ASSERT_TRUE(IsGamepadAvailable(0));
    RLT_SetSystemGamepadButton(0, true); // SDL's A: the bottom face button
    RLT_SetSystemGamepadAxis(0, -32768);
    empty_frame();
    EXPECT_TRUE(IsGamepadButtonPressed(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_EQ(GetGamepadButtonPressed(), GAMEPAD_BUTTON_RIGHT_FACE_DOWN);
    EXPECT_FLOAT_EQ(GetGamepadAxisMovement(0, GAMEPAD_AXIS_LEFT_X), -1.0f);
    RLT_SetSystemGamepadButton(11, true); // d-pad up
    empty_frame();
    EXPECT_TRUE(IsGamepadButtonPressed(0, GAMEPAD_BUTTON_LEFT_FACE_UP));
    EXPECT_TRUE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    RLT_PlugSystemGamepad(false);
    empty_frame();
    EXPECT_FALSE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    // Plugged in again: a fresh pad, nothing held.
    RLT_PlugSystemGamepad(true);
    empty_frame();
    empty_frame();
    EXPECT_TRUE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_LEFT_FACE_UP));
    RLT_PlugSystemGamepad(false);
    empty_frame();
}

TEST(InputBeforeWindow, EventsPushedBeforeTheWindowOpensArrive) {
    pvtest::TempDir dir;
    RLT_SetFixedFrameTime(1.0f / 60.0f);
    RLT_PushKey(KEY_ENTER, true);
    RLT_SetGamepadConnected(true);
    InitWindow(LOGICAL_W, LOGICAL_H, "late");
    BeginDrawing();
    EndDrawing();
    EXPECT_TRUE(IsKeyPressed(KEY_ENTER));
    EXPECT_TRUE(IsGamepadAvailable(0));
    CloseWindow();
    RLT_SetFixedFrameTime(0);
}

TEST(InputWithoutWindow, PollWorksWithoutAWindow) {
    RLT_PushKey(KEY_B, true);
    RLT_PollInput();
    EXPECT_TRUE(IsKeyPressed(KEY_B));
    RLT_PushKey(KEY_B, false);
    RLT_PollInput();
    EXPECT_TRUE(IsKeyReleased(KEY_B));
}

} // namespace
