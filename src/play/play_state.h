// The play state of the running level in one record: every flag, count and
// clock the rules carry from one frame to the next. Level start, undo, the
// snapshots and the solver copy and compare it whole, so a new mechanic adds
// its field here once. The solids, the moves and the gate cells stay in the
// level itself (data/level.h), where loading and the editor keep them; the
// direction held in a frame is that frame's input, not state (play/solid.h).
#pragma once

#include <cstdint>

// The one level-wide animation that plays while the gates, the keycard gates
// or the exit change; play holds every solid still while it runs. Its fields
// are the L_master_animation_* of the rules' own names.
struct MasterAnimation {
    std::uint8_t type = 0;        // MASTER_ANIMATION_*
    std::uint8_t frames = 0;      // frames of the running animation
    std::uint8_t frames_left = 0; // 0: no animation runs
    std::uint8_t speed = 0;       // animation frames per second
    float count = 0.0f;           // progress within the current frame
    float goal_count = 0.0f;      // length of one frame in count units

    bool operator==(const MasterAnimation &) const = default;
};

// The echoes of the frame before (gravity_switched and the *_previous flags)
// tell this frame's rules what the last one did; a snapshot leaves them out.
struct PlayState {
    // Solids and the player.
    std::int8_t gravity_dir = 1;     // +1 down, -1 up
    bool gravity_switched = false;   // gravity flipped since the last pass over the solids
    bool next_action_queued = false; // the action waits until the player can carry it out
    bool keycard_in_inventory = false;
    bool keycard_activated = false;
    // Plates and keycard: the things that change the gates.
    bool switch_plate_pressed = false;
    bool switch_plate_pressed_previous = false;
    bool keycard_activated_previous = false;
    // The exit.
    bool goal_activated = false; // every box that needs a goal rests on one: the exit is open
    bool goal_activated_previous = false;
    std::uint8_t boxes_on_goal = 0;
    bool goal_reached = false; // play has ended for this level
    MasterAnimation master_animation = {};

    bool operator==(const PlayState &) const = default;
};

// The state a level starts in: gravity down, every flag clear, no animation.
constexpr PlayState PLAY_STATE_START{};

// Per thread: the game plays on its main thread, each solver thread a level of
// its own. Constant-initialised, so reading it costs no per-thread set-up check.
extern thread_local constinit PlayState L_play;
