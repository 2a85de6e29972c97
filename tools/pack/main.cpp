// plumvault-pack: checks, describes, unpacks and builds levelpack files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "pack_tool.h"
#include "platform/crc.h"
#include "solve/solve.h"

// The text after every usage error, and on its own for help. check takes --no-solve only after the
// file, as main matches it only in second place, while info finds --json on either side of the
// file.
static const char *const USAGE =
    "usage: plumvault-pack check FILE.lvp [--no-solve]\n"
    "       plumvault-pack info FILE.lvp [--json]\n"
    "       plumvault-pack export FILE.lvp DIR\n"
    "       plumvault-pack build DIR OUT.lvp [--name NAME] [--author AUTHOR]\n"
    "       plumvault-pack crc FILE\n";

// Prints the reason, then the whole usage, on standard error, and returns PACK_USAGE (2), which
// the commands pass on unchanged as the exit code.
static int usage(const char *why) {
    fprintf(stderr, "plumvault-pack: %s\n%s", why, USAGE);
    return PACK_USAGE;
}

// Errors in the input itself exit with PACK_BAD (1); pack_dir.cpp keeps its own copy with the same
// prefix.
static int fail(const std::string &message) {
    fprintf(stderr, "plumvault-pack: %s\n", message.c_str());
    return PACK_BAD;
}

// A level the solver cannot finish, or one won before the first step (its par
// would be stored as 0, which reads as never won, and the level after it would
// stay locked), is worth a warning; the pack itself is still well formed.
static void check_solutions(const std::string &path, const Levelpack *pack) {
    // Each level gets one solver run under the default SolveLimits. Only warnings come out of this
    // loop, so cmd_check exits PACK_OK whatever the solver finds.
    for (int i = 0; i < pack->level_count; i++) {
        const LevelpackEntry &e = pack->entries[i];
        SolveResult r;
        // r is read only when solve_level returns true; a false return prints nothing for that
        // level.
        if (!solve_level(e.raw_data, e.raw_len, SolveLimits{}, &r)) continue; // loaded above
        const std::string where = path + ": level " + std::to_string(i) + " \"" + e.name + "\"";
        // The order of cases matters: a win with 0 moves comes first; a loss with every state
        // explored is proof the level cannot be won; any other loss only means the limits ran out.
        // A win with at least one move prints nothing.
        if (r.solved && r.moves == 0)
            fprintf(stderr,
                    "plumvault-pack: warning: %s: won without a single move; its par would be "
                    "stored as 0 (never won) and the next level would stay locked\n",
                    where.c_str());
        else if (!r.solved && r.exhausted)
            fprintf(stderr,
                    "plumvault-pack: warning: %s: cannot be won (all %llu resting states "
                    "explored)\n",
                    where.c_str(), static_cast<unsigned long long>(r.states));
        else if (!r.solved)
            fprintf(stderr,
                    "plumvault-pack: warning: %s: the solver finds no solution within its "
                    "limits (%llu states, %.0f s)\n",
                    where.c_str(), static_cast<unsigned long long>(r.states), r.seconds);
    }
}

// --no-solve leaves out the solver's warnings: the soak checks a pack after
// every game, and a level edited at random can keep the solver busy for minutes.
static int cmd_check(const std::string &path, bool solve) {
    Levelpack *pack = nullptr;
    std::string error;
    if (!pack_load_checked(path, &pack, error)) return fail(error);
    // The ok line is flushed before the solver starts, so it shows at once even when solving takes
    // minutes and warnings follow on standard error.
    printf("%s: ok, %d levels\n", path.c_str(), pack->level_count);
    fflush(stdout);
    if (solve) check_solutions(path, pack);
    LP_free_levelpack(&pack);
    return PACK_OK;
}

// Per-level figures for info; solids is the total, so boxes and barrels are counted inside it, not
// beside it.
struct LevelCounts {
    int solids, boxes, barrels, goals, switches, beams, plates;
};

// Only boxes and barrels need a pass over the solids by type; the other counts are copied from the
// level as loaded.
static LevelCounts count_level(const Level *lv) {
    LevelCounts c{lv->solids_count,
                  0,
                  0,
                  lv->goals_count,
                  lv->gravity_switches_count,
                  lv->gravity_beams_count,
                  lv->switch_plates_count};
    for (int i = 0; i < lv->solids_count; i++) {
        c.boxes += lv->solids[i].type == SOLID_BOX;
        c.barrels += lv->solids[i].type == SOLID_BARREL;
    }
    return c;
}

// JSON strings: bytes outside printable ASCII are written as \u00XX.
static std::string json_string(const char *text) {
    std::string out = "\"";
    for (const char *p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7e) {
            char esc[8];
            snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

static int cmd_info(const std::string &path, bool json) {
    Levelpack *pack = nullptr;
    std::string error;
    if (!pack_load_checked(path, &pack, error)) return fail(error);
    // The checksum is printed in decimal in JSON and as eight hex digits in the text form.
    if (json)
        printf("{\"name\": %s, \"author\": %s, \"level_count\": %d, \"checksum\": %u, "
               "\"levels\": [",
               json_string(pack->name).c_str(), json_string(pack->author).c_str(),
               pack->level_count, pack->checksum);
    else
        printf("name: %s\nauthor: %s\nlevels: %d\nchecksum: %08X\n", pack->name, pack->author,
               pack->level_count, pack->checksum);
    for (int i = 0; i < pack->level_count; i++) {
        const LevelpackEntry &e = pack->entries[i];
        Level *lv = nullptr;
        L_load_level_from_raw_data(uint8_t(i), e.raw_data, e.raw_len, &lv); // checked above
        LevelCounts c = count_level(lv);
        // A separator goes before every element but the first, so the array stays well formed for
        // a pack of zero levels ("levels": []).
        if (json)
            printf("%s{\"index\": %d, \"name\": %s, \"raw_len\": %u, \"extra_value\": %d, "
                   "\"solids\": %d, \"boxes\": %d, \"barrels\": %d, \"goals\": %d, "
                   "\"switches\": %d, \"beams\": %d, \"plates\": %d}",
                   i ? ", " : "", i, json_string(lv->name).c_str(), e.raw_len, lv->extra_value,
                   c.solids, c.boxes, c.barrels, c.goals, c.switches, c.beams, c.plates);
        else
            printf("level %d: %s\n  raw_len %u, extra_value %d, solids %d, boxes %d, "
                   "barrels %d, goals %d, switches %d, beams %d, plates %d\n",
                   i, lv->name, e.raw_len, lv->extra_value, c.solids, c.boxes, c.barrels, c.goals,
                   c.switches, c.beams, c.plates);
        // The level loaded for this entry is released and freed before the next, so only one is
        // held at a time.
        L_unload_level(lv);
        free(lv);
    }
    if (json) printf("]}\n");
    LP_free_levelpack(&pack);
    return PACK_OK;
}

static int cmd_crc(const std::string &path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!pack_read_file(path, bytes, error)) return fail(error);
    // The file is read as plain bytes and is never parsed as a pack, so this works on any regular
    // file. It prints eight lowercase hex digits, the same form build prints for its checksum.
    printf("%08x\n", CRC32(bytes.data(), bytes.size()));
    return PACK_OK;
}

static int cmd_build(const std::vector<std::string> &args) {
    std::vector<std::string> paths;
    std::string name, author;
    bool has_name = false, has_author = false;
    // --name and --author may stand anywhere among the paths, each once, and each takes the next
    // argument whatever it is. A has flag is kept apart from the string, so an empty value still
    // overrides pack.txt.
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        if (a == "--name" || a == "--author") {
            if (i + 1 >= args.size()) return usage((a + " needs a value").c_str());
            bool &has = a == "--name" ? has_name : has_author;
            if (has) return usage((a + " given twice").c_str());
            has = true;
            (a == "--name" ? name : author) = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            return usage(("unknown option " + a).c_str());
        } else {
            paths.push_back(a);
        }
    }
    if (paths.size() != 2) return usage("build needs DIR and OUT.lvp");
    // A null pointer tells pack_build to keep the value from pack.txt or its default.
    return pack_build(paths[0], paths[1], has_name ? &name : nullptr,
                      has_author ? &author : nullptr);
}

int main(int argc, char **argv) {
    LP_trace = false;
    // Every command must match its exact argument count; anything else falls through to the "wrong
    // use" message at the end.
    if (argc < 2) return usage("no command");
    std::string cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "check" && args.size() == 1) return cmd_check(args[0], true);
    if (cmd == "check" && args.size() == 2 && args[1] == "--no-solve")
        return cmd_check(args[0], false);
    if (cmd == "info" && args.size() == 1) return cmd_info(args[0], false);
    if (cmd == "info" && args.size() == 2 && (args[0] == "--json" || args[1] == "--json"))
        return cmd_info(args[0] == "--json" ? args[1] : args[0], true);
    if (cmd == "export" && args.size() == 2) return pack_export(args[0], args[1]);
    if (cmd == "build") return cmd_build(args);
    if (cmd == "crc" && args.size() == 1) return cmd_crc(args[0]);
    if (cmd == "-h" || cmd == "--help" || cmd == "help") {
        printf("%s", USAGE);
        return PACK_OK;
    }
    return usage(("wrong use of '" + cmd + "'").c_str());
}
