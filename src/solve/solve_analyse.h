// How hard a level is, measured over every resting state it can reach: the
// fewest moves that win, how many states there are, how many of them can no
// longer be won, where the optimal route passes a move that loses, and how
// likely a player pressing keys at random is to win.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "solve/solve.h"

// The kinds of things placed in a level that the analyser takes out in turn.
enum : std::uint8_t {
    SOLVE_OBJECT_BOX = 0, // with the goal it is won on
    SOLVE_OBJECT_BARREL = 1,
    SOLVE_OBJECT_BEAM = 2,
    SOLVE_OBJECT_PLATE = 3,
    SOLVE_OBJECT_SWITCH = 4,
    SOLVE_OBJECT_ONE_WAY = 5,
    SOLVE_OBJECT_GATE = 6,
    SOLVE_OBJECT_KINDS = 7,
};
// "box", "barrel", "beam", "plate", "switch", "one-way", "gate"; "?" for others.
const char *solve_object_name(std::uint8_t kind);

// One thing placed in a level, by kind and cell.
struct SolveObject {
    std::uint8_t kind;
    std::uint8_t row, col;
    bool operator==(const SolveObject &) const = default;
};

struct SolveAnalysis {
    bool complete = false; // every reachable state explored within the limits
    bool winnable = false;
    std::uint32_t opt = 0;        // fewest moves that win, as the game counts them
    std::uint64_t states = 0;     // reachable resting states, the start among them
    std::uint64_t dead = 0;       // of them, those from which no win can be reached
    std::uint32_t traps = 0;      // states on the optimal route with a move into a dead state
    std::int32_t first_trap = -1; // moves along the route before the first of them; -1: none
    double random_win = 0.0;      // chance that uniformly random legal moves win
    std::uint64_t overlaps = 0;   // states with two solids in one cell (the rules forbid them)
    std::string solution;         // the optimal route, over L, R and A
    double seconds = 0.0;

    // How the level plays, beside how hard it is (measured when complete).
    std::vector<int> settling;             // solids that move before the first move
    std::uint32_t walks = 0;               // moves on the route that move only the player
    std::uint32_t walk_run = 0;            // the longest run of them, no action between
    double repeat_share = 0.0;             // route inputs in repeated blocks with a flip
    std::uint32_t decisions = 0;           // route moves that cannot be taken back, beside a trap
    std::uint32_t open_cells = 0;          // cells a solid could stand in: background and gates
    std::uint32_t unused_cells = 0;        // of them, those no resting state puts a solid in
    std::vector<std::uint16_t> unused_at;  // and where they are: row * LEVEL_COLS + col
    std::vector<SolveObject> inert;        // objects whose removal changes nothing
    std::vector<std::uint16_t> route;      // the player's cell in each state of the optimal route
    std::vector<std::uint8_t> route_traps; // of them, those with a move that loses
    bool inert_measured = false;           // solve_analyse_inert has run

    double dead_share() const { return states == 0 ? 0.0 : double(dead) / double(states); }
    bool settles() const { return !settling.empty(); }
    double walk_share() const { return opt == 0 ? 0.0 : double(walks) / double(opt); }
    // With no decision on the route, the whole route is one stretch.
    double moves_per_decision() const { return decisions == 0 ? opt : double(opt) / decisions; }
    double unused() const { return open_cells == 0 ? 0.0 : double(unused_cells) / open_cells; }
};

// False when the level does not load or cannot be played. A level that never
// comes to rest at its start has one state and no moves.
bool solve_analyse(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                   SolveAnalysis *out);

// Every object of a measured, winnable level whose removal (a one-way tile or
// a gate becomes open background) leaves it winnable in the same fewest moves
// with the same dead share, to within one percentage point: each removal is
// analysed anew, so this costs an analysis per object. Fills out->inert.
bool solve_analyse_inert(const std::uint8_t *raw, std::size_t length, const SolveLimits &limits,
                         SolveAnalysis *out);

// A level text keeps how its level plays in one comment line beside the
// figures its format has keys for: this line, starting SOLVE_MEASURES_LINE.
constexpr const char *SOLVE_MEASURES_LINE = "; measures:";
std::string solve_analysis_measures_line(const SolveAnalysis &a);
