// The text form of a level. The writer goes through the loaded record, so it
// shows what the game sees; the parser builds raw level data field by field
// and hands it to the real loader as a last check.
#include "data/level_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/level.h"

namespace {

// One grid character and the cell code it stands for. Lookups scan the table in order and take the
// first match, so this one table defines both directions; codes absent from it are drawn '?'.
struct CellChar {
    uint8_t code;
    char ch;
};

// The characters here are all distinct and '?' is not among them, which leaves '?' free as the
// placeholder for every code without a character.
constexpr CellChar _L_TEXT_CELLS[] = {
    {CELL_BACK_1, '.'},
    {CELL_BACK_2, ','},
    {CELL_BACK_PLATE_EMPTY, 'p'},
    {CELL_BACK_PLATE_EMPTY_OP, 'q'},
    {CELL_BACK_KEYCARD_EMPTY, 'k'},
    {CELL_BACK_KEYCARD_EMPTY_OP, 'l'},
    {CELL_FLOOR_1, '#'},
    {CELL_FLOOR_2, '%'},
    {CELL_FLOOR_PLATE_FULL, 'P'},
    {CELL_FLOOR_PLATE_FULL_OP, 'Q'},
    {CELL_FLOOR_KEYCARD_FULL, 'K'},
    {CELL_FLOOR_KEYCARD_FULL_OP, 'L'},
    {CELL_FLOOR_UP, '^'},
    {CELL_FLOOR_DOWN, 'v'},
};

// A move count never goes above what the game counts.
constexpr long long L_TEXT_OPTIMAL_MAX = 9999;
// State counts can exceed the int range, so this bound and TextLevel::states are long long; the
// parser's 12-character limit on a number still leaves room for these ten digits.
constexpr long long L_TEXT_STATES_MAX = 4000000000LL;
constexpr long long L_TEXT_TRAPS_MAX = 9999;

// Codes with no character of their own are drawn '?' and given by a cell line.
constexpr char _L_TEXT_OTHER = '?';

// Reverse lookup for the grid parser. It returns -1 for any character not in the table, '?'
// included, so the caller must tell the placeholder apart from an unknown character itself.
int _L_text_code_of(char ch) {
    for (const CellChar &c : _L_TEXT_CELLS)
        if (c.ch == ch) return c.code;
    return -1;
}

} // namespace

// Linear scan by code. The '?' result for unlisted codes is what the writer and _cell test to
// decide whether a cell needs its own cell line.
char L_text_cell_char(uint8_t code) {
    for (const CellChar &c : _L_TEXT_CELLS)
        if (c.code == code) return c.ch;
    return _L_TEXT_OTHER;
}

// ---------------------------------------------------------------- writing

static void _L_text_printf(std::string &out, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
// Appends formatted text through a fixed 128-byte buffer, so one call's output is cut at 127
// characters; only short lines go through here, and the solution string is appended directly
// instead.
static void _L_text_printf(std::string &out, const char *fmt, ...) {
    char line[128];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    out += line;
}

// Escapes byte by byte: a quote or backslash gets a backslash, and bytes outside 0x20..0x7e become
// \xHH, so a tab becomes \x09 and byte 0xE9 becomes \xe9. The loop stops at the first zero byte,
// so the output never holds \x00, which L_text_unquote refuses.
void L_text_quote(std::string &out, const char *text) {
    out += '"';
    for (const char *p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c > 0x7e) {
            _L_text_printf(out, "\\x%02x", c);
        } else {
            out += char(c);
        }
    }
    out += '"';
}

// Writes 1 as floor and -1 as ceiling, the values _dir gives for those words (0x01 and 0xFF). Any
// other direction is printed as its unsigned byte, so -2 is written as 254, which _dir reads back
// to the same byte.
static void _L_text_dir(std::string &out, int8_t dir) {
    if (dir == 1)
        out += "floor";
    else if (dir == -1)
        out += "ceiling";
    else
        _L_text_printf(out, "%d", uint8_t(dir));
}

// One line per item: keyword, row, column and direction; the parser reads these keywords with
// third_kind 1.
template <typename T>
static void _L_text_dir_things(std::string &out, const char *what, const T *things, int count) {
    for (int i = 0; i < count; i++) {
        _L_text_printf(out, "%s %d %d ", what, L_position_row(things[i].position),
                       L_position_col(things[i].position));
        _L_text_dir(out, things[i].dir);
        out += '\n';
    }
}

// The unplaced position is written as none rather than as its numbers; the parser keeps unplaced
// as the default both for none and for a missing line.
static void _L_text_fixed(std::string &out, const char *what, Vector2 p) {
    int row = L_position_row(p), col = L_position_col(p);
    if (row == LEVEL_UNPLACED_ROW && col == LEVEL_UNPLACED_COL)
        _L_text_printf(out, "%s none\n", what);
    else
        _L_text_printf(out, "%s %d %d\n", what, row, col);
}

// Optional analyser figures. A negative value means not recorded and its line is left out,
// matching the -1 defaults in TextLevel.
struct _L_TextFigures {
    int optimal;
    long long states;
    int dead_tenths;
    int traps;
};

// Emits header lines, the grid, a cell line for every '?' in the grid, then solids, goals, the
// direction records and the three fixed positions, all in forms that _line_statement accepts.
static void _L_text_write_level(const Level *lv, const std::string &solution,
                                const _L_TextFigures &f, std::string &out) {
    out += "name: ";
    L_text_quote(out, lv->name);
    _L_text_printf(out, "\nextra_value: %d\n", lv->extra_value);
    if (!solution.empty()) out += "solution: " + solution + "\n";
    if (f.optimal >= 0) _L_text_printf(out, "optimal: %d\n", f.optimal);
    if (f.states >= 0) _L_text_printf(out, "states: %lld\n", f.states);
    // Tenths are split into whole and decimal parts: 452 gives 45.2% and 7 gives 0.7%, the shape
    // _percent_tenths reads back.
    if (f.dead_tenths >= 0)
        _L_text_printf(out, "dead: %d.%d%%\n", f.dead_tenths / 10, f.dead_tenths % 10);
    if (f.traps >= 0) _L_text_printf(out, "traps: %d\n", f.traps);
    out += "grid:\n";
    for (int r = 0; r < LEVEL_ROWS; r++) {
        for (int c = 0; c < LEVEL_COLS; c++)
            out += L_text_cell_char(lv->grid[r][c]);
        out += '\n';
    }
    // Cell lines come after the grid because the parser rejects a cell line seen before the grid.
    for (int r = 0; r < LEVEL_ROWS; r++)
        for (int c = 0; c < LEVEL_COLS; c++)
            if (L_text_cell_char(lv->grid[r][c]) == _L_TEXT_OTHER)
                _L_text_printf(out, "cell %d %d %d\n", r, c, lv->grid[r][c]);
    // Indexed by solid type with an empty entry at 0; the parser's solid_keys lookup uses type - 1
    // for the same three words.
    static const char *const solid_names[] = {"", "player", "box", "barrel"};
    for (int i = 0; i < lv->solids_count; i++)
        _L_text_printf(out, "%s %d %d\n", solid_names[lv->solids[i].type],
                       L_position_row(lv->solids[i].position),
                       L_position_col(lv->solids[i].position));
    for (int i = 0; i < lv->goals_count; i++)
        _L_text_printf(out, "goal %d %d\n", L_position_row(lv->goals[i]),
                       L_position_col(lv->goals[i]));
    _L_text_dir_things(out, "switch", lv->gravity_switches, lv->gravity_switches_count);
    _L_text_dir_things(out, "beam", lv->gravity_beams, lv->gravity_beams_count);
    _L_text_dir_things(out, "plate", lv->switch_plates, lv->switch_plates_count);
    _L_text_fixed(out, "keycard", lv->keycard);
    _L_text_fixed(out, "reader", lv->keycard_reader);
    _L_text_fixed(out, "exit", lv->exit);
}

bool L_text_write(const uint8_t *raw, size_t length, const std::string &solution, std::string *out,
                  std::string *error, int optimal, long long states, int dead_tenths, int traps) {
    Level *lv = nullptr;
    // The data goes through the game's loader, so the text shows the loaded record. On failure out
    // is left untouched and error takes the loader's message.
    if (!L_load_level_from_raw_data(0, raw, length, &lv)) {
        *error = L_load_error;
        return false;
    }
    out->clear();
    _L_text_write_level(lv, solution, {optimal, states, dead_tenths, traps}, *out);
    // The loader allocates the Level, so releasing it needs both L_unload_level and free.
    L_unload_level(lv);
    free(lv);
    return true;
}

// Value of one hex digit in either case, or -1 for anything else.
static int _L_text_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads from the opening quote to the closing one. On failure *pos marks the fault, either the end
// of the string or the backslash of a bad escape; on success it is just past the closing quote.
bool L_text_unquote(const std::string &s, size_t *pos, std::string *out, std::string *error) {
    size_t i = *pos;
    if (i >= s.size() || s[i] != '"') {
        *error = "expected a quoted text";
        return false;
    }
    i++;
    out->clear();
    while (true) {
        if (i >= s.size()) {
            *pos = i;
            *error = "no closing quote";
            return false;
        }
        char c = s[i];
        if (c == '"') break;
        if (c != '\\') {
            *out += c;
            i++;
            continue;
        }
        if (i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
            *out += s[i + 1];
            i += 2;
            continue;
        }
        // An \xHH escape needs the x and two hex digits inside the string; i + 3 < size makes s[i
        // + 3] readable. When the escape is too short or not an x, hi is -1, and then lo is -1
        // too.
        int hi = i + 3 < s.size() && s[i + 1] == 'x' ? _L_text_hex(s[i + 2]) : -1;
        int lo = hi >= 0 ? _L_text_hex(s[i + 3]) : -1;
        // \x00 is refused because a stored name ends at its first zero byte, the same point where
        // L_text_quote stops.
        if (lo < 0 || (hi == 0 && lo == 0)) {
            *pos = i;
            *error = lo < 0 ? "bad escape: use \\\", \\\\ or \\xHH" : "a text cannot hold \\x00";
            return false;
        }
        *out += char(hi * 16 + lo);
        i += 4;
    }
    *pos = i + 1;
    return true;
}

// ---------------------------------------------------------------- parsing

namespace {

// A parsed position. third is a direction byte for switches, beams and plates, the solid type for
// solids, and stays zero for goals.
struct Record {
    uint8_t row, col, third;
    int line, column; // where it was given, for messages
};

// Everything one text gives, before it becomes raw data. grid holds cell codes row-major, with the
// byte '?' standing in a placeholder cell until its cell line replaces it, and run fails unless
// every cell_given is set. fixed holds keycard, reader and exit in that order and starts unplaced,
// so a missing line means unplaced. The seen flags turn a repeated line into an error.
struct TextLevel {
    std::string name;
    int32_t extra_value = 0;
    std::string solution;
    int optimal = -1;
    long long states = -1;
    int dead_tenths = -1;
    int traps = -1;
    uint8_t grid[LEVEL_ROWS * LEVEL_COLS] = {};
    bool cell_given[LEVEL_ROWS * LEVEL_COLS] = {};
    bool placeholder[LEVEL_ROWS * LEVEL_COLS] = {}; // drawn '?' in the grid
    int grid_line = 0;
    std::vector<Record> solids, goals, switches, beams, plates;
    Record fixed[3] = {{LEVEL_UNPLACED_ROW, LEVEL_UNPLACED_COL, 0, 0, 0},
                       {LEVEL_UNPLACED_ROW, LEVEL_UNPLACED_COL, 0, 0, 0},
                       {LEVEL_UNPLACED_ROW, LEVEL_UNPLACED_COL, 0, 0, 0}};
    bool seen_name = false, seen_extra = false, seen_solution = false, seen_optimal = false,
         seen_grid = false, seen_states = false, seen_dead = false, seen_traps = false;
    bool seen_fixed[3] = {};
};

// Line-oriented reader over the split text. li_ and pos_ form the cursor, and each helper reads
// from the current line and advances pos_. Each failure goes through _fail, which fills error and
// returns false so callers can pass it straight up.
class Parser {
  public:
    explicit Parser(const std::string &text) { _split(text); }
    bool run(TextLevel &t);
    std::string error;

  private:
    std::vector<std::string> lines_;
    size_t li_ = 0;  // index of the current line
    size_t pos_ = 0; // read position in it

    void _split(const std::string &text);
    const std::string &_line() const { return lines_[li_]; }
    int _column() const { return int(pos_) + 1; }
    bool _fail(int column, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
    void _skip_spaces();
    bool _at_end() {
        _skip_spaces();
        return pos_ >= _line().size();
    }
    bool _expect_end();
    std::string _word();
    bool _number(long long lo, long long hi, const char *what, long long &out);
    bool _percent_tenths(int &out);
    bool _quoted(std::string &out);
    bool _line_statement(TextLevel &t);
    bool _grid(TextLevel &t);
    bool _record(TextLevel &t, std::vector<Record> &list, const char *what, int third_kind);
    bool _fixed(TextLevel &t, int which, const char *what);
    bool _cell(TextLevel &t);
    bool _dir(uint8_t &out);
};

// Splits on '\n' and drops one trailing '\r', so CRLF text parses the same. A final newline adds
// no empty line, and empty text gives no lines.
void Parser::_split(const std::string &text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
        start = end + 1;
    }
}

// Reports li_ as a 1-based line together with the given column. Callers that know where the bad
// token began pass that column; errors about the whole line pass 1.
bool Parser::_fail(int column, const char *fmt, ...) {
    char what[160];
    va_list args;
    va_start(args, fmt);
    vsnprintf(what, sizeof what, fmt, args);
    va_end(args);
    char where[48];
    snprintf(where, sizeof where, "line %d, column %d: ", int(li_) + 1, column);
    error = std::string(where) + what;
    return false;
}

void Parser::_skip_spaces() {
    while (pos_ < _line().size() && (_line()[pos_] == ' ' || _line()[pos_] == '\t'))
        pos_++;
}

bool Parser::_expect_end() {
    if (_at_end()) return true;
    return _fail(_column(), "unexpected '%c'", _line()[pos_]);
}

std::string Parser::_word() {
    _skip_spaces();
    size_t start = pos_;
    while (pos_ < _line().size() && _line()[pos_] != ' ' && _line()[pos_] != '\t')
        pos_++;
    return _line().substr(start, pos_ - start);
}

// Takes an optional '-' and then digits. Words over 12 characters are refused before the loop,
// which keeps v well inside long long. The range is checked after the sign is applied: '-12'
// builds 12, becomes -12, and fails when lo is 0.
bool Parser::_number(long long lo, long long hi, const char *what, long long &out) {
    _skip_spaces();
    int column = _column();
    std::string w = _word();
    size_t i = (!w.empty() && w[0] == '-') ? 1 : 0;
    if (i == w.size() || w.size() > 12) return _fail(column, "expected %s", what);
    long long v = 0;
    for (; i < w.size(); i++) {
        if (w[i] < '0' || w[i] > '9')
            return _fail(column, "expected %s, found '%s'", what, w.c_str());
        v = v * 10 + (w[i] - '0');
    }
    if (w[0] == '-') v = -v;
    if (v < lo || v > hi) return _fail(column, "%s %lld out of range %lld..%lld", what, v, lo, hi);
    out = v;
    return true;
}

// A share such as "45.2%": digits, one decimal, a percent sign, at most 100.
bool Parser::_percent_tenths(int &out) {
    _skip_spaces();
    int column = _column();
    std::string w = _word();
    const size_t dot = w.find('.');
    bool ok = w.size() >= 4 && w.size() <= 6 && w.back() == '%' && dot != std::string::npos &&
              dot + 3 == w.size() && dot > 0;
    int v = 0;
    for (size_t i = 0; ok && i + 1 < w.size(); i++) {
        if (i == dot) continue;
        ok = w[i] >= '0' && w[i] <= '9';
        v = v * 10 + (w[i] - '0');
    }
    if (!ok || v > 1000)
        return _fail(column, "expected a share such as 45.2%%, found '%s'", w.c_str());
    out = v;
    return true;
}

// An error from L_text_unquote is placed at the fault position it reports; the length error points
// at the opening quote.
bool Parser::_quoted(std::string &out) {
    _skip_spaces();
    std::string why;
    size_t start = pos_;
    if (!L_text_unquote(_line(), &pos_, &out, &why)) return _fail(int(pos_) + 1, "%s", why.c_str());
    if (out.size() > LEVEL_NAME_MAX)
        return _fail(int(start) + 1, "name longer than %zu characters", LEVEL_NAME_MAX);
    return true;
}

// Tries the words first, then rewinds and takes a number from -128 to 255, so a direction may be
// given signed or unsigned: -1 and 255 both give 0xFF. On a bad number, the message set here
// replaces the one from _number.
bool Parser::_dir(uint8_t &out) {
    _skip_spaces();
    int column = _column();
    size_t save = pos_;
    std::string w = _word();
    if (w == "floor") {
        out = 0x01;
        return true;
    }
    if (w == "ceiling") {
        out = 0xFF;
        return true;
    }
    pos_ = save;
    long long v = 0;
    if (!_number(-128, 255, "direction (floor, ceiling or a byte)", v))
        return _fail(column, "expected floor, ceiling or a byte value");
    out = uint8_t(v);
    return true;
}

// third_kind: 0 none, 1 direction; solids give their type through the keyword.
bool Parser::_record(TextLevel &, std::vector<Record> &list, const char *what, int third_kind) {
    Record r{};
    r.line = int(li_) + 1;
    r.column = 1;
    long long row = 0, col = 0;
    if (!_number(0, LEVEL_ROWS - 1, "row", row) || !_number(0, LEVEL_COLS - 1, "column", col))
        return false;
    r.row = uint8_t(row);
    r.col = uint8_t(col);
    if (third_kind == 1 && !_dir(r.third)) return false;
    if (list.size() >= 255) return _fail(1, "more than 255 %ss", what);
    list.push_back(r);
    return _expect_end();
}

// The flag is set before parsing, so even a failed line counts as given. Unlike records, the range
// reaches the unplaced row and column, so those numbers are accepted as well as none.
bool Parser::_fixed(TextLevel &t, int which, const char *what) {
    if (t.seen_fixed[which]) return _fail(1, "%s given twice", what);
    t.seen_fixed[which] = true;
    _skip_spaces();
    size_t save = pos_;
    if (_word() == "none") return _expect_end();
    pos_ = save;
    long long row = 0, col = 0;
    if (!_number(0, LEVEL_UNPLACED_ROW, "row", row) ||
        !_number(0, LEVEL_UNPLACED_COL, "column", col))
        return false;
    t.fixed[which].row = uint8_t(row);
    t.fixed[which].col = uint8_t(col);
    return _expect_end();
}

// A cell line must follow the grid, name a '?' cell only once, and give a code that has no
// character of its own. This gives each cell exactly one spelling; a code that has a character is
// rejected, with that character named in the message.
bool Parser::_cell(TextLevel &t) {
    if (!t.seen_grid) return _fail(1, "cell line before the grid");
    long long row = 0, col = 0, code = 0;
    if (!_number(0, LEVEL_ROWS - 1, "row", row) || !_number(0, LEVEL_COLS - 1, "column", col))
        return false;
    // Spaces are skipped first so the column points at the code itself.
    int code_column = (_skip_spaces(), _column());
    if (!_number(0, 255, "cell code", code)) return false;
    int i = int(row * LEVEL_COLS + col);
    if (!t.placeholder[i]) return _fail(1, "cell (%lld, %lld) is not '?' in the grid", row, col);
    if (t.cell_given[i]) return _fail(1, "cell (%lld, %lld) given twice", row, col);
    if (L_text_cell_char(uint8_t(code)) != _L_TEXT_OTHER)
        return _fail(code_column, "code %lld has its own character '%c'; use it in the grid", code,
                     L_text_cell_char(uint8_t(code)));
    t.grid[i] = uint8_t(code);
    t.cell_given[i] = true;
    return _expect_end();
}

// grid: must stand alone on its line. The next LEVEL_ROWS lines are read as raw rows, with no
// space skipping and no ';' comments, and li_ is left on the last row so run continues after it.
// Each row needs exactly LEVEL_COLS characters.
bool Parser::_grid(TextLevel &t) {
    if (t.seen_grid) return _fail(1, "grid given twice");
    t.seen_grid = true;
    if (!_expect_end()) return false;
    // 1-based line number of the first row: li_ is the 0-based index of the grid: line, so add one
    // for the next line and one for 1-based counting.
    t.grid_line = int(li_) + 2;
    for (int r = 0; r < LEVEL_ROWS; r++) {
        li_++;
        pos_ = 0;
        if (li_ >= lines_.size()) return _fail(1, "grid has %d rows, needs %d", r, LEVEL_ROWS);
        const std::string &row = _line();
        for (int c = 0; c < LEVEL_COLS; c++) {
            if (size_t(c) >= row.size())
                return _fail(c + 1, "grid row has %zu cells, needs %d", row.size(), LEVEL_COLS);
            int code = _L_text_code_of(row[c]);
            if (code < 0 && row[c] != _L_TEXT_OTHER)
                return _fail(c + 1, "unknown cell character '%c'", row[c]);
            // '?' stays in the grid until its cell line gives the code.
            t.grid[r * LEVEL_COLS + c] = code < 0 ? uint8_t(_L_TEXT_OTHER) : uint8_t(code);
            t.cell_given[r * LEVEL_COLS + c] = code >= 0;
            t.placeholder[r * LEVEL_COLS + c] = code < 0;
        }
        if (row.size() > size_t(LEVEL_COLS))
            return _fail(LEVEL_COLS + 1, "grid row has %zu cells, needs %d", row.size(),
                         LEVEL_COLS);
    }
    return true;
}

// Dispatches on the first word; header keys end in a colon and record keys do not. Because _word
// reads up to whitespace, a header key must be followed by a space or tab.
bool Parser::_line_statement(TextLevel &t) {
    std::string key = _word();
    if (key == "name:") {
        if (t.seen_name) return _fail(1, "name given twice");
        t.seen_name = true;
        return _quoted(t.name) && _expect_end();
    }
    if (key == "extra_value:") {
        if (t.seen_extra) return _fail(1, "extra_value given twice");
        t.seen_extra = true;
        long long v = 0;
        if (!_number(INT32_MIN, INT32_MAX, "extra_value", v)) return false;
        t.extra_value = int32_t(v);
        return _expect_end();
    }
    if (key == "solution:") {
        if (t.seen_solution) return _fail(1, "solution given twice");
        t.seen_solution = true;
        _skip_spaces();
        int column = _column();
        // An empty solution is accepted, since find_first_not_of finds nothing in it.
        t.solution = _word();
        size_t bad = t.solution.find_first_not_of("LRA");
        if (bad != std::string::npos)
            return _fail(column + int(bad), "solution moves are L, R and A only");
        return _expect_end();
    }
    if (key == "optimal:") {
        if (t.seen_optimal) return _fail(1, "optimal given twice");
        t.seen_optimal = true;
        long long v = 0;
        if (!_number(0, L_TEXT_OPTIMAL_MAX, "optimal move count", v)) return false;
        t.optimal = int(v);
        return _expect_end();
    }
    // Both figures share one branch, with seen bound to the matching flag.
    if (key == "states:" || key == "traps:") {
        const bool states = key == "states:";
        bool &seen = states ? t.seen_states : t.seen_traps;
        if (seen) return _fail(1, "%s given twice", key.c_str());
        seen = true;
        long long v = 0;
        if (!_number(0, states ? L_TEXT_STATES_MAX : L_TEXT_TRAPS_MAX,
                     states ? "state count" : "trap count", v))
            return false;
        if (states)
            t.states = v;
        else
            t.traps = int(v);
        return _expect_end();
    }
    if (key == "dead:") {
        if (t.seen_dead) return _fail(1, "dead given twice");
        t.seen_dead = true;
        return _percent_tenths(t.dead_tenths) && _expect_end();
    }
    if (key == "grid:") return _grid(t);
    if (key == "cell") return _cell(t);
    static const char *const solid_keys[] = {"player", "box", "barrel"};
    for (int type = SOLID_PLAYER; type <= SOLID_BARREL; type++)
        if (key == solid_keys[type - 1]) {
            // The record is parsed without a third value, and the solid type is then set on the
            // entry just added.
            if (!_record(t, t.solids, "solid", 0)) return false;
            t.solids.back().third = uint8_t(type);
            return true;
        }
    if (key == "goal") return _record(t, t.goals, "goal", 0);
    if (key == "switch") return _record(t, t.switches, "switch", 1);
    if (key == "beam") return _record(t, t.beams, "beam", 1);
    if (key == "plate") return _record(t, t.plates, "plate", 1);
    if (key == "keycard") return _fixed(t, 0, "keycard");
    if (key == "reader") return _fixed(t, 1, "reader");
    if (key == "exit") return _fixed(t, 2, "exit");
    return _fail(1, "unknown line '%s'", key.c_str());
}

bool Parser::run(TextLevel &t) {
    for (li_ = 0; li_ < lines_.size(); li_++) {
        pos_ = 0;
        if (_at_end() || _line()[pos_] == ';') continue;
        if (!_line_statement(t)) return false;
    }
    li_ = lines_.empty() ? 0 : lines_.size() - 1;
    if (!t.seen_name) return _fail(1, "no name line");
    if (!t.seen_grid) return _fail(1, "no grid");
    for (int i = 0; i < LEVEL_ROWS * LEVEL_COLS; i++)
        if (!t.cell_given[i]) {
            li_ = size_t(t.grid_line - 1 + i / LEVEL_COLS);
            return _fail(i % LEVEL_COLS + 1, "'?' without a cell line");
        }
    return true;
}

// Writes a count byte, then the row and column of each record, plus the third byte when asked.
void _L_text_records(std::vector<uint8_t> &raw, const std::vector<Record> &list, bool third) {
    raw.push_back(uint8_t(list.size()));
    for (const Record &r : list) {
        raw.push_back(r.row);
        raw.push_back(r.col);
        if (third) raw.push_back(r.third);
    }
}

} // namespace

// Builds raw data in this order: a name length byte that counts the trailing zero, the name, a
// zero, extra_value as four little-endian bytes, the grid row-major, solids, goals, switches,
// beams and plates, then keycard, reader and exit as row and column pairs. For example name "Ab"
// starts 3, 'A', 'b', 0, and extra_value -1 gives FF FF FF FF.
bool L_text_parse(const std::string &text, LevelText *out, std::string *error) {
    TextLevel t;
    Parser parser(text);
    if (!parser.run(t)) {
        *error = parser.error;
        return false;
    }
    std::vector<uint8_t> &raw = out->raw;
    raw.clear();
    raw.push_back(uint8_t(t.name.size() + 1));
    raw.insert(raw.end(), t.name.begin(), t.name.end());
    raw.push_back(0);
    for (int i = 0; i < 4; i++)
        raw.push_back(uint8_t(uint32_t(t.extra_value) >> (8 * i)));
    raw.insert(raw.end(), t.grid, t.grid + LEVEL_ROWS * LEVEL_COLS);
    _L_text_records(raw, t.solids, true);
    _L_text_records(raw, t.goals, false);
    _L_text_records(raw, t.switches, true);
    _L_text_records(raw, t.beams, true);
    _L_text_records(raw, t.plates, true);
    for (const Record &r : t.fixed) {
        raw.push_back(r.row);
        raw.push_back(r.col);
    }
    // The figures are copied to out before the load check, so after a load failure out already
    // holds them along with the raw bytes.
    out->solution = t.solution;
    out->optimal = t.optimal;
    out->states = t.states;
    out->dead_tenths = t.dead_tenths;
    out->traps = t.traps;
    // The game's own loader has the last word.
    Level *lv = nullptr;
    if (!L_load_level_from_raw_data(0, raw.data(), raw.size(), &lv)) {
        *error = std::string("level does not load: ") + L_load_error;
        return false;
    }
    // Only the loader's verdict is needed, so the loaded level is released at once.
    L_unload_level(lv);
    free(lv);
    return true;
}
