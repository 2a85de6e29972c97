/*
 * Checks the master animation timer held in L_play.master_animation with no level loaded. Starting
 * a type sets its frame count and speed, each update adds speed times delta to count, and an
 * animation frame is used up once count reaches goal_count. The tests call
 * _L_draw_master_animation_update directly and change the global delta themselves, so SetUp puts
 * it back to 1/60 s.
 */
#include <gtest/gtest.h>

#include "app/game.h"
#include "play/master_animation.h"

namespace {

class MasterAnimation : public testing::Test {
  protected:
    void SetUp() override {
        // Clears the animation so that no state left by an earlier test carries into this one.
        L_draw_master_animation_clear();
        delta = 1.0f / 60.0f;
    }
    // Advances whole drawn frames until the animation is over; returns how many.
    static int frames_until_idle(int limit = 1000) {
        // The limit ends the loop for an animation that never goes idle; the return value then
        // equals the limit, which fails the expected counts.
        int frames = 0;
        while (L_draw_master_animation_active_any() && frames < limit) {
            _L_draw_master_animation_update();
            frames++;
        }
        return frames;
    }
};

struct Timing {
    std::uint8_t type;
    int frames;
    int speed;
    int drawn_frames_at_60; // animation frames x ceil(60 / speed)
};

class MasterAnimationTiming : public MasterAnimation, public testing::WithParamInterface<Timing> {};

TEST_P(MasterAnimationTiming, StartsWithItsFramesAndSpeedAndLastsItsTime) {
    // One parameter set per type: the started record is checked field by field, then whole drawn
    // frames are counted until the animation is idle.
    const Timing t = GetParam();
    L_draw_master_animation_init(t.type);
    EXPECT_EQ(L_play.master_animation.type, t.type);
    EXPECT_EQ(L_play.master_animation.frames, t.frames);
    EXPECT_EQ(L_play.master_animation.frames_left, t.frames);
    EXPECT_EQ(L_play.master_animation.speed, t.speed);
    EXPECT_FLOAT_EQ(L_play.master_animation.count, 0.0f);
    EXPECT_FLOAT_EQ(L_play.master_animation.goal_count, 1.0f);
    EXPECT_TRUE(_L_draw_master_animation_active_type(t.type));
    EXPECT_EQ(frames_until_idle(), t.drawn_frames_at_60);
}

// 4 frames at 15 per second: 4/15 s, 16 frames at 60. 3 frames at 10 per
// second: 3/10 s, 18 frames at 60. Float rounding may need one frame more per
// animation frame, never one less.
INSTANTIATE_TEST_SUITE_P(Types, MasterAnimationTiming,
                         testing::Values(Timing{MASTER_ANIMATION_SWITCH_PLATE, 4, 15, 16},
                                         Timing{MASTER_ANIMATION_KEYCARD, 4, 15, 16},
                                         Timing{MASTER_ANIMATION_EXIT, 3, 10, 18}));

TEST_F(MasterAnimation, ALongFrameUsesUpOnlyOneAnimationFrame) {
    // A 10 s drawn frame adds 150 to count at speed 15, yet each update uses up only one animation
    // frame, so the four frames last four updates.
    delta = 10.0f;
    L_draw_master_animation_init(MASTER_ANIMATION_SWITCH_PLATE);
    EXPECT_EQ(frames_until_idle(), 4);
}

TEST_F(MasterAnimation, NoneLeavesARunningAnimationToFinish) {
    L_draw_master_animation_init(MASTER_ANIMATION_KEYCARD);
    // After one update at 1/60 s, count is 0.25, so none of the four frames is used up yet.
    _L_draw_master_animation_update();
    L_draw_master_animation_init(MASTER_ANIMATION_NONE);
    EXPECT_EQ(L_play.master_animation.type, MASTER_ANIMATION_NONE);
    EXPECT_TRUE(L_draw_master_animation_active_any());
    EXPECT_FALSE(_L_draw_master_animation_active_type(MASTER_ANIMATION_KEYCARD));
    EXPECT_EQ(L_play.master_animation.frames_left, 4);
    EXPECT_GT(frames_until_idle(), 0);
}

TEST_F(MasterAnimation, ANewStartReplacesARunningOne) {
    L_draw_master_animation_init(MASTER_ANIMATION_SWITCH_PLATE);
    // Eight updates at 0.25 each use up two of the four frames, leaving 2.
    for (int i = 0; i < 8; i++)
        _L_draw_master_animation_update();
    ASSERT_EQ(L_play.master_animation.frames_left, 2);
    // The exit start overwrites type and frame count at once, giving 3 frames in place of the 2
    // left.
    L_draw_master_animation_init(MASTER_ANIMATION_EXIT);
    EXPECT_FALSE(_L_draw_master_animation_active_type(MASTER_ANIMATION_SWITCH_PLATE));
    EXPECT_TRUE(_L_draw_master_animation_active_type(MASTER_ANIMATION_EXIT));
    EXPECT_EQ(L_play.master_animation.frames_left, 3);
}

TEST_F(MasterAnimation, UnknownTypesChangeNothing) {
    L_draw_master_animation_init(MASTER_ANIMATION_EXIT);
    // Neither 4 nor 255 is a known type, so the running exit keeps its type and frame count.
    L_draw_master_animation_init(4);
    L_draw_master_animation_init(255);
    EXPECT_EQ(L_play.master_animation.type, MASTER_ANIMATION_EXIT);
    EXPECT_EQ(L_play.master_animation.frames_left, 3);
}

TEST_F(MasterAnimation, InactiveInTheFrameAfterTheLastFrameIsUsedUp) {
    L_draw_master_animation_init(MASTER_ANIMATION_EXIT);
    // The last animation frame, two drawn frames from its end: each drawn
    // frame adds 10/60 to the count.
    L_play.master_animation.frames_left = 1;
    // 0.75 + 1/6 = 0.917 stays below the goal of 1, so this update does not use up the frame. The
    // next update reaches 1.083, uses up the last frame and resets count to 0.
    L_play.master_animation.count = 0.75f;
    _L_draw_master_animation_update();
    EXPECT_TRUE(L_draw_master_animation_active_any());
    EXPECT_TRUE(_L_draw_master_animation_active_type(MASTER_ANIMATION_EXIT));
    EXPECT_EQ(L_play.master_animation.frames_left, 1);
    _L_draw_master_animation_update();
    EXPECT_FALSE(L_draw_master_animation_active_any());
    EXPECT_FALSE(_L_draw_master_animation_active_type(MASTER_ANIMATION_EXIT));
    EXPECT_EQ(L_play.master_animation.frames_left, 0);
    EXPECT_FLOAT_EQ(L_play.master_animation.count, 0.0f);
    // Nothing runs on once idle.
    _L_draw_master_animation_update();
    EXPECT_EQ(L_play.master_animation.frames_left, 0);
    EXPECT_FLOAT_EQ(L_play.master_animation.count, 0.0f);
}

} // namespace
