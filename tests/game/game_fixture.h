// The whole game, headless, from its first frame: the shipped assets and pack
// in a temporary directory, the real frame loop, and input injected frame by
// frame. Everything scripted here reaches the game through the same queries
// as a player's keys, mouse and gamepad.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "moves_player.h"
#include "pv_test.h"

namespace pvgame {

// The game runs at this fixed frame time, the one the solutions were recorded at.
inline constexpr float FRAME = 1.0f / 60.0f;
// Where the mouse rests when a test starts: over no button.
inline constexpr struct { float x, y; } MOUSE_REST = {1530, 400};

// One level of the shipped pack's sources: its name and recorded solution.
struct LevelSolution {
    std::string file;
    std::string name;
    std::string moves;
    // Steps in the solution (L and R); the action is no move.
    std::uint32_t steps() const;
};

// The solutions of the shipped levels in pack order (data/levels/pack.txt).
std::vector<LevelSolution> read_solutions();

// Input events scheduled for coming frames. Whatever is pushed in a frame's
// hook takes effect at that frame's input poll, so the next frame's update
// sees it.
class InputScript {
  public:
    // Runs fn in the hook `after` frames from now: inside a hook 0 is this
    // hook, outside one it is the hook of the next frame.
    void at(int after, std::function<void()> fn);
    void tap_key(int key);
    void tap_pad(int button);
    // Moves the mouse there, presses and releases the left button.
    void click(float x, float y);
    void begin_hook(int frame) {
        now_ = frame;
        in_hook_ = true;
    }
    void end_hook() { in_hook_ = false; }
    void run_due(int frame);
    bool idle() const { return events_.empty(); }

  private:
    struct Event {
        int frame;
        std::function<void()> fn;
    };
    std::vector<Event> events_;
    int now_ = 0;
    bool in_hook_ = false;
};

// Frame hook state shared by the tests: scheduled input and the level player.
struct Driver {
    InputScript input;
    MovesPlayer player;
    int frame = 0;
    // Extra work after each frame (the whole-game script).
    std::function<void()> each_frame;
};
Driver &driver();
// Installs the hook that feeds the driver after every presented frame.
void install_hook();
void remove_hook();

// Leaves the active screen and releases what the menu keeps across screens
// (the catalogue and the loaded pack), so that a test ends with nothing held.
void release_game_state();

// Test fixture: the game started in a temporary copy of the shipped assets
// and data. The intro is skipped (its logo left out) unless asked for.
class Game : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the game; false when it could not start.
    bool start(bool with_intro = false);
    // One frame of the frame loop; false when the loop is over.
    bool frame();
    // Frames until pred holds (checked after each frame), at most max_frames.
    bool run_until(const std::function<bool()> &pred, int max_frames);
    // A key, pad button or click, and the frames until it has fully acted.
    void tap(int key);
    void pad(int button);
    void click(float x, float y);
    // Writes the savegame of the shipped pack with these pars (missing ones 0).
    void write_savegame(const std::vector<std::uint32_t> &pars);
    pvtest::TempDir dir;
    bool started = false;
};

} // namespace pvgame
