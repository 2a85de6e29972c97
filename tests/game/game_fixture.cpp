/*
 * Runs the headless game one frame at a time and feeds it scripted input. A single static Driver
 * holds the InputScript queue and the MovesPlayer. The frame hook set by install_hook first lets
 * the player and each_frame schedule input, then fires every event due at that frame. The Game
 * fixture copies the shipped files, fixes the frame time and installs the hook in SetUp, and
 * TearDown undoes those steps. tap, pad and click queue input, then step enough frames for it to
 * act.
 */
#include "game_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game.h"
#include "data/catalogue.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "menu/menu.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "play/level_play.h"
#include "play/marker.h"
#include "raylib.h"
#include "rl_test.h"

namespace fs = std::filesystem;

namespace pvgame {

std::uint32_t LevelSolution::steps() const {
    // Only 'L' and 'R' count, so "LRxL" gives 3; any other character in moves adds nothing.
    return static_cast<std::uint32_t>(
        std::count_if(moves.begin(), moves.end(), [](char c) { return c == 'L' || c == 'R'; }));
}

// rfind(key, 0) matches only at position 0, so a line not starting with key gives an empty string.
// For example "name: \"Box\"\r" gives "\"Box\"" once the blanks around the value are cut.
static std::string _value_after(const std::string &line, const std::string &key) {
    if (line.rfind(key, 0) != 0) return {};
    std::string v = line.substr(key.size());
    v.erase(0, v.find_first_not_of(" \t"));
    while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\t'))
        v.pop_back();
    return v;
}

std::vector<LevelSolution> read_solutions() {
    std::vector<LevelSolution> out;
    for (const pvtest::ShippedLevel &level : pvtest::shipped_levels()) {
        LevelSolution s{level.file, "", level.level.solution};
        std::istringstream in(level.text);
        for (std::string line; std::getline(in, line);) {
            // The value is taken as quoted, and its first and last characters are dropped:
            // "\"Box\"" becomes Box. Values shorter than two characters leave the name as it was,
            // and a later name: line overwrites an earlier one.
            if (std::string v = _value_after(line, "name:"); v.size() >= 2) {
                s.name = v.substr(1, v.size() - 2);
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

void InputScript::at(int after, std::function<void()> fn) {
    // Outside a hook at frame count 10, at(0) is due at frame 11 and at(1) at frame 12. Inside the
    // hook of frame 10, at(0) is due at 10 and fires in that same run_due pass.
    int base = in_hook_ ? now_ : RLT_GetFrameCount() + 1;
    events_.push_back(Event{base + after, std::move(fn)});
}

void InputScript::tap_key(int key) {
    // Press in one hook and release in the next, so the key is seen held for exactly one frame.
    at(0, [key] { RLT_PushKey(key, true); });
    at(1, [key] { RLT_PushKey(key, false); });
}

void InputScript::tap_pad(int button) {
    at(0, [button] { RLT_PushGamepadButton(button, true); });
    at(1, [button] { RLT_PushGamepadButton(button, false); });
}

void InputScript::click(float x, float y) {
    // Move, press and release go into three consecutive hooks, so the pointer has moved before the
    // button goes down.
    at(0, [x, y] { RLT_PushMouseMove(x, y); });
    at(1, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true); });
    at(2, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false); });
}

// Events that fire may schedule more for this same frame: those run too.
void InputScript::run_due(int frame) {
    for (;;) {
        // The partition is stable, so events not yet due stay first and the due ones keep the
        // order they were scheduled in.
        auto split = std::stable_partition(events_.begin(), events_.end(),
                                           [frame](const Event &e) { return e.frame > frame; });
        if (split == events_.end()) return;
        // Due events are moved out and erased before they run, because fn may call at() and grow
        // events_ while it is being walked.
        std::vector<Event> due(std::make_move_iterator(split),
                               std::make_move_iterator(events_.end()));
        events_.erase(split, events_.end());
        for (Event &e : due)
            e.fn();
    }
}

Driver &driver() {
    // One driver for the process; install_hook replaces it with a fresh one at each SetUp.
    static Driver d;
    return d;
}

static void _hook(int frame, void *) {
    Driver &d = driver();
    d.frame = frame;
    d.input.begin_hook(frame);
    // The player's keys are scheduled at offset 0. Since run_due comes after the player and
    // each_frame, whatever they schedule for now fires in this same hook.
    d.player.on_frame(
        [&d](int key, bool down) { d.input.at(0, [key, down] { RLT_PushKey(key, down); }); });
    if (d.each_frame) d.each_frame();
    d.input.run_due(frame);
    d.input.end_hook();
}

void install_hook() {
    driver() = Driver{};
    // Gives frame a meaningful value before the first hook runs.
    driver().frame = RLT_GetFrameCount();
    RLT_SetFrameHook(_hook, nullptr);
}

void remove_hook() { RLT_SetFrameHook(nullptr, nullptr); }

void release_game_state() {
    game_leave_screen();
    if (levelpacks_preview_list != nullptr)
        LP_free_preview_list(&levelpacks_preview_list, &levelpacks_preview_len);
    // Pointer and length are cleared, so a second call does not free the list again.
    levelpacks_preview_list = nullptr;
    levelpacks_preview_len = 0;
    if (lp != nullptr) LP_end_levelpack();
}

void Game::SetUp() {
    pvtest::copy_shipped_assets();
    pvtest::copy_shipped_data();
    RLT_SetFixedFrameTime(FRAME);
    // A click on a link must never start a real browser from a test.
    RLT_SetURLOpener("true");
    RLT_SetGamepadConnected(true);
    // The toolkit never takes the first mouse reading for a movement: let it
    // be a resting place over no button, so that every click moves the focus.
    RLT_PushMouseMove(MOUSE_REST.x, MOUSE_REST.y);
    LP_trace = false;
    game_register_screens();
    install_hook();
}

void Game::TearDown() {
    remove_hook();
    RLT_SetDrawingSkipped(false);
    if (started) {
        release_game_state();
        game_shutdown();
    }
    RLT_SetGamepadConnected(false);
    RLT_SetURLOpener(nullptr);
    RLT_SetFixedFrameTime(0);
}

bool Game::start(bool with_intro) {
    if (!with_intro) fs::remove("assets/intro_logo.png");
    // TearDown releases game state and shuts the game down only when this is true.
    started = game_start();
    return started;
}

bool Game::frame() { return game_frame(); }

bool Game::run_until(const std::function<bool()> &pred, int max_frames) {
    for (int i = 0; i < max_frames; i++) {
        // Once the loop has ended, the predicate is still checked once against the final state.
        if (!frame()) return pred();
        if (pred()) return true;
    }
    return false;
}

// A press reaches the update of the frame after it is pushed, the release
// the one after that, where a focused button is activated.
void Game::tap(int key) {
    driver().input.tap_key(key);
    for (int i = 0; i < 3; i++)
        frame();
}

void Game::pad(int button) {
    driver().input.tap_pad(button);
    for (int i = 0; i < 3; i++)
        frame();
}

void Game::click(float x, float y) {
    driver().input.click(x, y);
    // Four frames: the move, the press, the release, and the update that sees the release.
    for (int i = 0; i < 4; i++)
        frame();
}

void Game::write_savegame(const std::vector<std::uint32_t> &pars) {
    ASSERT_TRUE(LP_init_levelpack("levels.lvp"));
    for (std::size_t i = 0; i < lp->level_count; i++)
        lp->entries[i].par = i < pars.size() ? pars[i] : 0;
    ASSERT_TRUE(SV_write(lp));
    // The pack is loaded only to write the savegame and is ended again, so the game later loads it
    // itself.
    LP_end_levelpack();
}

} // namespace pvgame
