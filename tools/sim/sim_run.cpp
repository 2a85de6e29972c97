#include "sim_run.h"

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "platform/input.h"
#include "play/level_play.h"
#include "play/level_screen.h"
#include "play/marker.h"
#include "play/master_animation.h"
#include "play/play_snapshot.h"
#include "play/solid.h"
#include "rl_test.h"

bool sim_moves_valid(const std::string &moves) {
    for (char c : moves)
        if (c != 'L' && c != 'R' && c != 'A' && c != 'U' && c != ' ') return false;
    return true;
}

bool sim_start_level(int index) {
    if (lp == nullptr || index < 0 || index >= lp->level_count) return false;
    lp->current_level = static_cast<std::uint8_t>(index);
    if (!L_enter()) return false;
    // What the level screen's draw set-up does on entry.
    L_draw_master_animation_clear();
    return true;
}

struct SimPlayer {
    SimResult result;
    int frames_without_rest = 0;
    bool stopped = false; // won or restless
};

static void _sim_key(int key, bool down) { RLT_PushKey(key, down); }

// One frame of the level screen. Answers whether the level was at rest in it.
static bool _sim_frame(SimPlayer *p) {
    PlayPicture before, after;
    L_play_picture(&before);
    RLT_PollInput();
    delta = SIM_FRAME_TIME;
    L_update_level();
    p->result.frames++;
    if (solid_overlap()) {
        if (p->result.first_overlap < 0) p->result.first_overlap = p->result.frames;
        p->result.overlap_frames++;
    }

    if (l != nullptr) L_play_picture(&after);
    const bool rest = l != nullptr && !solid_something_no_idle() &&
                      !L_draw_master_animation_active_any() && before == after;
    p->frames_without_rest = rest ? 0 : p->frames_without_rest + 1;
    if (L_play.goal_reached) {
        p->result.won = true;
        p->stopped = true;
    } else if (p->frames_without_rest >= SIM_RESTLESS_FRAMES) {
        p->result.restless = true;
        p->stopped = true;
    }
    return rest;
}

static void _sim_settle(SimPlayer *p) {
    while (!p->stopped && !_sim_frame(p)) {
    }
}

// The steered player: the first in array order; null when the level has none.
static const Solid *_sim_player(void) {
    for (int i = 0; i < l->solids_count; i++)
        if (l->solids[i].type == SOLID_PLAYER) return &l->solids[i];
    return nullptr;
}

// Holds the direction until a step is booked or a frame at rest books none.
// The booking shows in the player's own step direction, not in the move count,
// which stands still once it reaches its limit.
static void _sim_step(SimPlayer *p, int key, int index) {
    const Solid *player = _sim_player();
    _sim_key(key, true);
    while (!p->stopped) {
        const bool rest = _sim_frame(p);
        if (player != nullptr && player->move_dir != 0) break;
        if (rest) {
            p->result.blocked.push_back(index);
            break;
        }
    }
    _sim_key(key, false);
}

// A one-frame press: the action, or undo on the spare game action.
static void _sim_press(SimPlayer *p, int action) {
    const int key = input_game_keyboard[action];
    _sim_key(key, true);
    _sim_frame(p);
    _sim_key(key, false);
}

SimResult sim_play(const std::string &moves) {
    SimPlayer p;
    if (l == nullptr) return p.result;
    _sim_settle(&p);
    int index = 0;
    for (char c : moves) {
        if (c == ' ') continue;
        if (p.stopped) break;
        if (c == 'A')
            _sim_press(&p, INPUT_GAME_ACTION);
        else if (c == 'U')
            _sim_press(&p, INPUT_GAME_UNDO);
        else
            _sim_step(&p, input_game_keyboard[c == 'L' ? INPUT_GAME_LEFT : INPUT_GAME_RIGHT],
                      index);
        _sim_settle(&p);
        index++;
    }
    p.result.moves = l->moves;
    return p.result;
}
