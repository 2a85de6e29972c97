// A frame script: frames to run, keys to press and release between them, and
// frames to keep as pictures. The web test's browser driver reads the same
// files (tools/web/frame_script.py), so both sides must agree on every rule.
#pragma once

#include <string>
#include <vector>

enum FrameEventKind {
    FRAME_KEY_DOWN,
    FRAME_KEY_UP,
    FRAME_SHOT,
    FRAME_SETTLE,
    FRAME_PAD_DOWN,
    FRAME_PAD_UP,
    FRAME_TOUCH_DOWN,
    FRAME_TOUCH_UP
};

// Frames count from 1, the first frame the game presents. A key written after
// `step`s totalling N frames reaches the game at the input poll that ends
// frame N + 1; a shot written there keeps frame N. A `settle` there waits,
// after frame N and in real time, until no hint's search is out, so that the
// frame after it shows the answer on every side however fast each searched.
// `pad down NAME` and `pad up NAME` do for a gamepad's button what `down` and
// `up` do for a key. `touch down X Y` puts one finger on the logical pixel
// (X, Y) of the game's frame (both sides touch its middle), and `touch up`
// lifts it where it is; it reaches the game as a key does.
struct FrameEvent {
    int frame;
    FrameEventKind kind;
    std::string name; // the key's or button's script name, the shot's file name, or empty
    int key;          // the key's or button's code for the game's input queries
    int x = 0;        // a finger's logical pixel
    int y = 0;
};

// The frames between two page loads: a `reload` starts a fresh game on the
// same saved data, with the frame count back at 0.
struct FrameSegment {
    std::vector<FrameEvent> events;
    int frames = 0;
};

struct FramePlan {
    std::vector<FrameSegment> segments;
    // A script that names the pad anywhere plays every game with gamepad 0
    // plugged in from the first input poll, as a page sees one from its start.
    bool uses_pad = false;
};

// false with a message naming the line when the script breaks a rule.
bool FS_parse(const std::string &text, FramePlan *plan, std::string *error);
// The plan in the form both sides print, line by line, to prove they agree.
std::string FS_describe(const FramePlan &plan);
// The game's key code for a script's key name; 0 for an unknown name.
int FS_key_code(const std::string &name);
// The game's gamepad button for a script's button name; 0 for an unknown name.
int FS_pad_button(const std::string &name);
