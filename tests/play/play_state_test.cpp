// The play state as one record: the frame of the rules that headless players
// run, the picture that tells a level at rest, and the level start.
#include <functional>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/master_animation.h"
#include "play/play_snapshot.h"
#include "play/play_state.h"
#include "play/solid.h"
#include "play_fixture.h"
#include "raylib.h"

namespace pvplay {
namespace {

// The play-state tests reuse the shared fixture unchanged.
class PlayRecord : public PlayTest {};

// No boxes to wait for: the exit opens in the first frame.
std::string open_exit_level() { return room({}, "player 13 2\nexit 13 9\n"); }

TEST_F(PlayRecord, AFrameOfTheRulesAdvancesTheAnimationItStarts) {
    // Skipping the opening frames makes the first frame of the rules the one under test.
    load({open_exit_level()}, 0, false);
    delta = 1.0f / 60.0f;
    ASSERT_FALSE(L_play.goal_activated);
    // The call returns false here. With no boxes to wait for, the exit activates in this same
    // frame and starts its three-frame animation.
    EXPECT_FALSE(L_play_frame(0, false));
    EXPECT_TRUE(L_play.goal_activated);
    EXPECT_EQ(L_play.master_animation.type, MASTER_ANIMATION_EXIT);
    EXPECT_EQ(L_play.master_animation.frames_left, 3);
    // Started and advanced once in the same frame, as the screen does it.
    EXPECT_FLOAT_EQ(L_play.master_animation.count, 10.0f * delta);
}

TEST_F(PlayRecord, AFrameOfTheRulesTakesItsDirectionAndAction) {
    // The player stands on a gravity switch with open floor to either side.
    const std::string level = room({}, "player 13 5\nswitch 13 5 floor\nexit none\n");
    struct Case {
        std::int8_t direction;
        bool action;
        std::int8_t move_dir; // the step booked
        std::int8_t gravity;  // gravity after the frame
    };
    // Left and right each book a step and count one move. Action on the switch turns gravity to
    // -1, and no input changes nothing.
    const Case cases[] = {{-1, false, -1, 1}, {1, false, 1, 1}, {0, true, 0, -1}, {0, false, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.direction) << " " << c.action);
        // Each case reloads and settles, so earlier cases leave nothing behind, and it leaves the
        // level and ends the pack by hand before the next load.
        load({level});
        settle();
        ASSERT_TRUE(L_level_rests());
        L_play_frame(c.direction, c.action);
        EXPECT_EQ(l->solids[0].move_dir, c.move_dir);
        EXPECT_EQ(L_play.gravity_dir, c.gravity);
        EXPECT_EQ(l->moves, c.move_dir != 0 ? 1u : 0u);
        // A queued action is used up within the same frame.
        EXPECT_FALSE(L_play.next_action_queued);
        L_leave();
        LP_end_levelpack();
    }
}

TEST_F(PlayRecord, APictureSeesEveryChangeButTheEchoesOfTheLastFrame) {
    load({room({}, "player 13 2\nbox 13 5\ngoal 13 5\nexit 13 9\n")});
    settle();
    struct Change {
        const char *what;
        std::function<void()> make;
        bool seen;
    };
    // Each change makes one field differ, and seen tells whether the picture must differ too. The
    // four echo fields must leave the picture unchanged. For facing, -f - 1 never equals f for an
    // integer: 1 becomes -2 and -1 becomes 0, so the value always changes.
    const Change changes[] = {
        {"keycard taken", [] { L_play.keycard_in_inventory = true; }, true},
        {"gravity", [] { L_play.gravity_dir = -1; }, true},
        {"action queued", [] { L_play.next_action_queued = true; }, true},
        {"exit", [] { L_play.goal_activated = !L_play.goal_activated; }, true},
        {"boxes on goal", [] { L_play.boxes_on_goal++; }, true},
        {"animation clock", [] { L_play.master_animation.count += 0.5f; }, true},
        {"animation type", [] { L_play.master_animation.type = MASTER_ANIMATION_KEYCARD; }, true},
        {"moves", [] { l->moves++; }, true},
        {"facing", [] { l->solids[0].facing = -l->solids[0].facing - 1; }, true},
        {"fall speed", [] { l->solids[1].speed_y = 1.0f; }, true},
        {"flip echo", [] { L_play.gravity_switched = true; }, false},
        {"plate echo",
         [] { L_play.switch_plate_pressed_previous = !L_play.switch_plate_pressed_previous; },
         false},
        {"keycard echo",
         [] { L_play.keycard_activated_previous = !L_play.keycard_activated_previous; }, false},
        {"exit echo", [] { L_play.goal_activated_previous = !L_play.goal_activated_previous; },
         false},
    };
    PlayPicture before, after;
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        L_play_picture(&before);
        // State is copied before each change and restored afterwards: play state, move count and
        // the first two solids. Every change is therefore measured against the same settled
        // picture.
        const PlayState kept = L_play;
        const std::uint32_t moves = l->moves;
        const Solid solids[2] = {l->solids[0], l->solids[1]};
        c.make();
        L_play_picture(&after);
        EXPECT_EQ(before == after, !c.seen);
        L_play = kept;
        l->moves = moves;
        l->solids[0] = solids[0];
        l->solids[1] = solids[1];
    }
}

TEST_F(PlayRecord, ALevelStartClearsTheStateButLetsARunningAnimationEnd) {
    load({open_exit_level()}, 0, false);
    frame();
    ASSERT_TRUE(L_draw_master_animation_active_any());
    // Keeps the running exit animation as it was before the reset.
    const ::MasterAnimation running = L_play.master_animation;
    // Moves every field away from its start value, so the comparison shows that the reset covers
    // each one.
    L_play.gravity_dir = -1;
    L_play.keycard_in_inventory = L_play.keycard_activated = true;
    L_play.switch_plate_pressed = L_play.switch_plate_pressed_previous = true;
    L_play.keycard_activated_previous = L_play.goal_activated_previous = true;
    L_play.gravity_switched = L_play.next_action_queued = L_play.goal_reached = true;
    L_play.boxes_on_goal = 4;
    _L_init_play_state();
    // The expected record is the start state with the old animation's timing kept but its type set
    // to none, so the animation runs out without counting as any type.
    PlayState expected = PLAY_STATE_START;
    expected.master_animation = running;
    expected.master_animation.type = MASTER_ANIMATION_NONE;
    EXPECT_TRUE(L_play == expected);
    EXPECT_EQ(L_play.master_animation.frames_left, running.frames_left);
}

} // namespace
} // namespace pvplay
