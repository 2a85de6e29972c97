// The verdict itself: what a search of the level says, and its words. The
// search runs beside the editor's frame loop: on a thread of its own on the
// desktop (editor_verdict_thread.cpp), in a Web Worker in the browser.
#include "editor/editor_verdict.h"

#include "data/level.h"

#include <cstdio>
#include <cstdlib>

// The verdict on one level; "still thinking" when the search was cancelled.
LE_Verdict LE_verdict_judge(const std::vector<std::uint8_t> &raw, LE_verdict_search_fn search,
                            const std::atomic<bool> *cancel) {
    SolveLimits limits;
    limits.max_states = LE_VERDICT_MAX_STATES;
    limits.max_seconds = LE_VERDICT_MAX_SECONDS;
    limits.threads = 1; // the other core draws the editor
    limits.cancel = cancel;
    SolveResult result;
    if (!search(raw.data(), raw.size(), limits, &result))
        return LE_Verdict{LE_VERDICT_UNPLAYABLE, 0};
    if (result.solved) return LE_Verdict{LE_VERDICT_WINNABLE, result.moves};
    if (result.exhausted) return LE_Verdict{LE_VERDICT_UNWINNABLE, 0};
    if (result.cancelled) return LE_Verdict{LE_VERDICT_THINKING, 0};
    return LE_Verdict{LE_VERDICT_TOO_DEEP, 0};
}

bool LE_verdict_solve(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                      SolveResult *result) {
    Level *level = nullptr;
    if (!L_load_level_from_raw_data(0, raw, length, &level)) return false;
    bool player = false;
    for (int i = 0; i < level->solids_count; i++)
        player = player || level->solids[i].type == SOLID_PLAYER;
    const int exit_row = L_position_row(level->exit), exit_col = L_position_col(level->exit);
    const bool exit = exit_row < LEVEL_ROWS && exit_col < LEVEL_COLS;
    L_unload_level(level);
    std::free(level);
    return player && exit && solve_level(raw, length, limits, result);
}

void LE_verdict_text(LE_Verdict verdict, char *out, std::size_t size) {
    switch (verdict.kind) {
    case LE_VERDICT_WINNABLE:
        std::snprintf(out, size, "WINNABLE IN %u MOVE%s", unsigned(verdict.moves),
                      verdict.moves == 1 ? "" : "S");
        break;
    case LE_VERDICT_UNWINNABLE:
        std::snprintf(out, size, "CANNOT BE WON");
        break;
    case LE_VERDICT_UNPLAYABLE:
        std::snprintf(out, size, "NO PLAYER OR NO EXIT");
        break;
    case LE_VERDICT_TOO_DEEP:
        std::snprintf(out, size, "TOO DEEP TO TELL");
        break;
    default:
        std::snprintf(out, size, "STILL THINKING");
        break;
    }
}
