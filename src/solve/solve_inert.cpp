// Objects that change nothing: each object of a level is taken out in turn
// and the level measured again. An object whose removal leaves the fewest
// moves and the dead share as they were tells the player something false
// about the puzzle.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "data/level.h"
#include "solve/solve_analyse.h"
#include "solve/solve_play.h"

namespace {

// Two measures closer than this in dead share count as the same.
constexpr double INERT_DEAD_SHARE = 0.01;

// Removes items[index] by shifting every later item one place down and lowering *count, so the
// others keep their order. For example, with count 4 and index 1, items 2 and 3 move to places 1
// and 2 and count becomes 3. An index at the last place only lowers the count.
template <typename T> void _inert_drop(T *items, std::uint8_t *count, int index) {
    for (int j = index; j + 1 < *count; j++)
        items[j] = items[j + 1];
    (*count)--;
}

bool _inert_is_one_way(std::uint8_t code) {
    return code == CELL_FLOOR_UP || code == CELL_FLOOR_DOWN;
}

// A gate is any code within either of two inclusive ranges, so this relies on the gate cell codes
// being numbered next to each other.
bool _inert_is_gate(std::uint8_t code) {
    return (code >= CELL_BACK_PLATE_EMPTY && code <= CELL_BACK_KEYCARD_EMPTY_OP) ||
           (code >= CELL_FLOOR_PLATE_FULL && code <= CELL_FLOOR_KEYCARD_FULL_OP);
}

// One object that can be taken out: its kind and cell, as it is reported in the inert list, and
// how to take it out of a freshly loaded copy of the level.
struct Removal {
    SolveObject object;
    std::function<void(Level *)> remove;
};

// For each box, the goal it stands on when the optimal route wins; -1 when
// none (a box that need not be on a goal is taken out alone).
std::vector<int> _inert_box_goals(const std::uint8_t *raw, std::size_t length,
                                  const std::string &route) {
    std::vector<int> goals;
    // A level that cannot be played gives an empty vector, and _inert_removals then treats every
    // box as standing on no goal.
    if (!solve_play_begin(raw, length)) return goals;
    for (char move : route)
        solve_play_move(move);
    // After the route, each solid's cell is compared by row and column with every goal's cell, and
    // the first goal that matches is kept.
    for (int i = 0; i < l->solids_count; i++) {
        int on = -1;
        const Vector2 p = l->solids[i].position;
        for (int g = 0; g < l->goals_count && on < 0; g++)
            if (L_position_row(l->goals[g]) == L_position_row(p) &&
                L_position_col(l->goals[g]) == L_position_col(p))
                on = g;
        // Only a box keeps its goal; a barrel gets -1 even when it stands on one, so removing it
        // never drops a goal.
        goals.push_back(l->solids[i].type == SOLID_BOX ? on : -1);
    }
    solve_play_end();
    return goals;
}

// The closures capture only an index or a cell, never a pointer. Each is applied to a fresh load
// of the same data, where that index names the same object.
std::vector<Removal> _inert_removals(const Level *lv, const std::vector<int> &box_goals) {
    std::vector<Removal> out;
    const auto cell = [](Vector2 p) {
        return std::pair{static_cast<std::uint8_t>(L_position_row(p)),
                         static_cast<std::uint8_t>(L_position_col(p))};
    };
    for (int i = 0; i < lv->solids_count; i++) {
        const Solid &s = lv->solids[i];
        if (s.type == SOLID_PLAYER) continue;
        const auto [r, c] = cell(s.position);
        // box_goals may be shorter than the solids list, for instance empty when the route could
        // not be replayed, so a missing entry means no goal.
        const int goal = i < static_cast<int>(box_goals.size()) ? box_goals[i] : -1;
        const std::uint8_t kind = s.type == SOLID_BOX ? SOLVE_OBJECT_BOX : SOLVE_OBJECT_BARREL;
        out.push_back({{kind, r, c}, [i, goal](Level *v) {
                           // A box leaves together with its goal, so goals and boxes stay paired.
                           // For example, box 2 resting on goal 1 removes goal 1 and solid 2.
                           if (goal >= 0) _inert_drop(v->goals, &v->goals_count, goal);
                           _inert_drop(v->solids, &v->solids_count, i);
                       }});
    }
    for (int i = 0; i < lv->gravity_beams_count; i++) {
        const auto [r, c] = cell(lv->gravity_beams[i].position);
        out.push_back({{SOLVE_OBJECT_BEAM, r, c}, [i](Level *v) {
                           _inert_drop(v->gravity_beams, &v->gravity_beams_count, i);
                       }});
    }
    for (int i = 0; i < lv->switch_plates_count; i++) {
        const auto [r, c] = cell(lv->switch_plates[i].position);
        out.push_back({{SOLVE_OBJECT_PLATE, r, c}, [i](Level *v) {
                           _inert_drop(v->switch_plates, &v->switch_plates_count, i);
                       }});
    }
    for (int i = 0; i < lv->gravity_switches_count; i++) {
        const auto [r, c] = cell(lv->gravity_switches[i].position);
        out.push_back({{SOLVE_OBJECT_SWITCH, r, c}, [i](Level *v) {
                           _inert_drop(v->gravity_switches, &v->gravity_switches_count, i);
                       }});
    }
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLS; c++) {
            const std::uint8_t code = lv->grid[r][c];
            if (!_inert_is_one_way(code) && !_inert_is_gate(code)) continue;
            const std::uint8_t kind =
                _inert_is_one_way(code) ? SOLVE_OBJECT_ONE_WAY : SOLVE_OBJECT_GATE;
            out.push_back({{kind, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c)},
                           [r, c](Level *v) { v->grid[r][c] = CELL_BACK_1; }});
        }
    return out;
}

// The level with one object taken out, measured.
bool _inert_measure(const std::uint8_t *raw, std::size_t length, const Removal &removal,
                    const SolveLimits &limits, SolveAnalysis *out) {
    Level *variant = nullptr;
    // Each measure reloads from the raw data, so no removal is built on top of another.
    if (!L_load_level_from_raw_data(0, raw, length, &variant)) return false;
    removal.remove(variant);
    std::uint8_t *data = nullptr;
    std::uint32_t data_length = 0;
    char *name = nullptr;
    std::int32_t extra = 0;
    // The variant is written back to raw bytes because solve_analyse measures raw data, not a
    // Level.
    L_level_to_raw(variant, &data, &data_length, &name, &extra);
    L_free_level(variant);
    // A write that produced no data counts as not measured.
    const bool measured = data != nullptr && solve_analyse(data, data_length, limits, out);
    L_free_raw_data(data, name);
    return measured;
}

} // namespace

const char *solve_object_name(std::uint8_t kind) {
    static constexpr const char *NAMES[SOLVE_OBJECT_KINDS] = {"box",    "barrel",  "beam", "plate",
                                                              "switch", "one-way", "gate"};
    // A kind at or beyond SOLVE_OBJECT_KINDS reads as "?"; the table follows the order of the kind
    // codes.
    return kind < SOLVE_OBJECT_KINDS ? NAMES[kind] : "?";
}

bool solve_analyse_inert(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                         SolveAnalysis *out) {
    // The inert list is cleared and marked unmeasured first, so every early false return leaves no
    // stale result behind.
    out->inert.clear();
    out->inert_measured = false;
    // Only a fully explored, winnable level has a fewest-move count and a solution to compare
    // against.
    if (!out->complete || !out->winnable) return false;
    Level *drawn = nullptr;
    if (!L_load_level_from_raw_data(0, raw, length, &drawn)) return false;
    const std::vector<Removal> removals =
        _inert_removals(drawn, _inert_box_goals(raw, length, out->solution));
    L_free_level(drawn);
    // The limits hold for all the removals together, not for each.
    const auto start = std::chrono::steady_clock::now();
    for (const Removal &removal : removals) {
        // A cancel or a timeout returns false with inert_measured still false, even though
        // out->inert may already hold some objects.
        if (limits.cancel != nullptr && limits.cancel->load()) return false;
        SolveLimits left = limits;
        // Each removal gets whatever max_seconds is left after the removals before it. For
        // example, 10 s with 7.5 s already spent leaves 2.5 s.
        left.max_seconds -=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (left.max_seconds <= 0.0) return false;
        SolveAnalysis without;
        if (!_inert_measure(raw, length, removal, left, &without) || !without.complete)
            continue; // what cannot be measured is not known to change nothing
        // An object is inert only if the level without it is still winnable in exactly the same
        // fewest moves and its dead share moves by at most 0.01. For example, 0.30 against 0.305
        // matches, but 0.30 against 0.32 does not.
        if (without.winnable && without.opt == out->opt &&
            std::fabs(without.dead_share() - out->dead_share()) <= INERT_DEAD_SHARE)
            out->inert.push_back(removal.object);
    }
    out->inert_measured = true;
    return true;
}
