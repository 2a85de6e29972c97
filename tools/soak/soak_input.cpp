// The random player's hands: input pushed on a frame schedule, the buttons a
// screen shows, and the input that belongs to no screen in particular.
#include <cstdint>

#include "app/game.h"
#include "editor/editor.h"
#include "menu/menu.h"
#include "play/level_buttons.h"
#include "raylib.h"
#include "rl_test.h"
#include "soak_player.h"
#include "ui/ux_popup.h"

namespace {

// Keys a player might hit anywhere, the game's own among them.
constexpr int NOISE_KEYS[] = {
    KEY_UP,  KEY_DOWN,       KEY_LEFT,      KEY_RIGHT, KEY_ENTER, KEY_ESCAPE, KEY_A,
    KEY_R,   KEY_S,          KEY_E,         KEY_M,     KEY_F,     KEY_SPACE,  KEY_BACKSPACE,
    KEY_TAB, KEY_Q,          KEY_Z,         KEY_ONE,   KEY_HOME,  KEY_DELETE, KEY_KP_ENTER,
    KEY_F1,  KEY_LEFT_SHIFT, KEY_PAGE_DOWN, KEY_GRAVE, KEY_NULL,
};

} // namespace

// The random engine is seeded with the plan's seed, so one seed gives one sequence of draws.
SoakPlayer::SoakPlayer(const SoakGamePlan &plan, SoakStats *stats)
    : plan_(plan), stats_(stats), rng_(plan.seed) {}

// True with probability p: the draw lies in [0, 1), so p of 0 is never true and p of 1 or more is
// always true.
bool SoakPlayer::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

// Both ends are included: range(1, 3) gives 1, 2 or 3.
int SoakPlayer::range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

// Half-open, as the standard distribution is: lo can come out, hi cannot.
float SoakPlayer::rangef(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

// Queues fn for the frame after frames from now; an after of 0 during run_due still runs in that
// same call.
void SoakPlayer::at(int after, std::function<void()> fn) {
    script_.push_back(Scripted{frame_ + after, std::move(fn)});
}

// Due entries run in their queued order, and the scan starts over after each one, so work queued
// for the current frame by a running entry also runs before the frame ends.
void SoakPlayer::run_due() {
    // What runs may schedule more for this same frame.
    for (bool ran = true; ran;) {
        ran = false;
        for (std::size_t i = 0; i < script_.size(); i++) {
            if (script_[i].frame > frame_) continue;
            // The entry is moved out and erased before it is called, because fn may call at(),
            // whose push_back can reallocate script_ under the loop.
            std::function<void()> fn = std::move(script_[i].fn);
            script_.erase(script_.begin() + static_cast<std::ptrdiff_t>(i));
            fn();
            ran = true;
            break;
        }
    }
}

// The key goes down now and comes up hold frames later, so a hold of 1 keeps it down for one
// frame.
void SoakPlayer::tap_key(int key, int hold) {
    at(0, [key] { RLT_PushKey(key, true); });
    at(hold, [key] { RLT_PushKey(key, false); });
}

void SoakPlayer::tap_pad(int button, int hold) {
    at(0, [button] { RLT_PushGamepadButton(button, true); });
    at(hold, [button] { RLT_PushGamepadButton(button, false); });
}

// The pointer moves first and the button goes down one frame later, on the spot; with hold 2 that
// is a move at frame f, a press at f+1 and a release at f+3.
void SoakPlayer::click(float x, float y) {
    int hold = range(1, 3);
    at(0, [x, y] { RLT_PushMouseMove(x, y); });
    at(1, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, true); });
    at(1 + hold, [] { RLT_PushMouseButton(MOUSE_BUTTON_LEFT, false); });
}

// Every shown button of a tree, with its place on the screen.
static void collect_buttons(const ButtonGroup *group, Vector2 origin,
                            std::vector<SoakPlayer::Target> &out) {
    // An invisible group hides its whole subtree, children included.
    if (group == nullptr || !group->visible) return;
    // Positions are relative to the parent: a group at (10, 20) under origin (100, 0) places its
    // buttons from (110, 20).
    Vector2 at = {origin.x + group->position.x, origin.y + group->position.y};
    for (std::size_t i = 0; i < group->buttons_count; i++) {
        const Button &b = group->buttons[i];
        // Only shown buttons with a positive width and height become targets.
        if (b.status == BUTTON_STATUS_HIDDEN || b.width <= 0 || b.height <= 0) continue;
        out.push_back(SoakPlayer::Target{
            group->kind, b.id,
            Rectangle{at.x + b.position.x, at.y + b.position.y, float(b.width), float(b.height)}});
    }
    // Children receive this group's absolute position as their origin.
    for (std::size_t i = 0; i < group->children_count; i++)
        collect_buttons(&group->children[i], at, out);
}

std::vector<SoakPlayer::Target> SoakPlayer::targets() const {
    std::vector<Target> out;
    // While a popup is enabled, only the popup's buttons are offered and the screen's own are left
    // out.
    if (_UX_popup_enabled) {
        collect_buttons(UX_popup_button_group, Vector2{0, 0}, out);
        return out;
    }
    switch (game_status) {
    // All three menu trees are searched; collect_buttons drops the invisible ones, so only the
    // groups on show contribute.
    case GAME_STATUS_MENU:
        collect_buttons(menu_button_groups, Vector2{0, 0}, out);
        collect_buttons(levelpacks_preview_button_groups, Vector2{0, 0}, out);
        collect_buttons(levels_button_groups, Vector2{0, 0}, out);
        break;
    case GAME_STATUS_LEVEL:
        collect_buttons(L_button_group, Vector2{0, 0}, out);
        break;
    case GAME_STATUS_EDITOR:
        collect_buttons(LE_button_groups, Vector2{0, 0}, out);
        break;
    // Any other status yields no targets, so click_random_button answers false there.
    default:
        break;
    }
    return out;
}

void SoakPlayer::click_target(const Target &t) {
    // The one-pixel inset keeps the click inside the rectangle: a button at x 100 that is 40 wide
    // is clicked at an x in [101, 139).
    click(rangef(t.rect.x + 1, t.rect.x + t.rect.width - 1),
          rangef(t.rect.y + 1, t.rect.y + t.rect.height - 1));
}

bool SoakPlayer::click_random_button() {
    std::vector<Target> all = targets();
    if (all.empty()) return false;
    // Every target has the same chance of being picked.
    click_target(all[std::size_t(range(0, int(all.size()) - 1))]);
    return true;
}

// Clicks the first shown button matching both kind and id; false when none is on screen.
bool SoakPlayer::click_button(std::uint8_t kind, std::uint8_t id) {
    for (const Target &t : targets())
        if (t.kind == kind && t.id == id) {
            click_target(t);
            return true;
        }
    return false;
}

void SoakPlayer::type_text() {
    static constexpr const char *SAMPLES[] = {"Plum",
                                              "level 7",
                                              "x",
                                              "A very long name for a level, "
                                              "longer than the field holds",
                                              "h\xC3\xA9llo",
                                              "\xE2\x9C\x93",
                                              "..__--",
                                              "  "};
    // Between 1 and 12 inputs, queued one per frame starting with the current one.
    int count = range(1, 12);
    for (int i = 0; i < count; i++) {
        if (chance(0.8)) {
            // Printable ASCII, with some the field refuses, and now and then beyond it.
            int c = chance(0.9) ? range(32, 126) : range(127, 0x2FFF);
            at(i, [c] { RLT_PushChar(c); });
        } else {
            // A whole sample goes in as one system text event, not character by character.
            const char *text = SAMPLES[range(0, int(std::size(SAMPLES)) - 1)];
            at(i, [text] { RLT_PushSystemText(text); });
        }
    }
}

// Input that belongs to no screen in particular.
void SoakPlayer::noise() {
    // Eight equally likely cases; a key tap takes two of them, so it has a 2 in 8 chance.
    switch (range(0, 7)) {
    case 0:
    case 1:
        tap_key(NOISE_KEYS[range(0, int(std::size(NOISE_KEYS)) - 1)], range(1, 8));
        break;
    case 2:
        // Any gamepad button in raylib's order from left face up through the right thumb, held for
        // 1 to 8 frames.
        tap_pad(range(GAMEPAD_BUTTON_LEFT_FACE_UP, GAMEPAD_BUTTON_RIGHT_THUMB), range(1, 8));
        break;
    case 3: {
        int axis = range(0, 1);
        // Half the time the axis is pushed fully to -1 or 1, otherwise to a value in [-1, 1); it
        // returns to 0 after 1 to 20 frames.
        float value = chance(0.5) ? (chance(0.5) ? -1.0f : 1.0f) : rangef(-1, 1);
        at(0, [axis, value] { RLT_PushGamepadAxis(axis, value); });
        at(range(1, 20), [axis] { RLT_PushGamepadAxis(axis, 0); });
        break;
    }
    case 4: {
        // Moves the pointer without clicking.
        float x = rangef(0, SOAK_SCREEN_W), y = rangef(0, SOAK_SCREEN_H);
        at(0, [x, y] { RLT_PushMouseMove(x, y); });
        break;
    }
    case 5:
        click(rangef(0, SOAK_SCREEN_W), rangef(0, SOAK_SCREEN_H));
        break;
    case 6:
        type_text();
        break;
    default: {
        // The whole road through SDL: a key by its scancode.
        int scancode = range(4, 82);
        at(0, [scancode] { RLT_PushSystemKey(scancode, true); });
        at(range(1, 5), [scancode] { RLT_PushSystemKey(scancode, false); });
        break;
    }
    }
}

// Rare things: the window's close button, resizing, full screen, the music
// switch, a gamepad pulled and plugged.
void SoakPlayer::rare_events() {
    // Each call has a 1 in 1500 chance of a close request, and each request is counted in the
    // shared stats.
    if (chance(1.0 / 1500)) {
        RLT_PushCloseRequest();
        stats_->close_requests++;
    }
    // The new size is drawn from 320 to 1920 wide and 200 to 1080 high.
    if (chance(1.0 / 5000)) RLT_SetWindowSize(range(320, 1920), range(200, 1080));
    if (chance(1.0 / 8000)) tap_key(KEY_F11, 1);
    if (chance(1.0 / 2500)) tap_key(KEY_M, 1);
    if (chance(1.0 / 8000)) {
        // The flag flips on each event, so these events alternate between unplugging and plugging
        // the pad.
        pad_plugged_ = !pad_plugged_;
        RLT_PlugSystemGamepad(pad_plugged_);
    }
}
