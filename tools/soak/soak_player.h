// The random player of one game process, and the player of recorded moves it
// uses to win levels.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "moves_player.h"
#include "raylib.h"
#include "soak.h"

// The game's logical screen, where mouse positions are given.
inline constexpr float SOAK_SCREEN_W = float(GAME_WINDOW_WIDTH);
inline constexpr float SOAK_SCREEN_H = float(GAME_WINDOW_HEIGHT);

// Each presented frame, on_frame names the screen with detect and counts entries through entered.
// Unless queued input is still pending, it picks an action with act, which queues timed input
// through at for run_due to push.
class SoakPlayer {
  public:
    struct Target {
        std::uint8_t kind;
        std::uint8_t id;
        Rectangle rect;
    };

    SoakPlayer(const SoakGamePlan &plan, SoakStats *stats);
    // Before the game starts: which pack and savegame it finds.
    void prepare_data();
    // After every presented frame, before its input poll.
    void on_frame(int frame);

  private:
    // A queued input step and the frame it is due on; while any remain, on_frame skips act, so one
    // action's presses and releases finish before another starts.
    struct Scripted {
        std::int64_t frame;
        std::function<void()> fn;
    };
    // A shipped level's raw bytes and recorded moves; solution_for returns moves only for a pack
    // entry whose bytes equal raw exactly.
    struct Recorded {
        std::vector<std::uint8_t> raw;
        std::string moves;
    };

    bool chance(double p);
    int range(int lo, int hi);
    float rangef(float lo, float hi);
    void at(int after, std::function<void()> fn);
    void run_due();
    void tap_key(int key, int hold);
    void tap_pad(int button, int hold);
    void click(float x, float y);
    std::vector<Target> targets() const;
    void click_target(const Target &t);
    bool click_random_button();
    bool click_button(std::uint8_t kind, std::uint8_t id);
    void type_text();
    void noise();
    void rare_events();
    int detect() const;
    void entered(int screen);
    void trust_current_pack();
    void start_level_episode();
    const std::string *solution_for(int index);
    void load_solutions();
    void paint();
    void act(int screen);
    void act_level();
    void act_editor();
    void act_popup(int screen);
    void act_menu(int screen);
    void finish();

    SoakGamePlan plan_;
    SoakStats *stats_;
    std::mt19937_64 rng_;
    std::vector<Scripted> script_;
    std::int64_t frame_ = 0;
    std::uint64_t frames_run_ = 0;
    // detect never returns SOAK_SCREEN_COUNT, so the first frame always counts as entering a
    // screen.
    int screen_ = SOAK_SCREEN_COUNT;
    // Frames since the last screen change; on game over, Enter is pressed only after 200.
    std::uint64_t since_ = 0;
    bool seen_screen_ = false;
    bool ending_ = false;
    // Flips on each finish call, so Escape is pressed and released on alternate frames.
    bool ending_key_down_ = false;
    bool quit_counted_ = false;
    bool pad_plugged_ = false;
    bool trust_edits_ = false;
    // Raised to 0.8 when prepare_data writes a savegame far into the pack.
    double solution_chance_ = 0.25;
    int level_since_ = 0;
    // Drawn from 100 to 1500 per stay; act_level tries to leave only once level_since_ passes it.
    int level_stay_ = 0;
    int editor_since_ = 0;
    int editor_stay_ = 0;
    MovesPlayer solution_;
    bool solutions_loaded_ = false;
    std::vector<Recorded> solutions_;
};
