/*
 * Feeds a move string to the level screen as key presses and releases through the caller's push,
 * one character at a time. start resets every field; on_frame, called after each frame, first
 * releases any held key when play is outside the level or the goal is reached, then compares a
 * picture of play with the previous frame's to decide whether play rests. From SETTLE it waits for
 * rest, skips spaces and starts the next move; STEP holds a direction until the move count changes
 * or play rests, and ACTION releases the action key one frame after pressing it.
 */
#include "moves_player.h"

#include <utility>

#include "app/game.h"
#include "data/level.h"
#include "platform/input.h"
#include "play/level_play.h"
#include "play/master_animation.h"
#include "play/play_snapshot.h"
#include "play/solid.h"

void MovesPlayer::start(const std::string &moves) {
    moves_ = moves;
    next_ = 0;
    phase_ = SETTLE;
    key_ = 0;
    have_last_ = false;
    active_ = true;
    blocked_.clear();
    index_ = 0;
}

void MovesPlayer::on_frame(const Push &push) {
    if (!active_) return;
    // A key still held when the level is left or won would walk the next screen.
    const bool in_level = game_status == GAME_STATUS_LEVEL && l != nullptr;
    if (!in_level || L_play.goal_reached) {
        if (key_ != 0) push(key_, false);
        key_ = 0;
        if (in_level) active_ = false;
        return;
    }
    L_play_picture(&now_);
    // Rest needs two equal pictures in a row with nothing moving, so the first frame after start
    // never counts as rest.
    const bool rest = !solid_something_no_idle() && !L_draw_master_animation_active_any() &&
                      have_last_ && now_ == last_;
    std::swap(now_, last_);
    have_last_ = true;
    switch (phase_) {
    case ACTION:
        push(input_game_keyboard[INPUT_GAME_ACTION], false);
        phase_ = SETTLE;
        break;
    case STEP:
        // A step that ends in rest with the move count unchanged was refused, and its index is
        // recorded as blocked.
        if (l->moves != moves_before_ || rest) {
            if (l->moves == moves_before_) blocked_.push_back(index_);
            push(key_, false);
            key_ = 0;
            index_++;
            phase_ = SETTLE;
        }
        break;
    case SETTLE: {
        if (!rest) break;
        while (next_ < moves_.size() && moves_[next_] == ' ')
            next_++;
        if (next_ >= moves_.size()) {
            active_ = false;
            break;
        }
        const char c = moves_[next_++];
        if (c == 'A') {
            push(input_game_keyboard[INPUT_GAME_ACTION], true);
            index_++;
            phase_ = ACTION;
        } else {
            // Any letter other than 'A' and 'L' steps right.
            key_ = input_game_keyboard[c == 'L' ? INPUT_GAME_LEFT : INPUT_GAME_RIGHT];
            push(key_, true);
            moves_before_ = l->moves;
            phase_ = STEP;
        }
        break;
    }
    }
}
