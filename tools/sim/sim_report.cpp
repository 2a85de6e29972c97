/*
 * Turns a SimResult and the level's live state (l and L_play) into either one JSON object on one
 * line or plain lines for a terminal. Both functions read the level as it stands when they are
 * called, so they belong after sim_play and before another level is started. _sim_list builds
 * every JSON array by joining the rendered items with ", " inside brackets.
 */
#include "sim_report.h"

#include "data/level.h"
#include "play/level_play.h"
#include "play/solid.h"

static const char *_sim_bool(bool value) { return value ? "true" : "false"; }

// Renders each element with item and joins them inside brackets; an empty container gives "[]",
// and {3, 5} gives "[3, 5]".
template <typename T, typename F> static std::string _sim_list(const T &items, F item) {
    std::string out = "[";
    bool first = true;
    for (const auto &x : items) {
        // The first flag keeps the separator off the front, so no item is preceded by a comma
        // unless another came before it.
        if (!first) out += ", ";
        out += item(x);
        first = false;
    }
    return out + "]";
}

static std::string _sim_ints(const std::vector<int> &values) {
    return _sim_list(values, [](int v) { return std::to_string(v); });
}

// Collects the row indices whose lit flag is set, in ascending order; a beam lit at rows 2 and 5
// gives {2, 5}.
static std::vector<int> _sim_lit_rows(const GravityBeam &beam) {
    std::vector<int> rows;
    for (int r = 0; r < LEVEL_ROWS; r++)
        if (beam.lit[r]) rows.push_back(r);
    return rows;
}

std::string sim_report_json(const SimResult &r) {
    std::string out = "{";
    out += "\"won\": " + std::string(_sim_bool(r.won));
    out += ", \"restless\": " + std::string(_sim_bool(r.restless));
    out += ", \"moves\": " + std::to_string(r.moves);
    out += ", \"frames\": " + std::to_string(r.frames);
    // Each index counts only the non-space move characters, because sim_play skips spaces before
    // counting.
    out += ", \"blocked\": " + _sim_ints(r.blocked);
    out += ", \"overlap_frames\": " + std::to_string(r.overlap_frames);
    // Written as it stands, so a run with no overlap reports -1.
    out += ", \"first_overlap\": " + std::to_string(r.first_overlap);
    // The raw direction number; the text report reads any value above zero as down.
    out += ", \"gravity\": " + std::to_string(L_play.gravity_dir);
    out += ", \"keycard_in_inventory\": " + std::string(_sim_bool(L_play.keycard_in_inventory));
    out += ", \"keycard_activated\": " + std::string(_sim_bool(L_play.keycard_activated));
    out += ", \"exit_open\": " + std::string(_sim_bool(L_play.goal_activated));

    // Pointers to the first solids_count entries give _sim_list a container to walk without
    // copying the solids.
    std::vector<const Solid *> solids;
    for (int i = 0; i < l->solids_count; i++)
        solids.push_back(&l->solids[i]);
    out += ", \"solids\": " + _sim_list(solids, [](const Solid *s) {
               return "{\"type\": " + std::to_string(s->type) +
                      ", \"row\": " + std::to_string(L_position_row(s->position)) +
                      ", \"col\": " + std::to_string(L_position_col(s->position)) + "}";
           });

    // Each grid row is copied into an int vector so that _sim_ints can render it, giving an array
    // of arrays with one inner array per row.
    std::vector<std::vector<int>> grid;
    for (const auto &row : l->grid)
        grid.emplace_back(std::begin(row), std::end(row));
    out += ", \"grid\": " + _sim_list(grid, _sim_ints);

    // One array per gravity beam, in beam order, holding that beam's lit rows.
    std::vector<std::vector<int>> lit;
    for (int b = 0; b < l->gravity_beams_count; b++)
        lit.push_back(_sim_lit_rows(l->gravity_beams[b]));
    out += ", \"lit\": " + _sim_list(lit, _sim_ints);
    // The closing newline makes each report exactly one line.
    return out + "}\n";
}

std::string sim_report_text(const SimResult &r) {
    std::string out;
    out += "won: " + std::string(r.won ? "yes" : "no") + "\n";
    // The restless line appears only when the run was cut off.
    if (r.restless) out += "restless: play never came to rest; the run was cut off\n";
    out += "moves: " + std::to_string(r.moves) + "\n";
    out += "frames: " + std::to_string(r.frames) + "\n";
    // Left out entirely when every move booked a step.
    if (!r.blocked.empty()) out += "blocked moves: " + _sim_ints(r.blocked) + "\n";
    // Two solids in one cell break the rules; a run that shows it is a fault to report.
    if (r.overlap_frames > 0)
        out += "overlap: two solids shared a cell after " + std::to_string(r.overlap_frames) +
               " frames, first after frame " + std::to_string(r.first_overlap) + "\n";
    else
        out += "overlap: none\n";
    // Only a positive direction reads as down; zero and negative values both print up.
    out += "gravity: " + std::string(L_play.gravity_dir > 0 ? "down" : "up") + "\n";
    // Activated takes precedence over carried, so a keycard that is both reports activated.
    out += "keycard: " +
           std::string(L_play.keycard_activated      ? "activated"
                       : L_play.keycard_in_inventory ? "carried"
                                                     : "not taken") +
           "\n";
    out += "exit: " + std::string(L_play.goal_activated ? "open" : "closed") + "\n";
    for (int i = 0; i < l->solids_count; i++) {
        // Indexed by the solid's type; type 0 and any type above 3 print "?".
        static const char *const names[] = {"?", "player", "box", "barrel"};
        const Solid &s = l->solids[i];
        out += std::string(s.type <= 3 ? names[s.type] : "?") + " at row " +
               std::to_string(L_position_row(s.position)) + ", col " +
               std::to_string(L_position_col(s.position)) + "\n";
    }
    return out;
}
