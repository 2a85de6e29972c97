// The play field's drawing rules, read back at the positions the drawing
// defines: which frame every thing shows, where, and when. Each case sets the
// play state and draws with L_draw alone, so nothing moves under the check.
#include <cmath>
#include <cstdint>
#include <set>

#include "app/game.h"
#include "data/level.h"
#include "level_screen_fixture.h"
#include "level_view/level_hud.h"
#include "level_view/level_scene.h"
#include "play/level_play.h"
#include "play/master_animation.h"
#include "play/solid.h"
#include "raylib.h"
#include "rl_test.h"

namespace lvfx {
namespace {

constexpr const char *SPRITES = "assets/sprites.png";
Vector2 cell(int row, int col) { return {col * 48.0f + 48.0f, row * 48.0f + 48.0f}; }

class SceneRules : public LevelScreen {
  protected:
    void start(const std::string &objects) {
        load_pack({room({}, objects)});
        enter_level(0);
    }
    // A clock stopped on a frame: the next draw advances its count by less
    // than one step, so that draw shows exactly this frame.
    static void hold_clock(float *count, std::uint8_t *frame, int value) {
        *count = 0.0f;
        *frame = static_cast<std::uint8_t>(value);
    }
    // The n-th frame of an animation, its clock advanced as the screen's
    // update does and then drawn: the first at the usual frame time, which
    // shows the first frame; each later one long enough to use up one frame
    // (never more than one a frame), so that an animation is seen in a few draws.
    static void draw_animation(int n) {
        if (n > 0) delta = 0.25f;
        _L_draw_master_animation_update();
        L_draw();
        delta = kFrameSeconds;
    }
    // Master-animation frames as the frame just drawn used them.
    static int from_start() {
        return L_play.master_animation.frames - L_play.master_animation.frames_left;
    }
    static int from_end() { return L_play.master_animation.frames_left - 1; }
};

// Each gate code, the animation that changes it, and its frames.
struct GateCase {
    std::uint8_t code;
    std::uint8_t animation;
    int row;        // of its sequence
    int first_col;  // of its sequence
    bool opens;     // counted from the start (else from the end)
    int normal_col; // the frame outside its animation
    int normal_row;
};

constexpr GateCase GATES[] = {
    {CELL_BACK_PLATE_EMPTY, MASTER_ANIMATION_SWITCH_PLATE, 17, 0, true, 2, 16},
    {CELL_BACK_PLATE_EMPTY_OP, MASTER_ANIMATION_SWITCH_PLATE, 17, 4, true, 3, 16},
    {CELL_BACK_KEYCARD_EMPTY, MASTER_ANIMATION_KEYCARD, 19, 0, true, 4, 16},
    {CELL_BACK_KEYCARD_EMPTY_OP, MASTER_ANIMATION_KEYCARD, 19, 4, true, 5, 16},
    {CELL_FLOOR_PLATE_FULL, MASTER_ANIMATION_SWITCH_PLATE, 17, 0, false, 2, 3},
    {CELL_FLOOR_PLATE_FULL_OP, MASTER_ANIMATION_SWITCH_PLATE, 17, 4, false, 3, 3},
    {CELL_FLOOR_KEYCARD_FULL, MASTER_ANIMATION_KEYCARD, 19, 0, false, 4, 3},
    {CELL_FLOOR_KEYCARD_FULL_OP, MASTER_ANIMATION_KEYCARD, 19, 4, false, 5, 3},
};

// A gate that has just opened plays its sequence forward, one that has just
// closed plays it backward, and a gate of the other kind stays as it is.
TEST_F(SceneRules, EveryGatePlaysItsOwnSequenceInItsOwnDirection) {
    start("player 13 1\nexit none\n");
    for (int i = 0; i < static_cast<int>(std::size(GATES)); i++)
        l->grid[5][2 + 2 * i] = GATES[i].code;
    for (std::uint8_t type : {MASTER_ANIMATION_SWITCH_PLATE, MASTER_ANIMATION_KEYCARD}) {
        SCOPED_TRACE(static_cast<int>(type));
        L_draw_master_animation_init(type);
        std::set<int> shown;
        for (int n = 0;; n++) {
            ASSERT_LT(n, 10) << "the animation never ends";
            draw_animation(n);
            if (!L_draw_master_animation_active_any()) break;
            shown.insert(from_start());
            Shot shot;
            for (int i = 0; i < static_cast<int>(std::size(GATES)); i++) {
                const GateCase &g = GATES[i];
                SCOPED_TRACE(static_cast<int>(g.code));
                const Rectangle frame =
                    g.animation == type
                        ? sprite(g.first_col + (g.opens ? from_start() : from_end()), g.row)
                        : sprite(g.normal_col, g.normal_row);
                EXPECT_TRUE(shot.shows(SPRITES, frame, cell(5, 2 + 2 * i))) << "draw " << n;
            }
        }
        EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3}));
        Shot after;
        for (int i = 0; i < static_cast<int>(std::size(GATES)); i++)
            EXPECT_TRUE(after.shows(SPRITES, sprite(GATES[i].normal_col, GATES[i].normal_row),
                                    cell(5, 2 + 2 * i)));
    }
}

TEST_F(SceneRules, TheExitAndItsTopOpenForwardAndCloseBackward) {
    start("player 13 1\nexit 13 10\n");
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "opening" : "closing");
        L_play.goal_activated = open;
        L_draw_master_animation_init(MASTER_ANIMATION_EXIT);
        std::set<int> shown;
        for (int n = 0;; n++) {
            ASSERT_LT(n, 10) << "the animation never ends";
            draw_animation(n);
            if (!L_draw_master_animation_active_any()) break;
            const int col = open ? from_start() : from_end();
            shown.insert(col);
            Shot shot;
            EXPECT_TRUE(shot.shows(SPRITES, sprite(col, 12), cell(13, 10))) << "draw " << n;
            EXPECT_TRUE(shot.shows(SPRITES, sprite(col, 15), cell(12, 10))) << "draw " << n;
        }
        EXPECT_EQ(shown, (std::set<int>{0, 1, 2}));
    }
    // Open and still, its top shows the frame of its clock.
    for (std::uint8_t f : {0, 1}) {
        hold_clock(&L_anim_exit_top_on_count, &L_anim_exit_top_on_current_frame, f);
        L_draw();
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 11), cell(13, 10)));
        EXPECT_TRUE(shot.shows(SPRITES, sprite(f, 14), cell(12, 10))) << int(f);
    }
    L_play.goal_activated = false;
    L_draw();
    Shot closed;
    EXPECT_TRUE(closed.shows(SPRITES, sprite(0, 10), cell(13, 10)));
    EXPECT_TRUE(closed.shows(SPRITES, sprite(0, 13), cell(12, 10)));
}

// Two rising beams side by side and a falling one: each beam's cells run
// one frame further on than the beam before it.
TEST_F(SceneRules, NeighbouringBeamsRunOutOfStep) {
    start("player 13 1\nbeam 13 4 floor\nbeam 13 6 floor\nbeam 1 8 ceiling\nexit none\n");
    for (std::uint8_t f = 0; f < 8; f++) {
        hold_clock(&L_anim_gbeams_count, &L_anim_gbeams_current_frame, f);
        L_draw();
        SCOPED_TRACE(int(f));
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(f, 6), cell(13, 4)));
        EXPECT_TRUE(shot.shows(SPRITES, sprite(f, 6), cell(13, 6)));
        EXPECT_TRUE(shot.shows(SPRITES, sprite(f, 8), cell(1, 8)));
        for (int row : {1, 7, 12}) {
            EXPECT_TRUE(shot.shows(SPRITES, sprite(f, 7), cell(row, 4)));
            EXPECT_TRUE(shot.shows(SPRITES, sprite((f + 1) % 8, 7), cell(row, 6)));
        }
        for (int row : {2, 8, 13})
            EXPECT_TRUE(shot.shows(SPRITES, sprite((f + 2) % 8, 9), cell(row, 8)));
    }
}

// A switch is lit while using it would turn gravity toward its own side; a
// floor switch stands on its mount below, a ceiling switch hangs from its
// mount above.
TEST_F(SceneRules, GravitySwitchesShowTheirLightAndTheirMounts) {
    start("player 13 1\nswitch 13 3 floor\nswitch 1 8 ceiling\nexit none\n");
    for (std::int8_t dir : {1, -1}) {
        SCOPED_TRACE(static_cast<int>(dir));
        L_play.gravity_dir = dir;
        for (std::uint8_t f : {0, 1}) {
            hold_clock(&L_anim_gswitch_on_count, &L_anim_gswitch_on_current_frame, f);
            L_draw();
            SCOPED_TRACE(int(f));
            Shot shot;
            const Rectangle floor = dir == -1 ? sprite(1 + f, 4) : sprite(0, 4);
            const Rectangle ceiling = dir == 1 ? sprite(1 + f, 5) : sprite(0, 5);
            EXPECT_TRUE(shot.shows(SPRITES, floor, cell(13, 3)));
            EXPECT_TRUE(shot.shows(SPRITES, ceiling, cell(1, 8)));
            EXPECT_TRUE(shot.shows(SPRITES, sprite(3, 4), cell(14, 3)));
            EXPECT_TRUE(shot.shows(SPRITES, sprite(3, 5), cell(0, 8)));
        }
    }
}

TEST_F(SceneRules, GoalsTheReaderAndTheSolidsShowTheirFrames) {
    start("player 13 1\nbox 13 12\nbox 13 14\nbarrel 13 16\ngoal 13 10\ngoal 13 12\n"
          "keycard 5 5\nreader 13 7\nexit none\n");
    ASSERT_TRUE(l->solids[1].on_goal);
    for (std::uint8_t f = 0; f < 10; f++) {
        hold_clock(&L_anim_goals_count, &L_anim_goals_current_frame, f % 2);
        hold_clock(&L_anim_keycard_reader_on_count, &L_anim_keycard_reader_on_current_frame, f);
        L_draw();
        SCOPED_TRACE(int(f));
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(f % 2, 2), cell(13, 10)));
        EXPECT_TRUE(shot.shows(SPRITES, sprite(f, 22), cell(13, 7)));
        EXPECT_TRUE(shot.shows(SPRITES, sprite(1, 1), cell(13, 12))); // the box on its goal
        EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 1), cell(13, 14)));
        EXPECT_TRUE(shot.shows(SPRITES, sprite(2, 1), cell(13, 16))); // the barrel
    }
    L_play.keycard_activated = true;
    L_draw();
    Shot used;
    EXPECT_TRUE(used.shows(SPRITES, sprite(0, 21), cell(13, 7)));
}

// The keycard bobs by 3 x sin(phase) pixels through the phases 0 to 3, one
// step every quarter of a second.
TEST_F(SceneRules, TheKeycardBobsThroughItsFourPhases) {
    start("player 13 1\nkeycard 9 10\nexit none\n");
    const Vector2 at = cell(9, 10);
    for (int phase = 0; phase < 4; phase++) {
        L_anim_keycard_count = 0.0f;
        L_anim_keycard_current_offset = static_cast<float>(phase);
        L_draw();
        const float bob = std::round(3.0f * std::sin(static_cast<float>(phase)));
        Shot shot;
        EXPECT_TRUE(shot.shows(SPRITES, sprite(0, 20), {at.x, at.y + bob})) << "phase " << phase;
    }
    // The phase steps 0, 1, 2, 3, 0 ... four times a second: 140 draws of
    // 1/60 s are 2.33 s. Nothing is looked at, so nothing is drawn.
    RLT_SetDrawingSkipped(true);
    L_anim_keycard_count = 0.0f;
    L_anim_keycard_current_offset = 0.0f;
    std::set<int> phases;
    int steps = 0;
    float last = 0.0f;
    for (int n = 0; n < 140; n++) {
        L_draw();
        const float phase = L_anim_keycard_current_offset;
        if (phase != last) {
            steps++;
            EXPECT_EQ(phase, std::fmod(last + 1.0f, 4.0f)) << "draw " << n;
        }
        last = phase;
        phases.insert(static_cast<int>(phase));
    }
    EXPECT_EQ(phases, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(steps, 9);
}

} // namespace
} // namespace lvfx
