// The per-frame pass: hover, press and activation from the one focus point,
// the walk order, hidden groups and buttons, and the mouse taking the point.
#include <vector>

#include "rl_test.h"
#include "ui/ux_assets.h"
#include "ux_fixture.h"

namespace {

using uxfx::Toolkit;
using uxfx::Tree;

// One record per callback, in call order, kept in the shared vector that the counting tests clear
// first.
struct Activation {
    const ButtonGroup *group;
    std::size_t index;
};
std::vector<Activation> activations;
void record(ButtonGroup *group, std::size_t index) { activations.push_back({group, index}); }

void build_nothing(ButtonGroup **, std::size_t, std::size_t) {}

// One group at (100, 100) with one large button at (50, 0): the button
// covers x 150..365 and y 100..171.
constexpr Vector2 kOn = {200, 130};
constexpr Vector2 kOff = {600, 600};
constexpr Vector2 kCorner = {150, 100};

// The group has one button and no children. Group and button positions add, so the large button's
// top-left is at (150, 100).
void one_button(Tree &tree) {
    ButtonGroup &group = tree.root->children[0];
    UX_set_button_group(&group, 1, 0, GROUP_MENU_MAIN, 0, Vector2{100, 100}, nullptr, nullptr);
    UX_set_button(&group.buttons[0], BUTTON_ID_PLAY, "Play", BUTTON_LARGE, Vector2{50, 0});
}

// NONE leaves the mouse or key state as it was; DOWN and UP change it this frame.
enum Press { NONE, DOWN, UP };

struct Step {
    Vector2 mouse;
    Press press;
    std::uint8_t status;
    // Cumulative count since the script began, not a count for this frame only.
    std::size_t activated; // activations so far
};

struct Script {
    const char *name;
    std::uint8_t initial;
    std::vector<Step> steps;
};

// A frame: the mouse moved and its button changed, then the screen's pass.
void run_frame(ButtonGroup *root, const Step &step) {
    // Input is pushed and polled first, then the position check moves the point, then the pass
    // tests buttons against the point it just set.
    uxfx::mouse_to(step.mouse);
    if (step.press != NONE) uxfx::mouse_button(step.press == DOWN);
    uxfx::poll();
    UX_check_mouse_position();
    UX_check_buttons(root, record);
}

TEST_F(Toolkit, PressAndReleaseOverTheButtonActivatesIt) {
    // On a click the activation comes on the release frame while the status still reads PRESSED,
    // and HOVER follows the next frame. A press dragged off and released elsewhere activates
    // nothing. A button the held press crosses for a whole frame counts as pressed, but one
    // reached only on the release frame merely hovers. SELECTED survives hover but is replaced by
    // a press.
    const Script scripts[] = {
        {"click",
         BUTTON_STATUS_NORMAL,
         {{kOn, NONE, BUTTON_STATUS_HOVER, 0},
          {kOn, DOWN, BUTTON_STATUS_PRESSED, 0},
          {kOn, UP, BUTTON_STATUS_PRESSED, 1},
          {kOn, NONE, BUTTON_STATUS_HOVER, 1}}},
        {"press, move off, release",
         BUTTON_STATUS_NORMAL,
         {{kOn, DOWN, BUTTON_STATUS_PRESSED, 0},
          {kOff, NONE, BUTTON_STATUS_NORMAL, 0},
          {kOff, UP, BUTTON_STATUS_NORMAL, 0},
          {kOn, NONE, BUTTON_STATUS_HOVER, 0}}},
        {"come back while held",
         BUTTON_STATUS_NORMAL,
         {{kOn, DOWN, BUTTON_STATUS_PRESSED, 0},
          {kOff, NONE, BUTTON_STATUS_NORMAL, 0},
          {kOn, NONE, BUTTON_STATUS_PRESSED, 0},
          {kOn, UP, BUTTON_STATUS_PRESSED, 1}}},
        {"pressed elsewhere, dragged on",
         BUTTON_STATUS_NORMAL,
         {{kOff, DOWN, BUTTON_STATUS_NORMAL, 0},
          {kOn, NONE, BUTTON_STATUS_PRESSED, 0},
          {kOn, UP, BUTTON_STATUS_PRESSED, 1}}},
        // Only a press the button saw ends in an activation.
        {"dragged on and let go in the same frame",
         BUTTON_STATUS_NORMAL,
         {{kOff, DOWN, BUTTON_STATUS_NORMAL, 0}, {kOn, UP, BUTTON_STATUS_HOVER, 0}}},
        {"selected: hover keeps it, a press takes it",
         BUTTON_STATUS_SELECTED,
         {{kOn, NONE, BUTTON_STATUS_SELECTED, 0},
          {kOff, NONE, BUTTON_STATUS_SELECTED, 0},
          {kOn, DOWN, BUTTON_STATUS_PRESSED, 0},
          {kOn, UP, BUTTON_STATUS_PRESSED, 1},
          {kOn, NONE, BUTTON_STATUS_HOVER, 1}}},
    };
    for (const Script &script : scripts) {
        SCOPED_TRACE(script.name);
        Tree tree(1, 0, build_nothing);
        one_button(tree);
        Button &button = tree.root->children[0].buttons[0];
        button.status = script.initial;
        activations.clear();
        // Each script starts with the pointer off the button, so the first step's move counts as
        // movement and takes the point.
        uxfx::mouse_to(kOff);
        uxfx::poll();
        UX_check_mouse_position();
        for (std::size_t i = 0; i < script.steps.size(); i++) {
            const Step &step = script.steps[i];
            run_frame(tree.root, step);
            EXPECT_EQ(button.status, step.status) << "step " << i;
            EXPECT_EQ(activations.size(), step.activated) << "step " << i;
        }
        for (const Activation &a : activations) {
            EXPECT_EQ(a.group, &tree.root->children[0]);
            EXPECT_EQ(a.index, 0u);
        }
        // The button is released at the end so the next script does not begin with it held.
        uxfx::mouse_button(false);
        uxfx::poll();
    }
}

// The keyboard puts the point on the button's corner; Enter presses and
// activates it as the mouse button would, while the resting mouse leaves
// the point where the keyboard put it.
TEST_F(Toolkit, AcceptPressesTheButtonUnderAKeyboardPlacedCursor) {
    Tree tree(1, 0, build_nothing);
    one_button(tree);
    Button &button = tree.root->children[0].buttons[0];
    activations.clear();
    uxfx::mouse_to(kOff);
    uxfx::poll();
    UX_check_mouse_position();
    // Set directly, as keyboard movement would. The mouse never moves after this, so later
    // position checks leave the point here.
    UX_cursor_pos = kCorner;
    const Press keys[] = {NONE, DOWN, UP, NONE};
    const std::uint8_t statuses[] = {BUTTON_STATUS_HOVER, BUTTON_STATUS_PRESSED,
                                     BUTTON_STATUS_PRESSED, BUTTON_STATUS_HOVER};
    const std::size_t activated[] = {0, 0, 1, 1};
    for (std::size_t i = 0; i < std::size(keys); i++) {
        // Enter stands in for the left mouse button: pressing gives PRESSED, and releasing
        // activates.
        if (keys[i] != NONE) uxfx::key(KEY_ENTER, keys[i] == DOWN);
        uxfx::poll();
        UX_check_mouse_position();
        UX_check_buttons(tree.root, record);
        EXPECT_EQ(UX_cursor_pos.x, kCorner.x) << "step " << i;
        EXPECT_EQ(UX_cursor_pos.y, kCorner.y) << "step " << i;
        EXPECT_EQ(button.status, statuses[i]) << "step " << i;
        EXPECT_EQ(activations.size(), activated[i]) << "step " << i;
    }
    // One pixel left of or above the corner is outside.
    const Vector2 outside[] = {{kCorner.x - 1, kCorner.y},
                               {kCorner.x, kCorner.y - 1},
                               {kCorner.x + 216, kCorner.y},
                               {kCorner.x, kCorner.y + 72}};
    // The hit area is [150, 366) by [100, 172), so each of these points is just outside. A pass
    // with no input returns the status to NORMAL.
    for (Vector2 p : outside) {
        UX_cursor_pos = p;
        UX_check_buttons(tree.root, record);
        EXPECT_EQ(button.status, BUTTON_STATUS_NORMAL) << p.x << "," << p.y;
    }
}

// Three large buttons on one spot, in walk order: the root's own button,
// then the buttons of its first and its second child.
struct OverlapCase {
    const char *name;
    std::uint8_t before[3];
    std::uint8_t first_child_visible;
    std::uint8_t after[3];
};

TEST_F(Toolkit, OnlyTheFirstButtonInWalkOrderUnderTheCursorReacts) {
    const OverlapCase cases[] = {
        {"root's own button first",
         {BUTTON_STATUS_NORMAL, BUTTON_STATUS_HOVER, BUTTON_STATUS_HOVER},
         1,
         {BUTTON_STATUS_HOVER, BUTTON_STATUS_NORMAL, BUTTON_STATUS_NORMAL}},
        {"a hidden button gives the hover to the next",
         {BUTTON_STATUS_HIDDEN, BUTTON_STATUS_NORMAL, BUTTON_STATUS_HOVER},
         1,
         {BUTTON_STATUS_HIDDEN, BUTTON_STATUS_HOVER, BUTTON_STATUS_NORMAL}},
        {"a hidden group is skipped and keeps its statuses",
         {BUTTON_STATUS_HIDDEN, BUTTON_STATUS_PRESSED, BUTTON_STATUS_NORMAL},
         0,
         {BUTTON_STATUS_HIDDEN, BUTTON_STATUS_PRESSED, BUTTON_STATUS_HOVER}},
        {"a selected first button keeps the point from the others",
         {BUTTON_STATUS_SELECTED, BUTTON_STATUS_NORMAL, BUTTON_STATUS_SELECTED},
         1,
         {BUTTON_STATUS_SELECTED, BUTTON_STATUS_NORMAL, BUTTON_STATUS_SELECTED}},
    };
    for (const OverlapCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each child group at (50, 50) holds a button at (50, 50), so all three buttons start at
        // (100, 100) and cover the point (150, 150).
        Tree tree(2, 1, build_nothing);
        ButtonGroup *root = tree.root;
        UX_set_button(&root->buttons[0], 1, "root", BUTTON_LARGE, Vector2{100, 100});
        for (std::size_t g = 0; g < 2; g++) {
            UX_set_button_group(&root->children[g], 1, 0, GROUP_MENU_MAIN, 0, Vector2{50, 50},
                                nullptr, nullptr);
            UX_set_button(&root->children[g].buttons[0], 2, "child", BUTTON_LARGE, Vector2{50, 50});
        }
        Button *buttons[3] = {&root->buttons[0], &root->children[0].buttons[0],
                              &root->children[1].buttons[0]};
        for (int b = 0; b < 3; b++)
            buttons[b]->status = c.before[b];
        // Hiding the first child group skips its button entirely, so its PRESSED status stays and
        // hover passes to the next button.
        root->children[0].visible = c.first_child_visible;
        UX_cursor_pos = Vector2{150, 150};
        // One pass with no input. The first button in walk order under the point takes hover and
        // the rest go to NORMAL, except that SELECTED and HIDDEN statuses stay.
        UX_check_buttons(root, record);
        for (int b = 0; b < 3; b++)
            EXPECT_EQ(buttons[b]->status, c.after[b]) << "button " << b;
    }
}

// Once visible again, a group's buttons follow the cursor from the next pass.
TEST_F(Toolkit, HiddenGroupIsFrozenUntilShownAgain) {
    Tree tree(1, 0, build_nothing);
    one_button(tree);
    ButtonGroup &group = tree.root->children[0];
    UX_cursor_pos = kOn;
    UX_check_buttons(tree.root, record);
    ASSERT_EQ(group.buttons[0].status, BUTTON_STATUS_HOVER);
    group.visible = 0;
    UX_cursor_pos = kOff;
    UX_check_buttons(tree.root, record);
    // The hidden group keeps HOVER although the point has left the button.
    EXPECT_EQ(group.buttons[0].status, BUTTON_STATUS_HOVER);
    group.visible = 1;
    UX_check_buttons(tree.root, record);
    EXPECT_EQ(group.buttons[0].status, BUTTON_STATUS_NORMAL);
}

TEST_F(Toolkit, HiddenButtonIsNeverActivated) {
    Tree tree(1, 0, build_nothing);
    one_button(tree);
    Button &button = tree.root->children[0].buttons[0];
    button.status = BUTTON_STATUS_HIDDEN;
    activations.clear();
    // The status fields of these steps are unused; the loop checks HIDDEN instead.
    const Step steps[] = {{kOn, NONE, 0, 0}, {kOn, DOWN, 0, 0}, {kOn, UP, 0, 0}};
    for (const Step &step : steps) {
        run_frame(tree.root, step);
        EXPECT_EQ(button.status, BUTTON_STATUS_HIDDEN);
    }
    EXPECT_TRUE(activations.empty());
}

struct MouseCase {
    const char *name;
    // Written into _UX_mouse_pos_prev to stage the earlier reading that the check compares
    // against.
    Vector2 prev; // mouse seen before
    Vector2 mouse;
    bool takes_point;
};

// A press takes the point where it is, moved or not: a tap on a touch screen
// comes with no movement before it, and a click after the keys moved the
// focus must act where the pointer is.
TEST_F(Toolkit, APressTakesThePointEvenWithoutMovement) {
    // With the left button down, the point moves to the mouse in every case, including a first
    // reading and a mouse at rest.
    const MouseCase cases[] = {
        {"first reading", {0, 0}, {300, 200}, true},
        {"resting", {300, 200}, {300, 200}, true},
        {"moved", {1, 1}, {500, 100}, true},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(c.name);
        uxfx::mouse_to(c.mouse);
        RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true);
        uxfx::poll();
        _UX_mouse_pos_prev = c.prev;
        UX_cursor_pos = {42, 43};
        UX_check_mouse_position();
        EXPECT_EQ(UX_cursor_pos.x, c.mouse.x);
        EXPECT_EQ(UX_cursor_pos.y, c.mouse.y);
        // The release is pushed and polled twice so the next case starts with the button up.
        RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false);
        uxfx::poll();
        uxfx::poll();
    }
}

TEST_F(Toolkit, MouseTakesThePointOnlyWhenItMoves) {
    // Without a press, the point follows the mouse only when it moved from a non-zero previous
    // reading to a position with neither x nor y equal to 0. A previous reading of (0, 0) counts
    // as no reading. The remembered reading always updates.
    const MouseCase cases[] = {
        {"moved", {1, 1}, {300, 200}, true},
        {"resting", {300, 200}, {300, 200}, false},
        {"first reading is no movement", {0, 0}, {300, 200}, false},
        {"on the left edge", {1, 1}, {0, 200}, false},
        {"on the top edge", {1, 1}, {300, 0}, false},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(c.name);
        uxfx::mouse_to(c.mouse);
        uxfx::poll();
        _UX_mouse_pos_prev = c.prev;
        const Vector2 keyboard = {42, 43};
        UX_cursor_pos = keyboard;
        UX_check_mouse_position();
        EXPECT_EQ(UX_cursor_pos.x, c.takes_point ? c.mouse.x : keyboard.x);
        EXPECT_EQ(UX_cursor_pos.y, c.takes_point ? c.mouse.y : keyboard.y);
        EXPECT_EQ(_UX_mouse_pos_prev.x, c.mouse.x) << "the reading is remembered";
        EXPECT_EQ(_UX_mouse_pos_prev.y, c.mouse.y);
    }
}

} // namespace
