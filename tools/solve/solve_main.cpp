// plumvault-solve: proves levels. For each level asked for it prints the
// fewest moves that win it as a move string for plumvault-sim, or says that
// none exists within the limits. With --analyse it measures each level over
// every resting state it can reach instead. FILE may also be one level text.
//
//   plumvault-solve FILE.lvp|LEVEL.txt [LEVEL] [--analyse] [--json]
//                   [--max-states N] [--max-seconds S] [--threads T]
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/level_text.h"
#include "data/levelpack.h"
#include "solve/solve.h"
#include "solve/solve_analyse.h"
#include "solve/solve_similar.h"

// The exit status when any level asked for is not won, fails to load or cannot be recorded; 0
// means all were won.
static constexpr int EXIT_UNSOLVED = 1;
// Returned through _solve_usage for bad options, unreadable files and malformed levels or packs.
static constexpr int EXIT_BAD_INPUT = 2;
static constexpr const char *USAGE =
    "usage: plumvault-solve FILE.lvp|LEVEL.txt [LEVEL] [--analyse] [--json] [--max-states N]\n"
    "                       [--max-seconds S] [--threads T]\n"
    "       plumvault-solve LEVEL.txt --record   (measures the level and records the figures in "
    "it)\n";

static int _solve_usage(const std::string &why) {
    std::fprintf(stderr, "plumvault-solve: %s\n%s", why.c_str(), USAGE);
    return EXIT_BAD_INPUT;
}

// The text must start with a digit, so signs, spaces, "inf" and "nan" are refused, and all of it
// must parse. For example "1e6" passes, while "12x" and "-3" fail; both bounds are inclusive.
static bool _solve_number(const std::string &text, double lo, double hi, double *out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char *end = nullptr;
    // strtod sets errno only on a range error, so a stale value left from earlier would otherwise
    // fail a good number.
    errno = 0;
    *out = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(*out) && *out >= lo && *out <= hi;
}

static std::string _solve_json_text(const char *text) {
    std::string out = "\"";
    for (const char *p = text; *p; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7e) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// With json, prints one object per line, and solution and moves are null when the level is
// unsolved. The temporary strings whose c_str is passed live until printf returns.
static void _solve_print(int index, const char *name, const SolveResult &r, bool json) {
    if (json) {
        std::printf("{\"level\": %d, \"name\": %s, \"solved\": %s, \"solution\": %s, "
                    "\"moves\": %s, \"states\": %llu, \"seconds\": %.3f, \"exhausted\": %s}\n",
                    index, _solve_json_text(name).c_str(), r.solved ? "true" : "false",
                    r.solved ? ("\"" + r.solution + "\"").c_str() : "null",
                    r.solved ? std::to_string(r.moves).c_str() : "null",
                    static_cast<unsigned long long>(r.states), r.seconds,
                    r.exhausted ? "true" : "false");
        return;
    }
    std::printf("level %d \"%s\": ", index, name);
    if (r.solved)
        std::printf("%u moves, %llu states, %.3f s\n  solution: %s\n", r.moves,
                    static_cast<unsigned long long>(r.states), r.seconds, r.solution.c_str());
    else if (r.exhausted)
        std::printf("no solution: all %llu resting states explored, %.3f s\n",
                    static_cast<unsigned long long>(r.states), r.seconds);
    else
        std::printf("no solution within the limits: %llu states, %.3f s\n",
                    static_cast<unsigned long long>(r.states), r.seconds);
}

// How alike a level is to the others of its pack; -1 when not measured (a
// single level).
struct Likeness {
    // Stays -1 when no other level of the pack had a readable grid.
    double similar = -1.0; // the highest grid similarity to another level
    int similar_to = -1;
    // Stays -1 when this level or every other one has no solution.
    long prefix = -1; // the longest run of first inputs its solution shares with another's
    int prefix_with = -1;
};

// Counts kept as double print with "%.0f", so 12.0 becomes "12"; figures that are not known print
// null.
static std::string _solve_json_number(bool known, double value, const char *format) {
    if (!known) return "null";
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The array is null when inert objects were not measured, and empty when they were measured and
// none were found.
static std::string _solve_inert_json(const SolveAnalysis &a) {
    if (!a.inert_measured) return "null";
    std::string out = "[";
    for (const SolveObject &o : a.inert) {
        // out starts as "[" alone, so a size above 1 means an element is already written and a
        // separator is needed.
        if (out.size() > 1) out += ", ";
        out += "{\"kind\": \"" + std::string(solve_object_name(o.kind)) +
               "\", \"row\": " + std::to_string(o.row) + ", \"col\": " + std::to_string(o.col) +
               "}";
    }
    return out + "]";
}

// Cells as [row, col] pairs.
static std::string _solve_cells_json(const std::vector<std::uint16_t> &cells) {
    std::string out = "[";
    for (std::uint16_t cell : cells) {
        if (out.size() > 1) out += ", ";
        // A cell index is row times LEVEL_COLS plus col; the index 2 * LEVEL_COLS + 5 prints as
        // [2, 5].
        out += "[" + std::to_string(cell / LEVEL_COLS) + ", " + std::to_string(cell % LEVEL_COLS) +
               "]";
    }
    return out + "]";
}

static std::string _solve_ints_json(const std::vector<int> &values) {
    std::string out = "[";
    for (int v : values)
        out += (out.size() > 1 ? ", " : "") + std::to_string(v);
    return out + "]";
}

// Figures a cut-short analysis has not measured are null, never 0.
static void _solve_print_analysis_json(int index, const char *name, const SolveAnalysis &a,
                                       const Likeness &like) {
    // Figures over all states need only a complete search; figures about the winning line also
    // need the level to be winnable. states and overlaps are printed even from a cut-short search.
    const bool m = a.complete;
    const bool won = m && a.winnable;
    std::string out = "{\"level\": " + std::to_string(index) +
                      ", \"name\": " + _solve_json_text(name) +
                      ", \"complete\": " + (m ? "true" : "false");
    out += ", \"winnable\": " + std::string(m ? (a.winnable ? "true" : "false") : "null");
    out += ", \"opt\": " + _solve_json_number(won, a.opt, "%.0f");
    out += ", \"states\": " + std::to_string(a.states);
    out += ", \"dead\": " + _solve_json_number(m, a.dead_share(), "%.4f");
    out += ", \"traps\": " + _solve_json_number(m, a.traps, "%.0f");
    out += ", \"first_trap\": " + _solve_json_number(m, a.first_trap, "%.0f");
    out += ", \"random_win\": " + _solve_json_number(m, a.random_win, "%.6f");
    out += ", \"overlaps\": " + std::to_string(a.overlaps);
    out += ", \"settles\": " + std::string(m ? (a.settles() ? "true" : "false") : "null");
    out += ", \"settling\": " + (m ? _solve_ints_json(a.settling) : std::string("null"));
    out += ", \"inert\": " + _solve_inert_json(a);
    out += ", \"walk_share\": " + _solve_json_number(won, a.walk_share(), "%.4f");
    out += ", \"walk_run\": " + _solve_json_number(won, a.walk_run, "%.0f");
    out += ", \"repeat_share\": " + _solve_json_number(won, a.repeat_share, "%.4f");
    out += ", \"decisions\": " + _solve_json_number(won, a.decisions, "%.0f");
    out += ", \"moves_per_decision\": " + _solve_json_number(won, a.moves_per_decision(), "%.4f");
    out += ", \"unused\": " + _solve_json_number(m, a.unused(), "%.4f");
    out += ", \"unused_at\": " + (m ? _solve_cells_json(a.unused_at) : std::string("null"));
    // A -1 in the likeness fields means it was not measured, and prints null.
    out += ", \"similar\": " + _solve_json_number(like.similar >= 0, like.similar, "%.4f");
    out += ", \"similar_to\": " + _solve_json_number(like.similar_to >= 0, like.similar_to, "%.0f");
    out += ", \"prefix\": " + _solve_json_number(like.prefix >= 0, like.prefix, "%.0f");
    out +=
        ", \"prefix_with\": " + _solve_json_number(like.prefix_with >= 0, like.prefix_with, "%.0f");
    out += ", \"solution\": " + (won ? "\"" + a.solution + "\"" : std::string("null"));
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", a.seconds);
    out += ", \"seconds\": " + std::string(seconds) + "}\n";
    std::fputs(out.c_str(), stdout);
}

// Text output stops at the first of these outcomes: the search was cut short, the level cannot be
// won, or the full figures follow.
static void _solve_print_analysis(int index, const char *name, const SolveAnalysis &a, bool json,
                                  const Likeness &like = {}) {
    if (json) {
        _solve_print_analysis_json(index, name, a, like);
        return;
    }
    std::printf("level %d \"%s\": ", index, name);
    if (!a.complete) {
        std::printf("too many states to measure: %llu explored, %.3f s\n",
                    static_cast<unsigned long long>(a.states), a.seconds);
        return;
    }
    if (!a.winnable) {
        std::printf("cannot be won: %llu states, %.3f s\n",
                    static_cast<unsigned long long>(a.states), a.seconds);
        return;
    }
    // dead_share and random_win are fractions, printed as percentages.
    std::printf("opt %u, states %llu, dead %.1f %%, traps %u, first_trap %d, random_win %.2f %%, "
                "%.3f s\n  solution: %s\n",
                a.opt, static_cast<unsigned long long>(a.states), 100.0 * a.dead_share(), a.traps,
                a.first_trap, 100.0 * a.random_win, a.seconds, a.solution.c_str());
    std::printf("  walk_share %.2f, walk_run %u, repeat_share %.2f, moves_per_decision %.1f "
                "(%u decisions), unused %.1f %%\n",
                a.walk_share(), a.walk_run, a.repeat_share, a.moves_per_decision(), a.decisions,
                100.0 * a.unused());
    if (a.settles()) {
        std::printf("  settles: solids");
        for (int i : a.settling)
            std::printf(" %d", i);
        std::printf(" move before the first move\n");
    }
    if (a.inert_measured) {
        std::printf("  inert:");
        for (const SolveObject &o : a.inert)
            std::printf(" %s %d %d;", solve_object_name(o.kind), o.row, o.col);
        std::printf(a.inert.empty() ? " none\n" : "\n");
    }
    if (like.similar >= 0)
        std::printf("  similar %.2f (level %d), prefix %ld (level %d)\n", like.similar,
                    like.similar_to, like.prefix, like.prefix_with);
    if (a.overlaps > 0)
        std::printf("  overlaps: %llu states hold two solids in one cell\n",
                    static_cast<unsigned long long>(a.overlaps));
}

// A level's name from its raw data (a length byte, then the name), or empty
// when the data is too short to hold it.
static std::string _solve_raw_name(const std::uint8_t *raw, std::size_t length) {
    // raw[0] counts itself plus the name, so raw[0] = 6 means a five-byte name in raw[1..5].
    // Checking raw[0] against length keeps the read inside the data, and a zero byte gives an
    // empty name.
    if (length == 0 || raw[0] == 0 || raw[0] > length) return "";
    return std::string(reinterpret_cast<const char *>(raw) + 1, raw[0] - 1);
}

// Solves or measures one level and prints it; false when it is not won.
static bool _solve_one(int index, const std::uint8_t *raw, std::size_t length,
                       const SolveLimits &limits, bool analyse, bool json) {
    // The name is read only once the level has loaded, so a short entry is
    // never read past.
    if (analyse) {
        SolveAnalysis a;
        if (!solve_analyse(raw, length, limits, &a)) {
            std::fprintf(stderr, "plumvault-solve: level %d does not load\n", index);
            return false;
        }
        // Inert objects are a separate pass over the loaded level; its result goes into a and is
        // printed with the rest.
        solve_analyse_inert(raw, length, limits, &a);
        _solve_print_analysis(index, _solve_raw_name(raw, length).c_str(), a, json);
        std::fflush(stdout);
        // A cut-short measurement counts as not won, even when the level may be winnable.
        return a.complete && a.winnable;
    }
    SolveResult r;
    if (!solve_level(raw, length, limits, &r)) {
        std::fprintf(stderr, "plumvault-solve: level %d does not load\n", index);
        return false;
    }
    _solve_print(index, _solve_raw_name(raw, length).c_str(), r, json);
    std::fflush(stdout);
    return r.solved;
}

// Measures every level of a pack, then how alike each is to the others, and
// prints them all; false when any is not won.
static bool _solve_analyse_pack(const Levelpack *pack, const SolveLimits &limits, bool json) {
    // grid_known is false when solve_level_grid fails; such levels are left out of the grid
    // comparisons on both sides.
    struct Measured {
        SolveAnalysis a;
        bool grid_known = false;
        std::uint8_t grid[LEVEL_ROWS][LEVEL_COLS];
    };
    std::vector<Measured> levels(pack->level_count);
    bool all_won = true;
    for (int i = 0; i < pack->level_count; i++) {
        const LevelpackEntry &e = pack->entries[i];
        Measured &m = levels[i];
        if (!solve_analyse(e.raw_data, e.raw_len, limits, &m.a)) {
            std::fprintf(stderr, "plumvault-solve: level %d does not load\n", i);
            all_won = false;
            continue;
        }
        solve_analyse_inert(e.raw_data, e.raw_len, limits, &m.a);
        m.grid_known = solve_level_grid(e.raw_data, e.raw_len, m.grid);
        all_won = all_won && m.a.complete && m.a.winnable;
    }
    // Every pair is compared in both directions. A tie keeps the lower index, because only a
    // strictly greater value replaces the current best.
    for (int i = 0; i < pack->level_count; i++) {
        Likeness like;
        for (int j = 0; j < pack->level_count; j++) {
            if (j == i) continue;
            if (levels[i].grid_known && levels[j].grid_known) {
                const double alike = solve_grid_similarity(levels[i].grid, levels[j].grid);
                if (alike > like.similar) {
                    like.similar = alike;
                    like.similar_to = j;
                }
            }
            if (levels[i].a.winnable && levels[j].a.winnable) {
                const long shared = static_cast<long>(
                    solve_common_prefix(levels[i].a.solution, levels[j].a.solution));
                if (shared > like.prefix) {
                    like.prefix = shared;
                    like.prefix_with = j;
                }
            }
        }
        const LevelpackEntry &e = pack->entries[i];
        _solve_print_analysis(i, _solve_raw_name(e.raw_data, e.raw_len).c_str(), levels[i].a, json,
                              like);
    }
    std::fflush(stdout);
    return all_won;
}

// Writes a new copy beside the file and renames it over the old one, so that
// a reader, or a failure half way, never sees half a level text.
static bool _solve_replace_file(const std::string &path, const std::string &text) {
    // mkstemp replaces the six X characters in temp's buffer, so temp then names the created file;
    // it sits in the same directory so the rename stays on one filesystem.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    // write may write only part of the buffer, so the loop goes on from where it stopped; a result
    // of 0 or -1 ends it as a failure.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    struct stat old {};
    // mkstemp creates the file for its owner only, so the old file's permission bits are copied
    // over before it takes its place.
    if (ok && stat(path.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    // The calls come before ok in each test, so fsync and close still run after a failed write and
    // the descriptor is always closed. Syncing before the rename makes the new name point only at
    // written data.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!ok) std::remove(temp.c_str());
    return ok;
}

// Rewrites a level text's recorded solution and measures in place, right after
// its extra_value line (or its name), keeping every other line as it was.
static bool _solve_record(const std::string &path, const std::string &text,
                          const SolveAnalysis &a) {
    // Rounds the dead share in tenths of a percent: 0.1234 gives lround(123.4) = 123, written as
    // "12.3%".
    const long dead_tenths = std::lround(1000.0 * a.dead_share());
    char measures[256];
    std::snprintf(
        measures, sizeof measures, "optimal: %u\nstates: %llu\ndead: %ld.%ld%%\ntraps: %u\n", a.opt,
        static_cast<unsigned long long>(a.states), dead_tenths / 10, dead_tenths % 10, a.traps);
    // The level format has keys for the figures the game shows; how the level
    // plays is kept beside them as a comment the loader passes over.
    const std::string recorded =
        "solution: " + a.solution + "\n" + measures + solve_analysis_measures_line(a) + "\n";
    std::string out;
    bool placed = false;
    std::size_t name_end = std::string::npos;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(pos, end - pos);
        pos = end;
        // A line starting with any of these keys is dropped, so recording again replaces the old
        // figures instead of adding a second copy.
        static const char *const keys[] = {
            "solution:", "optimal:", "states:", "dead:", "traps:", SOLVE_MEASURES_LINE};
        bool old = false;
        for (const char *k : keys)
            old = old || line.rfind(k, 0) == 0;
        if (old) continue;
        out += line;
        // pos is below the size, so line has at least one character; a last line without a newline
        // gets one.
        if (line.back() != '\n') out += '\n';
        // Marks the end of the last name line in out; it is used only when no extra_value line is
        // found.
        if (line.rfind("name:", 0) == 0) name_end = out.size();
        // The figures go after the first extra_value line only.
        if (line.rfind("extra_value:", 0) == 0 && !placed) {
            out += recorded;
            placed = true;
        }
    }
    if (!placed) {
        // If the text has neither an extra_value line nor a name line, nothing is written and the
        // call fails.
        if (name_end == std::string::npos) return false;
        out.insert(name_end, recorded);
    }
    return _solve_replace_file(path, out);
}

static bool _solve_ends_with(const std::string &s, const char *end) {
    const std::string e = end;
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

int main(int argc, char **argv) {
    bool json = false;
    bool analyse = false;
    bool record = false;
    SolveLimits limits;
    std::vector<std::string> args;
    // Options may come before or after the file and level; everything not starting with "--" is
    // positional.
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--analyse" || a == "--analyze") {
            analyse = true;
        } else if (a == "--record") {
            record = true;
        } else if (a == "--max-states" || a == "--max-seconds" || a == "--threads") {
            double v = 0;
            if (i + 1 >= argc) return _solve_usage(a + " needs a value");
            // Upper bounds: 4e9 states, 64 threads and 1e6 seconds. The lower bound is 0 for
            // seconds and 1 for the others, so "--threads 0" is refused but "--max-seconds 0" is
            // accepted.
            const double hi = a == "--max-states" ? 4e9 : a == "--threads" ? 64 : 1e6;
            if (!_solve_number(argv[++i], a == "--max-seconds" ? 0 : 1, hi, &v))
                return _solve_usage(a + ": \"" + argv[i] + "\" is not a number in range");
            // The casts truncate, so "--threads 2.5" runs two threads.
            if (a == "--max-states") limits.max_states = static_cast<std::uint64_t>(v);
            if (a == "--max-seconds") limits.max_seconds = v;
            if (a == "--threads") limits.threads = static_cast<int>(v);
        } else if (a.rfind("--", 0) == 0) {
            return _solve_usage("unknown option " + a);
        } else {
            args.push_back(a);
        }
    }
    // Expects the file, optionally followed by one level index.
    if (args.empty() || args.size() > 2) return _solve_usage("expected a levelpack file");

    std::ifstream in(args[0], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A file that does not open sets failbit without eofbit and is reported. Reading to the end
    // sets eofbit and passes this check.
    if (!in.good() && !in.eof()) return _solve_usage("cannot read \"" + args[0] + "\"");
    // A name ending in ".txt" is read as one level text; anything else must be a levelpack.
    if (_solve_ends_with(args[0], ".txt")) {
        if (args.size() == 2) return _solve_usage("a level text holds one level: no LEVEL");
        LevelText text;
        std::string error;
        if (!L_text_parse(std::string(bytes.begin(), bytes.end()), &text, &error))
            return _solve_usage("\"" + args[0] + "\": " + error);
        if (!record)
            return _solve_one(0, text.raw.data(), text.raw.size(), limits, analyse, json)
                       ? 0
                       : EXIT_UNSOLVED;
        SolveAnalysis a;
        if (!solve_analyse(text.raw.data(), text.raw.size(), limits, &a)) return EXIT_UNSOLVED;
        const std::string name(reinterpret_cast<const char *>(text.raw.data()) + 1,
                               text.raw[0] > 0 ? text.raw[0] - 1 : 0);
        _solve_print_analysis(0, name.c_str(), a, json);
        // Only a complete, winnable measurement is written back; the figures are still printed for
        // a level that fails.
        if (!a.complete || !a.winnable) return EXIT_UNSOLVED;
        if (!_solve_record(args[0], std::string(bytes.begin(), bytes.end()), a)) {
            std::fprintf(stderr, "plumvault-solve: cannot write \"%s\"\n", args[0].c_str());
            return EXIT_UNSOLVED;
        }
        return 0;
    }
    if (record) return _solve_usage("--record rewrites a level text: give LEVEL.txt");
    LP_trace = false;
    Levelpack *pack = nullptr;
    // When the path has no '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole
    // path is taken as the base name.
    const std::string base = args[0].substr(args[0].find_last_of('/') + 1);
    // An empty file is refused before the loader sees it.
    if (bytes.empty() || !_LP_load_levelpack(base.c_str(), bytes.data(), bytes.size(), &pack))
        return _solve_usage("\"" + args[0] + "\" is not a well-formed levelpack");

    int first = 0, last = pack->level_count - 1;
    if (args.size() == 2) {
        double v = 0;
        // The level must be a whole number from 0 to level_count - 1: "3.5" fails the floor test,
        // while "1e1" is read as level 10.
        if (!_solve_number(args[1], 0, pack->level_count - 1.0, &v) || v != std::floor(v)) {
            const std::string why = "level \"" + args[1] + "\" is not an index below " +
                                    std::to_string(pack->level_count);
            // The pack is freed on this early return as on every other path after it loads.
            LP_free_levelpack(&pack);
            return _solve_usage(why);
        }
        first = last = static_cast<int>(v);
    }
    // Pack-wide analysis, with likeness, runs only when more than one level is asked for. A single
    // index, or a one-level pack, goes through _solve_one and prints likeness as null.
    if (analyse && first != last) {
        const bool won = _solve_analyse_pack(pack, limits, json);
        LP_free_levelpack(&pack);
        return won ? 0 : EXIT_UNSOLVED;
    }
    int status = 0;
    // A failed level does not stop the loop; the status stays EXIT_UNSOLVED once any level fails.
    for (int i = first; i <= last; i++) {
        const LevelpackEntry &e = pack->entries[i];
        if (!_solve_one(i, e.raw_data, e.raw_len, limits, analyse, json)) status = EXIT_UNSOLVED;
    }
    LP_free_levelpack(&pack);
    return status;
}
