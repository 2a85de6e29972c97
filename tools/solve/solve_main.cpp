// plumvault-solve: proves levels. For each level asked for it prints the
// fewest moves that win it as a move string for plumvault-sim, or says that
// none exists within the limits.
//
//   plumvault-solve FILE.lvp [LEVEL] [--json] [--max-states N] [--max-seconds S]
//                            [--threads T]
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/levelpack.h"
#include "solve/solve.h"

static constexpr int EXIT_UNSOLVED = 1;
static constexpr int EXIT_BAD_INPUT = 2;
static constexpr const char *USAGE =
    "usage: plumvault-solve FILE.lvp [LEVEL] [--json] [--max-states N] [--max-seconds S] "
    "[--threads T]\n";

static int _solve_usage(const std::string &why) {
    std::fprintf(stderr, "plumvault-solve: %s\n%s", why.c_str(), USAGE);
    return EXIT_BAD_INPUT;
}

static bool _solve_number(const std::string &text, double lo, double hi, double *out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char *end = nullptr;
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

int main(int argc, char **argv) {
    bool json = false;
    SolveLimits limits;
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--max-states" || a == "--max-seconds" || a == "--threads") {
            double v = 0;
            if (i + 1 >= argc) return _solve_usage(a + " needs a value");
            const double hi = a == "--max-states" ? 4e9 : a == "--threads" ? 64 : 1e6;
            if (!_solve_number(argv[++i], a == "--max-seconds" ? 0 : 1, hi, &v))
                return _solve_usage(a + ": \"" + argv[i] + "\" is not a number in range");
            if (a == "--max-states") limits.max_states = static_cast<std::uint64_t>(v);
            if (a == "--max-seconds") limits.max_seconds = v;
            if (a == "--threads") limits.threads = static_cast<int>(v);
        } else if (a.rfind("--", 0) == 0) {
            return _solve_usage("unknown option " + a);
        } else {
            args.push_back(a);
        }
    }
    if (args.empty() || args.size() > 2) return _solve_usage("expected a levelpack file");

    std::ifstream in(args[0], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return _solve_usage("cannot read \"" + args[0] + "\"");
    LP_trace = false;
    Levelpack *pack = nullptr;
    const std::string base = args[0].substr(args[0].find_last_of('/') + 1);
    if (bytes.empty() || !_LP_load_levelpack(base.c_str(), bytes.data(), bytes.size(), &pack))
        return _solve_usage("\"" + args[0] + "\" is not a well-formed levelpack");

    int first = 0, last = pack->level_count - 1;
    if (args.size() == 2) {
        double v = 0;
        if (!_solve_number(args[1], 0, pack->level_count - 1.0, &v) || v != std::floor(v)) {
            const std::string why = "level \"" + args[1] + "\" is not an index below " +
                                    std::to_string(pack->level_count);
            LP_free_levelpack(&pack);
            return _solve_usage(why);
        }
        first = last = static_cast<int>(v);
    }
    int status = 0;
    for (int i = first; i <= last; i++) {
        const LevelpackEntry &e = pack->entries[i];
        SolveResult r;
        if (!solve_level(e.raw_data, e.raw_len, limits, &r)) {
            std::fprintf(stderr, "plumvault-solve: level %d does not load\n", i);
            status = EXIT_UNSOLVED;
            continue;
        }
        // The pack's entries carry no names until a level is loaded; the raw
        // data holds it right after its length byte.
        const std::string name(reinterpret_cast<const char *>(e.raw_data) + 1,
                               e.raw_data[0] > 0 ? e.raw_data[0] - 1 : 0);
        _solve_print(i, name.c_str(), r, json);
        std::fflush(stdout);
        if (!r.solved) status = EXIT_UNSOLVED;
    }
    LP_free_levelpack(&pack);
    return status;
}
