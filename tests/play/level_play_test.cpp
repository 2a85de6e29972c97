/*
 * Drives the level update frame by frame through the PlayTest fixture and checks the play rules it
 * keeps: queued actions, held directions, the exit opening and closing, reset, the keys that end a
 * frame, par recording and its count-up, and the move to the next level or the game-over screen.
 * Each case loads rooms built from text, feeds key presses and frames, then reads the shared
 * L_play flags, the level's solids and move count, the pack entries and the sound counters. The
 * par cases call L_goal_start directly with a chosen move count instead of walking to an exit. The
 * last case opens a real window so that the frame pacer supplies delta.
 */
#include <algorithm>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "platform/audio.h"
#include "play/level_goal.h"
#include "play/level_init.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "play_fixture.h"
#include "pv_test.h"
#include "raylib.h"

namespace pvplay {
namespace {

class LevelPlay : public PlayTest {};

// A switch at (13, 3) under the player's start, a wall right of it.
std::string switch_level(int player_row) {
    // The row string walls column 4 of row 13, so a step right from the switch at column 3 never
    // succeeds.
    return room({{13, "#...#..............#"}},
                "player " + std::to_string(player_row) + " 3\nswitch 13 3 floor\nexit none\n");
}

TEST_F(LevelPlay, TheQueuedActionWaitsForALanding) {
    // Row 8 starts the player five rows above the switch, so it is still falling when A is
    // pressed.
    load({switch_level(8)});
    ASSERT_EQ(l->solids[0].state, SOLID_STATE_FALLING);
    // An A pressed during the fall is queued, not carried out; gravity stays 1 until the landing.
    press(KEY_A);
    EXPECT_TRUE(L_play.next_action_queued);
    int frames_falling = 0;
    while (l->solids[0].state == SOLID_STATE_FALLING) {
        ASSERT_LT(frames_falling, 120) << "the fall never ends";
        EXPECT_EQ(L_play.gravity_dir, 1);
        frame();
        frames_falling++;
    }
    EXPECT_GT(frames_falling, 5);
    EXPECT_EQ(L_play.gravity_dir, -1); // carried out in the landing frame
    EXPECT_FALSE(L_play.next_action_queued);
    // A single gravity-up sound shows that the queued action ran once and not again.
    EXPECT_EQ(fx_count(FX_GRAVITY_UP), 1);
}

TEST_F(LevelPlay, TheQueuedActionWaitsForAReleasedDirection) {
    load({switch_level(13)});
    hold(KEY_RIGHT); // against the wall: the step is tried each frame and fails
    frames(3);
    // An A pressed while a held direction keeps failing is queued, and no move is counted.
    press(KEY_A);
    frames(5);
    EXPECT_TRUE(L_play.next_action_queued);
    EXPECT_EQ(L_play.gravity_dir, 1);
    EXPECT_EQ(l->moves, 0u);
    // Releasing the direction lets the queued action run in the very next update.
    release(KEY_RIGHT);
    frame();
    EXPECT_FALSE(L_play.next_action_queued);
    EXPECT_EQ(L_play.gravity_dir, -1);
}

TEST_F(LevelPlay, NoKeycardIsPickedUpWhileADirectionIsTried) {
    load({room({{13, "#...#..............#"}}, "player 13 3\nkeycard 13 3\n")}, 0, false);
    // Holding right into the wall keeps the keycard underfoot unclaimed for all 30 frames; the
    // pickup waits for the release.
    hold(KEY_RIGHT);
    frames(30);
    EXPECT_FALSE(L_play.keycard_in_inventory);
    release(KEY_RIGHT);
    frame();
    EXPECT_TRUE(L_play.keycard_in_inventory);
    EXPECT_EQ(fx_count(FX_KEYCARD_PICK), 1);
}

TEST_F(LevelPlay, LeftWinsOverRight) {
    load({room({}, "player 13 5\n")});
    hold(KEY_RIGHT);
    hold(KEY_LEFT);
    // Both directions are down in the same frame: the player steps left to column 4 and faces -1.
    frame();
    release(KEY_RIGHT);
    release(KEY_LEFT);
    settle();
    EXPECT_EQ(col(0), 4);
    EXPECT_EQ(l->solids[0].facing, -1);
}

TEST_F(LevelPlay, HoldingADirectionKeepsStepping) {
    load({room({}, "player 13 5\n")});
    hold(KEY_RIGHT);
    // With twelve updates per step, steps begin at frames 1, 13, 25 and 37: four moves carry the
    // player from column 5 to 9.
    frames(1 + 12 * 3);
    release(KEY_RIGHT);
    settle();
    EXPECT_EQ(l->moves, 4u);
    EXPECT_EQ(col(0), 9);
}

TEST_F(LevelPlay, AnExitWithNoBoxesOpensInTheFirstFrame) {
    // The barrel resting on the goal does not hold the exit shut, so it opens in the first update.
    load({room({}, "player 13 5\nbarrel 13 7\ngoal 13 7\nexit 13 9\n")}, 0, false);
    frame();
    EXPECT_TRUE(L_play.goal_activated);
    EXPECT_EQ(fx_count(FX_EXIT_OPEN), 1);
    EXPECT_TRUE(_L_draw_master_animation_active_type(MASTER_ANIMATION_EXIT));
}

// A box at (13, 4) on its goal; a second goal stays empty.
std::string exit_level() {
    return room({}, "player 13 3\nbox 13 4\ngoal 13 4\ngoal 13 10\nexit 13 1\n");
}

TEST_F(LevelPlay, TheExitOpensWhileEveryBoxRestsOnAGoal) {
    load({exit_level()}, 0, false);
    frame();
    EXPECT_TRUE(L_play.goal_activated);
    EXPECT_EQ(fx_count(FX_EXIT_OPEN), 1);
}

TEST_F(LevelPlay, TheExitClosesWhenTheBoxRestsOffItsGoalAndHoldsPlayMeanwhile) {
    load({exit_level()});
    // The load settles the box on its goal, so the exit is already open.
    ASSERT_TRUE(L_play.goal_activated);
    // One step right pushes the box off its goal at column 4.
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    // This push frame, these eleven updates and the next one make the twelve updates of a step;
    // the exit stays open until the box comes to rest.
    for (int i = 0; i < 11; i++) {
        frame();
        EXPECT_TRUE(L_play.goal_activated) << "update " << i + 1;
    }
    frame(); // the box rests off its goal
    EXPECT_FALSE(L_play.goal_activated);
    EXPECT_EQ(fx_count(FX_EXIT_CLOSES), 1);
    EXPECT_TRUE(_L_draw_master_animation_active_type(MASTER_ANIMATION_EXIT));

    // While the animation runs, nothing moves, not even a held step.
    hold(KEY_RIGHT);
    const float x = l->solids[0].position.x;
    int held = 0;
    while (L_draw_master_animation_active_any()) {
        frame();
        EXPECT_FLOAT_EQ(l->solids[0].position.x, x);
        held++;
    }
    // The exit animation lasts at least 17 frames, and the step held meanwhile only runs after it,
    // raising moves from 1 to 2.
    EXPECT_GE(held, 17);
    EXPECT_EQ(l->moves, 1u);
    frame();
    EXPECT_EQ(l->moves, 2u);
}

TEST_F(LevelPlay, ResetStartsTheLevelAgain) {
    // Row 1 is overridden so that, after the reset, its cell at column 2 can be checked against
    // CELL_FLOOR_PLATE_FULL.
    load({room({{1, "#.P................#"}}, "player 13 3\nswitch 13 4 floor\nkeycard 13 4\n")});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    settle();
    // The step onto column 4 collects the keycard, and A on the switch then turns gravity to -1,
    // leaving a move, a flag and a gravity change for reset to undo.
    press(KEY_A);
    settle();
    ASSERT_EQ(L_play.gravity_dir, -1);
    ASSERT_TRUE(L_play.keycard_in_inventory);
    ASSERT_EQ(l->moves, 1u);
    press(KEY_R);
    EXPECT_EQ(fx_count(FX_RESET), 1);
    EXPECT_EQ(l->moves, 0u);
    EXPECT_EQ(L_play.gravity_dir, 1);
    EXPECT_FALSE(L_play.keycard_in_inventory);
    EXPECT_EQ(col(0), 3);
    EXPECT_EQ(row(0), 13);
    EXPECT_EQ(l->grid[1][2], CELL_FLOOR_PLATE_FULL);
}

struct FrameEnder {
    const char *what;
    std::vector<int> keys; // pressed together in one frame
    // Reset sounds expected from that single frame.
    int resets;
};

class InputEndsTheFrame : public PlayTest, public testing::WithParamInterface<FrameEnder> {};

// Back (the quit question) and Reset end the frame: a step or an action
// pressed with them is dropped, and Back wins over Reset.
TEST_P(InputEndsTheFrame, NothingElseIsRead) {
    const FrameEnder &c = GetParam();
    // Row 13 starts the player on the switch, so an A that got through would flip gravity.
    load({switch_level(13)});
    for (int key : c.keys)
        hold(key);
    frame();
    for (int key : c.keys)
        release(key);
    // Back pressed with R plays no reset sound: Back ends the frame before Reset is read.
    EXPECT_EQ(fx_count(FX_RESET), c.resets);
    EXPECT_FALSE(L_play.next_action_queued);
    settle();
    EXPECT_EQ(L_play.gravity_dir, 1);
    EXPECT_EQ(l->moves, 0u);
    EXPECT_EQ(col(0), 3);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputEndsTheFrame,
                         testing::Values(FrameEnder{"back_and_action", {KEY_ESCAPE, KEY_A}, 0},
                                         FrameEnder{"back_and_left", {KEY_ESCAPE, KEY_LEFT}, 0},
                                         FrameEnder{"back_and_reset", {KEY_ESCAPE, KEY_R}, 0},
                                         FrameEnder{"reset_and_action", {KEY_R, KEY_A}, 1},
                                         FrameEnder{"reset_and_left", {KEY_R, KEY_LEFT}, 1}),
                         [](const testing::TestParamInfo<FrameEnder> &info) {
                             // Each case's test name is its what string.
                             return std::string(info.param.what);
                         });

TEST_F(LevelPlay, WithoutAPlayerOnlyResetRemains) {
    // With no player line only the barrel occupies column 3; the exit there is open from the load,
    // yet nothing can reach it.
    load({room({}, "barrel 13 3\nswitch 13 3 floor\nkeycard 13 3\nexit 13 3\n")});
    ASSERT_TRUE(L_play.goal_activated);
    hold(KEY_RIGHT);
    frames(20);
    release(KEY_RIGHT);
    press(KEY_A);
    settle();
    EXPECT_EQ(l->moves, 0u);
    EXPECT_EQ(col(0), 3);
    EXPECT_EQ(L_play.gravity_dir, 1);
    EXPECT_FALSE(L_play.keycard_in_inventory);
    EXPECT_FALSE(L_play.goal_reached);
    press(KEY_R);
    EXPECT_EQ(fx_count(FX_RESET), 1);
}

TEST_F(LevelPlay, WalkingOntoTheOpenExitWinsAndSaves) {
    // Two levels, so the save holds two entries and the first level has a successor.
    load({room({}, "player 13 3\nexit 13 5\n"), room({}, "player 13 3\n")});
    // Two single steps from column 3 reach the exit at column 5, so the par recorded is 2.
    for (int i = 0; i < 2; i++) {
        hold(KEY_RIGHT);
        frame();
        release(KEY_RIGHT);
        settle();
    }
    EXPECT_TRUE(L_play.goal_reached);
    EXPECT_EQ(lp->entries[0].par, 2u);
    EXPECT_EQ(fx_count(FX_END_LEVEL), 1);
    EXPECT_EQ(music_pauses, 1);
    const std::string sav = pvtest::read_file("data/test.lvp.sav");
    // The save is 6 + 10 bytes followed by 4 bytes per level: 24 bytes for two levels, with the
    // first level's par at offset 16.
    ASSERT_EQ(sav.size(), 6u + 10u + 4u * 2u);
    EXPECT_EQ(static_cast<unsigned char>(sav[16]), 2); // the first level's par
}

TEST_F(LevelPlay, HoldingTheDirectionOntoTheExitCountsOnlyTheStepsMade) {
    load({room({}, "player 13 3\nexit 13 5\n")});
    hold(KEY_RIGHT);
    // Right stays held past the exit; the loop stops at the goal, and moves count only the two
    // steps made.
    for (int i = 0; i < 200 && !L_play.goal_reached; i++)
        frame();
    release(KEY_RIGHT);
    ASSERT_TRUE(L_play.goal_reached);
    EXPECT_EQ(col(0), 5);
    EXPECT_EQ(l->moves, 2u);
    EXPECT_EQ(lp->entries[0].par, 2u);
}

TEST_F(LevelPlay, AfterTheGoalResetAndInputDoNothing) {
    load({room({}, "player 13 3\nexit 13 4\n")});
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    settle();
    ASSERT_TRUE(L_play.goal_reached);
    // After the goal, R plays no reset sound and a held left moves nothing for 30 frames.
    press(KEY_R);
    hold(KEY_LEFT);
    frames(30);
    EXPECT_EQ(fx_count(FX_RESET), 0);
    EXPECT_EQ(col(0), 4);
    EXPECT_EQ(l->moves, 1u);
}

// One completion of the played level: its par before and after, and where the pack-total display
// starts and stops.
struct ParCase {
    const char *what;
    std::uint32_t best;  // the level's par before
    std::uint32_t moves; // this completion
    std::uint32_t par;   // the level's par after
    // True only when the completion beats a nonzero earlier par.
    bool new_record;
    std::uint32_t display; // where the count-up starts
    std::uint32_t total;   // where it stops
};

class GoalPar : public PlayTest, public testing::WithParamInterface<ParCase> {};

// Three levels: pars 7 and (the one played) B, and 0 for the third, which
// ends the running total. The played level is the second.
TEST_P(GoalPar, RecordsAndCountsThePackTotal) {
    const ParCase &c = GetParam();
    // Level index 1 is played; level 0's par of 7 is all that comes before it in the total.
    load({room({}, "player 13 3\n"), room({}, "player 13 3\n"), room({}, "player 13 3\n")}, 1);
    lp->entries[0].par = 7;
    lp->entries[1].par = c.best;
    l->moves = c.moves;
    L_goal_start();
    EXPECT_EQ(lp->entries[1].par, c.par);
    EXPECT_EQ(goal_reached_new_record, c.new_record);
    EXPECT_EQ(goal_reached_par_display, c.display);
    EXPECT_EQ(goal_reached_total_par_display, c.total);
    // The final timer is 5.5 s in every case.
    EXPECT_FLOAT_EQ(goal_reached_final_ttl, 5.5f);
}

// In "better" the par drops from 12 to 9 and the display counts from 7 to 7 + 9 = 16; with 1001
// moves it starts at 7 + 1001 = 1008, so there is nothing to count.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalPar,
    testing::Values(ParCase{"first_completion", 0, 12, 12, false, 7, 19},
                    ParCase{"better", 12, 9, 9, true, 7, 16},
                    ParCase{"equal", 12, 12, 12, false, 7, 19},
                    ParCase{"worse", 12, 20, 12, false, 7, 19},
                    ParCase{"no_step_stores_zero", 0, 0, 0, false, 7, 7},
                    // 0 means never won: it must not wipe a record (and unlock) out.
                    ParCase{"no_step_keeps_the_record", 12, 0, 12, false, 7, 19},
                    ParCase{"over_1000_shows_at_once", 0, 1001, 1001, false, 1008, 1008},
                    ParCase{"worse_over_1000", 12, 1500, 12, false, 19, 19}),
    [](const testing::TestParamInfo<ParCase> &info) { return std::string(info.param.what); });

TEST_F(LevelPlay, TheRunningTotalStopsAtTheFirstLevelNeverWon) {
    load({room({}, "player 13 3\n"), room({}, "player 13 3\n"), room({}, "player 13 3\n"),
          room({}, "player 13 3\n")},
         2);
    // Level 0's par of 5 plus the played level's 4 moves give the total of 9, and level 3's par of
    // 9 is not added.
    lp->entries[0].par = 5;
    lp->entries[1].par = 0;
    lp->entries[3].par = 9;
    l->moves = 4;
    L_goal_start();
    EXPECT_EQ(goal_reached_par_display, 5u);
    EXPECT_EQ(goal_reached_total_par_display, 9u);
}

struct CountUp {
    // Moves of the completion, which become the only level's par and the display's end.
    std::uint32_t moves;
    std::vector<int> step_frames; // frames after the goal at which the display grows
};

class GoalCountUp : public PlayTest, public testing::WithParamInterface<CountUp> {};

TEST_P(GoalCountUp, StepsAtTheWholeSecondInterval) {
    const CountUp &c = GetParam();
    load({room({}, "player 13 3\n")});
    l->moves = c.moves;
    L_goal_start();
    std::vector<int> steps;
    std::uint32_t shown = goal_reached_par_display;
    // Frames run until the display reaches the total, noting each frame in which it grows; 400
    // frames bound a display that never gets there.
    for (int f = 1; f <= 400 && shown < goal_reached_total_par_display; f++) {
        frame();
        if (goal_reached_par_display != shown) steps.push_back(f);
        shown = goal_reached_par_display;
    }
    // Time adds up in floats, so each step may come a frame late, never early.
    ASSERT_EQ(steps.size(), c.step_frames.size());
    for (size_t i = 0; i < steps.size(); i++) {
        EXPECT_GE(steps[i], c.step_frames[i]) << "step " << i;
        // The allowed lateness grows by one frame per step, so step i may come up to i + 1 frames
        // after its nominal frame.
        EXPECT_LE(steps[i], c.step_frames[i] + static_cast<int>(i) + 1) << "step " << i;
    }
    // With a single level the total is just this completion's moves.
    EXPECT_EQ(goal_reached_par_display, c.moves);
}

std::vector<int> every_frame(int n) {
    // Frames 1 to n: for these counts the display grows in every frame.
    std::vector<int> v;
    for (int i = 1; i <= n; i++)
        v.push_back(i);
    return v;
}

// 2 s and 1 s at 1/60 s per frame: 120 and 60 frames.
INSTANTIATE_TEST_SUITE_P(Moves, GoalCountUp,
                         testing::Values(CountUp{1, {120}}, CountUp{2, {60, 120}},
                                         CountUp{3, every_frame(3)}, CountUp{50, every_frame(50)},
                                         CountUp{1001, {}}));

TEST_F(LevelPlay, TheFinalTimerLeadsToTheNextLevel) {
    load({room({}, "player 13 3\n"), room({}, "player 13 3\n")});
    l->moves = 3;
    L_goal_start();
    int f = 0;
    // The loop ends when the final timer asks for a reload; the 1000-frame bound stops a timer
    // that never fires from hanging the test.
    while (!game_status_force_reload && f < 1000) {
        frame();
        f++;
    }
    // Three frames of count-up, then 5.5 s.
    EXPECT_NEAR(f, 3 + 330, 1);
    // The pack has moved on to level index 1 and the music has resumed once.
    EXPECT_EQ(lp->current_level, 1);
    EXPECT_EQ(game_status_new, GAME_STATUS_LEVEL);
    EXPECT_EQ(music_resumes, 1);
    frames(5); // until the frame loop acts, the request is made once
    EXPECT_EQ(lp->current_level, 1);
    EXPECT_EQ(music_resumes, 1);
}

TEST_F(LevelPlay, TheLastLevelLeadsToTheGameOverScreen) {
    // Starting on the last level, index 1, a single step onto the exit wins it.
    load({room({}, "player 13 3\n"), room({}, "player 13 3\nexit 13 4\n")}, 1);
    hold(KEY_RIGHT);
    frame();
    release(KEY_RIGHT);
    settle();
    ASSERT_TRUE(L_play.goal_reached);
    frames(120 + 330 + 5); // one move: a 2 s count-up step, then 5.5 s
    EXPECT_EQ(game_status_new, GAME_STATUS_GAME_OVER);
    // The last level asks for the game-over screen without a reload and leaves the current level
    // at 1.
    EXPECT_FALSE(game_status_force_reload);
    EXPECT_EQ(lp->current_level, 1);
    EXPECT_EQ(music_resumes, 0);
}

TEST_F(LevelPlay, TheBlinkTogglesEveryHalfSecondAfterTheCountUp) {
    load({room({}, "player 13 3\n")});
    // 1001 moves leave nothing to count up, so the blinking starts at once.
    l->moves = 1001;
    L_goal_start();
    ASSERT_TRUE(goal_reached_blink_visible);
    int toggles = 0;
    bool visible = goal_reached_blink_visible;
    // 120 frames at 1/60 s are two seconds: a toggle every half second gives four.
    for (int f = 0; f < 120; f++) {
        frame();
        if (goal_reached_blink_visible != visible) toggles++;
        visible = goal_reached_blink_visible;
    }
    EXPECT_EQ(toggles, 4);
}

TEST_F(LevelPlay, EnterFailsWithoutAPackOrWithABadLevel) {
    // No pack is loaded yet, so entering fails.
    EXPECT_FALSE(L_enter());
    load({room({}, "player 13 3\n")});
    L_leave();
    EXPECT_EQ(l, nullptr);
    lp->entries[0].raw_len -= 1; // one byte short of the length rule
    EXPECT_FALSE(L_enter());
    EXPECT_EQ(l, nullptr);
    lp->entries[0].raw_len += 1;
    lp->current_level = 1; // no such level
    EXPECT_FALSE(L_enter());
}

TEST_F(LevelPlay, TheLevelStartClearsEveryFlag) {
    load({room({}, "player 13 3\n")});
    // Every flag is set away from its start value so that the check below shows L_init_level
    // resets each one.
    L_play.gravity_dir = -1;
    L_play.gravity_switched = L_play.switch_plate_pressed = L_play.keycard_in_inventory =
        L_play.keycard_activated = true;
    L_play.goal_activated = L_play.goal_activated_previous = L_play.goal_reached =
        goal_reached_new_record = true;
    L_play.next_action_queued = L_play.switch_plate_pressed_previous =
        L_play.keycard_activated_previous = true;
    goal_reached_blink_visible = false;
    ASSERT_TRUE(L_init_level(0));
    EXPECT_EQ(L_play.gravity_dir, 1);
    for (bool flag :
         {L_play.gravity_switched, L_play.switch_plate_pressed, L_play.keycard_in_inventory,
          L_play.keycard_activated, L_play.goal_activated, L_play.goal_activated_previous,
          L_play.goal_reached, goal_reached_new_record, L_play.next_action_queued,
          L_play.switch_plate_pressed_previous, L_play.keycard_activated_previous})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(goal_reached_blink_visible);
    EXPECT_FLOAT_EQ(goal_reached_blink_ttl, 0.5f);
}

// At the game's paced rate every frame lasts at least 1/60 s, so a step
// advances 5 whole pixels a frame and crosses its 48-pixel cell in ten
// updates; frames cut short by the pacer would advance 4 and take twelve.
TEST_F(LevelPlay, AStepAtThePacedRateTakesTenUpdates) {
    load({room({}, "player 13 2\n")});
    // A real window lets SetTargetFPS pace the frames and GetFrameTime report their real length.
    InitWindow(GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, "paced step");
    SetTargetFPS(60);
    const auto paced_frame = [] {
        BeginDrawing();
        EndDrawing();
        // The level update advances by delta, taken here from the pacer rather than from the
        // fixture's fixed frame.
        delta = GetFrameTime();
        L_update_level();
    };
    paced_frame();
    // One step to the right under the real pacer: how many updates moved the
    // player, and the longest and shortest frame among them.
    struct Step {
        int advancing = 0;
        float longest = 0.0f;
        // Starts at one second so that any real frame lowers it.
        float shortest = 1.0f;
    };
    const auto step_right = [&] {
        Step step;
        const float start_x = l->solids[0].position.x;
        hold(KEY_RIGHT);
        bool released = false;
        for (int i = 0; i < 60; i++) {
            const float x = l->solids[0].position.x;
            paced_frame();
            if (l->solids[0].position.x != x) {
                step.advancing++;
                step.longest = std::max(step.longest, delta);
                step.shortest = std::min(step.shortest, delta);
            }
            // Right is released once the step has begun, so a single step is made instead of a
            // held run.
            if (!released && l->solids[0].state == SOLID_STATE_MOVING) {
                release(KEY_RIGHT);
                released = true;
            }
            // The step is over when the player rests idle one 48-pixel cell right of where it
            // began.
            if (l->solids[0].position.x == start_x + 48 && l->solids[0].state == SOLID_STATE_IDLE)
                break;
        }
        return step;
    };
    // A busy machine may wake a frame late, which makes that frame's advance
    // 6 pixels; a few steps give the pacer a fair chance at one on time.
    constexpr int ATTEMPTS = 5;
    Step step;
    int attempts = 0;
    for (; attempts < ATTEMPTS; attempts++) {
        step = step_right();
        EXPECT_GE(step.shortest, 1.0f / 60.0f) << "a frame shorter than its target";
        // A longest frame under 1/50 s means no frame in the step ran late, so its update count
        // can be trusted.
        if (step.longest < 1.0f / 50.0f) break;
    }
    // The pacer and window are shut before the checks, since GTEST_SKIP below returns from the
    // test.
    SetTargetFPS(0);
    CloseWindow();
    // Each attempt is one step from column 2: stopping after attempt k leaves the player at 2 + k
    // + 1, and five attempts leave it at 7.
    EXPECT_EQ(col(0), 2 + std::min(attempts + 1, ATTEMPTS));
    if (attempts == ATTEMPTS)
        GTEST_SKIP() << "every step had a frame that ran late (" << step.longest << " s)";
    // 48 pixels at 5 a frame is 9.6 updates, so the step takes ten.
    EXPECT_EQ(step.advancing, 10);
}

} // namespace
} // namespace pvplay
