// The whole game as a player goes through it, run by the program's own main
// loop in a process of its own: intro, title, help, about, the level list,
// every shipped level won with its recorded solution, a record seen in the
// list, game over, and quitting. The program must end with status 0 and
// leave a savegame that holds every level's par.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "game_fixture.h"
#include "game_over/game_over.h"
#include "menu/menu.h"
#include "play/level_play.h"
#include "raylib.h"
#include "rl_test.h"
#include "ui/ux_popup.h"

namespace pvgame {
namespace {

// One step of the run: what it does when it starts, and what must hold
// (checked after every later frame) before the next one starts.
struct Step {
    std::string what;
    std::function<void()> act;
    std::function<bool()> done;
    int timeout_frames;
};

class Run {
  public:
    void add(std::string what, std::function<void()> act, std::function<bool()> done,
             int timeout_frames = 600) {
        steps_.push_back(Step{std::move(what), std::move(act), std::move(done), timeout_frames});
    }
    // A step that only checks something of the moment.
    void check(std::string what, std::function<bool()> ok) {
        add(std::move(what), nullptr, std::move(ok), 0);
    }
    void on_frame() {
        if (finished() || !failure_.empty()) return;
        Step &s = steps_[current_];
        if (started_at_ < 0) {
            started_at_ = driver().frame;
            if (s.act) s.act();
            if (s.timeout_frames > 0) return;
        }
        if (s.done()) {
            current_++;
            started_at_ = -1;
        } else if (driver().frame - started_at_ >= s.timeout_frames) {
            failure_ = s.what;
            // Ends the frame loop; the run is reported as failed.
            close_game = true;
        }
    }
    bool finished() const { return current_ >= steps_.size(); }
    const std::string &failure() const { return failure_; }
    std::string position() const { return finished() ? "end" : steps_[current_].what; }

  private:
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    int started_at_ = -1;
    std::string failure_;
};

std::string row_subtitle(std::size_t level) {
    return levels_button_groups->children[MENU_LIST_GROUP_ROWS].children[level].subtitle;
}

std::string par_text(std::uint32_t par) {
    char text[16];
    std::snprintf(text, sizeof text, "M: %03u", static_cast<unsigned>(par));
    return text;
}

// Frame time while the level-complete overlay only waits.
constexpr float WAIT_FRAME = 0.1f;

// The child process: the program's main with the run scripted into its frames.
int whole_game_child() {
    const std::vector<LevelSolution> levels = read_solutions();
    std::uint32_t expected_total = 0;
    for (const LevelSolution &s : levels)
        expected_total += s.steps();
    std::uint32_t total_shown = 0;
    std::vector<int> blocked_levels;
    InputScript &in = driver().input;
    Run run;

    auto mode_is = [](std::uint8_t mode) {
        return [mode] { return game_status == GAME_STATUS_MENU && menu_current_mode == mode; };
    };
    run.add(
        "intro skipped with Escape",
        [&] {
            in.at(150, [] { RLT_PushKey(KEY_ESCAPE, true); });
            in.at(151, [] { RLT_PushKey(KEY_ESCAPE, false); });
        },
        mode_is(MENU_MODE_TITLE), 800);
    run.add("the Escape that skipped the intro asks nothing", nullptr, [start = -1]() mutable {
        if (start < 0) start = driver().frame;
        return driver().frame - start >= 5 && !_UX_popup_enabled &&
               menu_current_mode == MENU_MODE_TITLE;
    });
    run.add(
        "help",
        [&] {
            in.tap_key(KEY_DOWN);
            in.at(3, [&] { in.tap_key(KEY_ENTER); });
        },
        mode_is(MENU_MODE_HELP));
    run.add(
        "help pages two and three",
        [&] {
            in.tap_key(KEY_RIGHT);
            in.at(3, [&] { in.tap_pad(GAMEPAD_BUTTON_LEFT_FACE_RIGHT); });
        },
        [] { return menu_help_text_index == 2; });
    run.add(
        "back from help", [&] { in.tap_key(KEY_ESCAPE); }, mode_is(MENU_MODE_TITLE));
    run.add(
        "about",
        [&] {
            in.tap_key(KEY_DOWN);
            in.at(3, [&] { in.tap_key(KEY_ENTER); });
        },
        mode_is(MENU_MODE_ABOUT));
    run.add(
        "back from about with the mouse", [&] { in.click(131 + 20, 659 + 20); },
        mode_is(MENU_MODE_TITLE));
    run.add(
        "play with the gamepad",
        [&] {
            in.tap_key(KEY_UP);
            in.at(3, [&] { in.tap_key(KEY_UP); });
            in.at(6, [&] { in.tap_pad(GAMEPAD_BUTTON_RIGHT_FACE_DOWN); });
        },
        mode_is(MENU_MODE_SELECT_LEVEL));
    run.check("a new game starts at level 1", [] { return menu_level_offset == 0; });
    run.add(
        "level 1 started", [&] { in.tap_key(KEY_ENTER); },
        [] { return game_status == GAME_STATUS_LEVEL && lp->current_level == 0; });

    for (std::size_t i = 0; i < levels.size(); i++) {
        const LevelSolution &level = levels[i];
        const bool last = i + 1 == levels.size();
        run.check("level " + std::to_string(i + 1) + " is " + level.name, [i, &level,
                                                                           count = levels.size()] {
            return lp != nullptr && lp->level_count == count && lp->entries[i].name == level.name;
        });
        run.add(
            "level " + std::to_string(i + 1) + " won with its solution",
            [&level] { driver().player.start(level.moves); }, [] { return L_play.goal_reached; },
            30000);
        run.add(
            "after level " + std::to_string(i + 1),
            [&blocked_levels, i] {
                if (!driver().player.blocked().empty())
                    blocked_levels.push_back(static_cast<int>(i));
            },
            [i, last] {
                if (last) return game_status == GAME_STATUS_GAME_OVER;
                return game_status == GAME_STATUS_LEVEL && lp->current_level == i + 1 &&
                       !L_play.goal_reached;
            },
            5000);
        if (i == 0 && !last) {
            // Back to the list to see the record, then on with the next level.
            const std::uint32_t par = level.steps();
            run.add(
                "quit question on level 2", [&] { in.tap_key(KEY_ESCAPE); },
                [] { return _UX_popup_enabled; });
            run.add(
                "level list after Exit", [&] { in.tap_key(KEY_ENTER); },
                mode_is(MENU_MODE_SELECT_LEVEL));
            run.check("level 2 on top", [] { return menu_level_offset == 1; });
            run.add(
                "level 1 scrolled on top", [&] { in.tap_key(KEY_UP); },
                [] { return menu_level_offset == 0; });
            run.check("its record shows", [par] { return row_subtitle(0) == par_text(par); });
            run.check("the counter", [] { return menu_loaded_finished_levels_count == 1; });
            run.add(
                "level 2 on top again", [&] { in.tap_key(KEY_DOWN); },
                [] { return menu_level_offset == 1; });
            run.add(
                "level 2 started", [&] { in.tap_key(KEY_ENTER); },
                [] { return game_status == GAME_STATUS_LEVEL && lp->current_level == 1; });
        }
    }
    run.add(
        "game over counted up", nullptr,
        [&total_shown] {
            total_shown = GO_current_par_display;
            return GO_total_par == GO_current_par_display;
        },
        2000);
    // Enter held a few frames: the menu opens under a held Enter, whose
    // release must not start the focused Play.
    run.add(
        "Enter returns to the title",
        [&] {
            in.at(0, [] { RLT_PushKey(KEY_ENTER, true); });
            in.at(6, [] { RLT_PushKey(KEY_ENTER, false); });
        },
        mode_is(MENU_MODE_TITLE));
    run.add("and starts nothing there", nullptr, [start = -1]() mutable {
        if (start < 0) start = driver().frame;
        return driver().frame - start >= 10 && menu_current_mode == MENU_MODE_TITLE &&
               game_status == GAME_STATUS_MENU && IsKeyUp(KEY_ENTER);
    });
    run.add(
        "quit question", [&] { in.tap_key(KEY_ESCAPE); }, [] { return _UX_popup_enabled; });
    run.add(
        "Yes", [&] { in.tap_key(KEY_ENTER); }, [] { return close_game; });

    driver().each_frame = [&run] {
        // The 5.5 seconds after a level's count-up pass in tenths: nothing
        // moves then. The frames around a level's start keep the recorded
        // frame time, so every solution plays as it was recorded.
        const bool waiting = game_status == GAME_STATUS_LEVEL && L_play.goal_reached &&
                             goal_reached_par_display >= goal_reached_total_par_display &&
                             goal_reached_final_ttl > WAIT_FRAME * 2.5f;
        RLT_SetFixedFrameTime(waiting ? WAIT_FRAME : FRAME);
        run.on_frame();
    };
    // Forty levels of software drawing would take minutes: the pictures are
    // tested elsewhere, this run follows the game's states.
    RLT_SetDrawingSkipped(true);
    const int status = game_main();
    driver().each_frame = nullptr;

    int failed = 0;
    auto fail = [&failed](const std::string &what) {
        std::fprintf(stderr, "whole game: %s\n", what.c_str());
        failed = 1;
    };
    if (!run.failure().empty()) fail("timed out at: " + run.failure());
    if (!run.finished()) fail("stopped at: " + run.position());
    for (int level : blocked_levels)
        fail("a recorded move was blocked in level " + std::to_string(level + 1));
    if (total_shown != expected_total)
        fail("game over showed " + std::to_string(total_shown) + ", the solutions sum to " +
             std::to_string(expected_total));
    // The reader's record is the savegame's own, released with it.
    auto *sv = static_cast<SavegameData *>(std::calloc(1, sizeof(SavegameData)));
    std::string bytes = pvtest::read_file("data/levels.lvp.sav");
    if (!_SV_load_savegame_data(sv, reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                bytes.size())) {
        fail("no savegame");
    } else {
        if (sv->level_count != levels.size()) fail("savegame level count");
        for (std::size_t i = 0; i < levels.size() && i < sv->level_count; i++)
            if (sv->pars[i] != levels[i].steps())
                fail("savegame par of level " + std::to_string(i + 1) + ": " +
                     std::to_string(sv->pars[i]) + " for " + std::to_string(levels[i].steps()));
    }
    _SV_data_free(sv);
    return failed ? 3 : status;
}

class WholeGame : public Game {};

TEST_F(WholeGame, EveryShippedLevelWonThenGameOverAndQuit) {
    const std::vector<LevelSolution> levels = read_solutions();
    ASSERT_FALSE(levels.empty());
    for (const LevelSolution &s : levels)
        ASSERT_FALSE(s.moves.empty()) << s.file << " carries no solution";
    // A process of its own: the game's main runs to its end and exits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string here = dir.path();
            int code = whole_game_child();
            // exit() skips the fixture's clean-up in this process.
            std::filesystem::current_path("/");
            std::filesystem::remove_all(here);
            std::exit(code);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace pvgame
