#include "play/level_goal.h"

#include <cstdint>

#include "app/game.h"
#include "data/level.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "data/vault_records.h"
#include "platform/audio.h"
#include "play/level_play.h"
#include "play/level_test_play.h"

static constexpr std::uint32_t COUNT_UP_MAX_MOVES = 1000;

// Whole seconds between two steps of the count-up: 2 / moves, truncated.
static float _L_par_interval(void) {
    return l->moves == 0 ? 0.0f : static_cast<float>(2u / l->moves);
}

// The pack's running total: the par of every level won so far, in order,
// up to the first level never won, leaving out the level just played.
static std::uint32_t _L_pack_total_without(int own) {
    std::uint32_t total = 0;
    for (int i = 0; i < lp->level_count; i++) {
        if (i == own) continue;
        if (lp->entries[i].par == 0) break;
        total += lp->entries[i].par;
    }
    return total;
}

void L_goal_start(void) {
    const int own = L_play_index();
    const std::uint32_t moves = l->moves;
    // A test play counts up like a real one but keeps no record.
    const bool recorded = L_test_play == nullptr;
    std::uint32_t best = 0;
    if (own < lp->level_count) {
        LevelpackEntry &entry = lp->entries[own];
        goal_reached_vault_record = VR_record(entry.raw_data, entry.raw_len);
        best = entry.par;
        // A win without a step would store 0, which reads as never won: it
        // never replaces a record, so the level after it stays unlocked.
        if (recorded && (best == 0 || (moves != 0 && moves < best))) entry.par = moves;
    }
    if (recorded) SV_write(lp);

    L_play.goal_reached = true;
    audio_pause_music();
    audio_fx_play(FX_END_LEVEL);

    goal_reached_par_interval_ttl = _L_par_interval();
    goal_reached_final_ttl = 5.5f;
    goal_reached_par_display = _L_pack_total_without(own);
    if (best != 0 && (moves >= best || moves == 0)) {
        goal_reached_total_par_display = best + goal_reached_par_display;
    } else {
        goal_reached_total_par_display = moves + goal_reached_par_display;
        goal_reached_new_record = recorded && moves < best;
    }
    if (moves > COUNT_UP_MAX_MOVES) goal_reached_par_display = goal_reached_total_par_display;
}

void L_goal_update(void) {
    if (goal_reached_par_display < goal_reached_total_par_display) {
        goal_reached_par_interval_ttl -= delta;
        if (goal_reached_par_interval_ttl <= 0.0f) {
            goal_reached_par_interval_ttl = _L_par_interval();
            goal_reached_par_display++;
        }
        return;
    }

    goal_reached_blink_ttl -= delta;
    if (goal_reached_blink_ttl <= 0.0f) {
        goal_reached_blink_ttl = 0.5f;
        goal_reached_blink_visible = !goal_reached_blink_visible;
    }
    goal_reached_final_ttl -= delta;
    if (goal_reached_final_ttl > 0.0f) return;
    // The screen changes at the start of the next frame; until then ask only once.
    if (game_status_force_reload || game_status_new != GAME_STATUS_LEVEL) return;
    if (L_test_play != nullptr) {
        game_status_new = GAME_STATUS_EDITOR;
    } else if (lp->current_level + 1 < lp->level_count) {
        audio_resume_music();
        lp->current_level++;
        game_status_force_reload = true;
        game_status_new = GAME_STATUS_LEVEL;
    } else {
        game_status_new = GAME_STATUS_GAME_OVER;
    }
}
