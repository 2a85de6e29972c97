// Loading and serializing the raw level data. The loader trusts nothing: every
// field is checked against the bytes that remain before it is read.
#include "data/level.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// One level per thread: the game plays on its main thread only; the solver
// plays a copy of the level on each core.
thread_local constinit Level *l = nullptr;

// clang-format off
const uint8_t EMPTY_LEVEL_RAW_DATA[EMPTY_LEVEL_RAW_DATA_LEN] = {
    0x0B, 'L', 'e', 'v', 'e', 'l', ' ', '#', '0', '0', '0', 0x00, 0x2A, 0x00, 0x00, 0x00,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    0x03, 0x0D, 0x07, 0x01, 0x01, 0x09, 0x02, 0x0D, 0x01, 0x03,
    0x01, 0x0D, 0x0F,
    0x00,
    0x00,
    0x02, 0x01, 0x03, 0xFF, 0x0D, 0x05, 0x01,
    0x06, 0x05, 0x0D, 0x01, 0x0D, 0x04,
};
// clang-format on

thread_local char L_load_error[128];

// Records why the last load failed, for the designers' tools; returns false.
static bool _L_fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the message to 127 characters plus its NUL; returning false lets every check end
// with "return _L_fail(...)".
static bool _L_fail(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vsnprintf(L_load_error, sizeof L_load_error, fmt, args);
    va_end(args);
    return false;
}

// A read position over bytes that are never read past their end.
struct _L_reader {
    const uint8_t *data;
    size_t length;
    size_t pos;
    // Written as length - pos rather than pos + n, so a large n cannot wrap around; this relies on
    // pos never passing length.
    bool has(size_t n) const { return length - pos >= n; }
    // No bounds check here: each caller first proves the bytes are there with has().
    uint8_t byte() { return data[pos++]; }
};

// Rows 0 to 14 and columns 0 to 19.
static bool _L_in_grid(int row, int col) {
    return row >= 0 && row < LEVEL_ROWS && col >= 0 && col < LEVEL_COLS;
}

// Also allows row 15 and column 20, so the unplaced cell (15, 20) passes while (16, 0) fails.
static bool _L_in_grid_or_unplaced(int row, int col) {
    return row >= 0 && row <= LEVEL_UNPLACED_ROW && col >= 0 && col <= LEVEL_UNPLACED_COL;
}

// Reads "count, then count records of row, col[, third]" and places each one.
// The array is allocated as soon as the count is known to fit, so a failure
// in the middle leaves a partly filled array for the caller to free.
template <typename T, typename Place>
static bool _L_read_records(_L_reader &r, const char *what, uint8_t &count, T *&array,
                            size_t record_size, Place place) {
    // The count is one byte, so a list holds at most 255 records.
    if (!r.has(1)) return _L_fail("%s count missing at byte %zu", what, r.pos);
    count = r.byte();
    // Checks every record at once: 4 records of 3 bytes need 12 bytes left; the largest need is
    // 255 × 3 = 765.
    if (!r.has(size_t(count) * record_size))
        return _L_fail("%s: %d records run past the end at byte %zu", what, count, r.pos);
    // A zero count still allocates one element, so a null array means only that memory ran out.
    array = static_cast<T *>(calloc(count ? count : 1, sizeof(T)));
    if (!array) return _L_fail("out of memory");
    for (int i = 0; i < count; i++) {
        size_t at = r.pos;
        uint8_t row = r.byte();
        uint8_t col = r.byte();
        // Goals are 2-byte records and have no third byte.
        uint8_t third = record_size == 3 ? r.byte() : 0;
        // Records must lie inside the 15 × 20 grid; the unplaced cell is not allowed here.
        if (!_L_in_grid(row, col))
            return _L_fail("%s %d: cell (%d, %d) outside the grid at byte %zu", what, i, row, col,
                           at);
        // Only place_solid can refuse a record; at + 2 is the offset of its type byte.
        if (!place(array[i], L_cell_to_position(row, col), third))
            return _L_fail("%s %d: type %d is not 1, 2 or 3 at byte %zu", what, i, third, at + 2);
    }
    return true;
}

// Reads two bytes unchecked; callers check has() beforehand. Bytes 15, 20 give the pixel corner
// (20 × 48 + 48, 15 × 48 + 48) = (1008, 768).
static bool _L_read_fixed(_L_reader &r, const char *what, Vector2 &out) {
    size_t at = r.pos;
    uint8_t row = r.byte();
    uint8_t col = r.byte();
    if (!_L_in_grid_or_unplaced(row, col))
        return _L_fail("%s: cell (%d, %d) out of range at byte %zu", what, row, col, at);
    out = L_cell_to_position(row, col);
    return true;
}

// The name field must hold exactly one text and its terminating NUL.
static bool _L_read_name(_L_reader &r, char *&name) {
    // n counts the NUL, so a length of 11 carries ten characters with the NUL at index 10.
    if (!r.has(1)) return _L_fail("empty data");
    uint8_t n = r.byte();
    if (n == 0) return _L_fail("name length is 0");
    if (!r.has(n)) return _L_fail("name length %d runs past the end", n);
    const uint8_t *field = r.data + r.pos;
    // The first NUL must be the field's last byte: an earlier NUL, or none at all, is refused.
    if (memchr(field, 0, n) != field + n - 1)
        return _L_fail("name field is not one NUL-terminated text");
    name = static_cast<char *>(malloc(n));
    if (!name) return _L_fail("out of memory");
    memcpy(name, field, n);
    r.pos += n;
    return true;
}

// Fields come in a fixed order: name, a 4-byte extra_value, the 300-byte grid, five record lists,
// keycard, reader, exit, and then nothing more.
static bool _L_parse(Level *lv, _L_reader &r) {
    if (!_L_read_name(r, lv->name)) return false;
    if (!r.has(4)) return _L_fail("extra_value missing at byte %zu", r.pos);
    // Built byte by byte as little-endian, whatever the host's byte order: bytes 0x01, 0x02, 0, 0
    // give 513.
    uint32_t ev = uint32_t(r.data[r.pos]) | uint32_t(r.data[r.pos + 1]) << 8 |
                  uint32_t(r.data[r.pos + 2]) << 16 | uint32_t(r.data[r.pos + 3]) << 24;
    // Bytes 0xFF, 0xFF, 0xFF, 0xFF become -1.
    lv->extra_value = int32_t(ev);
    r.pos += 4;
    if (!r.has(LEVEL_ROWS * LEVEL_COLS))
        return _L_fail("grid runs past the end at byte %zu", r.pos);
    // Grid cell codes are copied as they are, without any check.
    memcpy(lv->grid, r.data + r.pos, LEVEL_ROWS * LEVEL_COLS);
    r.pos += LEVEL_ROWS * LEVEL_COLS;

    auto place_solid = [lv](Solid &s, Vector2 p, uint8_t type) {
        // Only types 1 to 3 are accepted; every solid starts at rest with gravity +1 (down).
        if (type < SOLID_PLAYER || type > SOLID_BARREL) return false;
        s = Solid{};
        s.position = p;
        s.gravity = 1;
        s.type = type;
        // goal_boxes_count starts at zero from calloc and counts each box as it is placed.
        if (type == SOLID_BOX) lv->goal_boxes_count++;
        return true;
    };
    auto place_goal = [](Vector2 &g, Vector2 p, uint8_t) {
        g = p;
        return true;
    };
    // One generic lambda serves switches, beams and plates; every dir byte is accepted, and 255
    // becomes -1 through the int8_t cast.
    auto place_dir = [](auto &thing, Vector2 p, uint8_t dir) {
        thing.dir = int8_t(dir);
        thing.position = p;
        return true;
    };
    // The || stops at the first failing list, so the lists after it stay null for L_unload_level.
    if (!_L_read_records(r, "solid", lv->solids_count, lv->solids, 3, place_solid) ||
        !_L_read_records(r, "goal", lv->goals_count, lv->goals, 2, place_goal) ||
        !_L_read_records(r, "gravity switch", lv->gravity_switches_count, lv->gravity_switches, 3,
                         place_dir) ||
        !_L_read_records(r, "gravity beam", lv->gravity_beams_count, lv->gravity_beams, 3,
                         place_dir) ||
        !_L_read_records(r, "switch plate", lv->switch_plates_count, lv->switch_plates, 3,
                         place_dir))
        return false;
    // Checks the four bytes for both keycard and reader at once, because _L_read_fixed does not
    // check.
    if (!r.has(4)) return _L_fail("keycard and reader missing at byte %zu", r.pos);
    if (!_L_read_fixed(r, "keycard", lv->keycard) ||
        !_L_read_fixed(r, "keycard reader", lv->keycard_reader))
        return false;
    if (!r.has(2)) return _L_fail("exit missing at byte %zu", r.pos);
    if (!_L_read_fixed(r, "exit", lv->exit)) return false;
    // Bytes left after the exit make the whole level fail.
    if (r.pos != r.length) return _L_fail("%zu bytes after the exit", r.length - r.pos);
    return true;
}

bool L_load_level_from_raw_data(uint8_t id, const uint8_t *data, size_t length, Level **level) {
    *level = nullptr;
    // Cleared first, so no message from an earlier failure remains after a success.
    L_load_error[0] = 0;
    if (!data || length == 0) return _L_fail("empty data");
    // calloc zeroes the counts and pointers, so after a failed parse L_unload_level frees only the
    // arrays that were allocated.
    Level *lv = static_cast<Level *>(calloc(1, sizeof(Level)));
    if (!lv) return _L_fail("out of memory");
    lv->id = id;
    _L_reader r{data, length, 0};
    if (!_L_parse(lv, r)) {
        L_unload_level(lv);
        free(lv);
        return false;
    }
    *level = lv;
    return true;
}

// Overwrites l without freeing it; after a failure l is null.
bool L_load_from_raw_data(uint8_t id, const uint8_t *data, size_t length) {
    return L_load_level_from_raw_data(id, data, length, &l);
}

// A writer into a buffer sized beforehand from the record's counts.
struct _L_writer {
    // Writes with no bounds check; the buffer must come from L_level_to_raw's size sum.
    uint8_t *p;
    void byte(int v) { *p++ = uint8_t(v); }
    // Positions are turned back into cells by truncation, the reverse of L_cell_to_position.
    void cell(Vector2 v) {
        byte(L_position_row(v));
        byte(L_position_col(v));
    }
};

void L_level_to_raw(const Level *level, uint8_t **data, uint32_t *length, char **name,
                    int32_t *extra_value) {
    *data = nullptr;
    *length = 0;
    // With no level, *name and *extra_value are left untouched.
    if (!level) return;
    // Names longer than the length byte can say are cut, so the data stays loadable.
    size_t name_len = level->name ? strnlen(level->name, LEVEL_NAME_MAX) : 0;
    // 317 = 1 length byte + 1 NUL + 4 extra_value + 300 grid + 5 counts + 6 bytes for keycard,
    // reader and exit.
    size_t len = 317 + name_len + 3 * level->solids_count + 2 * level->goals_count +
                 3 * level->gravity_switches_count + 3 * level->gravity_beams_count +
                 3 * level->switch_plates_count;
    uint8_t *buf = static_cast<uint8_t *>(malloc(len));
    char *name_copy = static_cast<char *>(malloc(name_len + 1));
    // On failure the outputs stay null and 0, as set above.
    if (!buf || !name_copy) {
        free(buf);
        free(name_copy);
        return;
    }
    if (name_len) memcpy(name_copy, level->name, name_len);
    name_copy[name_len] = 0;

    _L_writer w{buf};
    // The length byte includes the NUL, as _L_read_name requires.
    w.byte(int(name_len + 1));
    memcpy(w.p, name_copy, name_len + 1);
    w.p += name_len + 1;
    uint32_t ev = uint32_t(level->extra_value);
    // Little-endian, the reverse of _L_parse.
    for (int i = 0; i < 4; i++)
        w.byte(int(ev >> (8 * i)));
    memcpy(w.p, level->grid, LEVEL_ROWS * LEVEL_COLS);
    w.p += LEVEL_ROWS * LEVEL_COLS;
    // The lists are written in the same order, with the same record sizes, in which _L_parse reads
    // them.
    w.byte(level->solids_count);
    for (int i = 0; i < level->solids_count; i++) {
        w.cell(level->solids[i].position);
        w.byte(level->solids[i].type);
    }
    w.byte(level->goals_count);
    for (int i = 0; i < level->goals_count; i++)
        w.cell(level->goals[i]);
    w.byte(level->gravity_switches_count);
    for (int i = 0; i < level->gravity_switches_count; i++) {
        w.cell(level->gravity_switches[i].position);
        w.byte(level->gravity_switches[i].dir);
    }
    w.byte(level->gravity_beams_count);
    for (int i = 0; i < level->gravity_beams_count; i++) {
        w.cell(level->gravity_beams[i].position);
        w.byte(level->gravity_beams[i].dir);
    }
    w.byte(level->switch_plates_count);
    for (int i = 0; i < level->switch_plates_count; i++) {
        w.cell(level->switch_plates[i].position);
        w.byte(level->switch_plates[i].dir);
    }
    // An unplaced keycard, reader or exit at (1008, 768) is written as cell (15, 20).
    w.cell(level->keycard);
    w.cell(level->keycard_reader);
    w.cell(level->exit);

    *data = buf;
    *length = uint32_t(len);
    *name = name_copy;
    *extra_value = level->extra_value;
}

// With no level in l, this gives the same null, 0 result as L_level_to_raw.
void L_set_to_raw(uint8_t **data, uint32_t *length, char **name, int32_t *extra_value) {
    L_level_to_raw(l, data, length, name, extra_value);
}

void L_free_raw_data(uint8_t *data, char *name) {
    free(data);
    free(name);
}

void L_set_name(const char *text) {
    // With no level or no text, or if the copy fails, the old name stays.
    if (!l || !text) return;
    char *copy = strdup(text);
    if (!copy) return;
    free(l->name);
    l->name = copy;
}

// Frees every array and nulls its pointer; the record itself and its counts are left as they were.
void L_unload_level(Level *level) {
    if (!level) return;
    free(level->name);
    free(level->solids);
    free(level->goals);
    free(level->gravity_switches);
    free(level->gravity_beams);
    free(level->switch_plates);
    level->name = nullptr;
    level->solids = nullptr;
    level->goals = nullptr;
    level->gravity_switches = nullptr;
    level->gravity_beams = nullptr;
    level->switch_plates = nullptr;
}

void L_free_level(Level *level) {
    L_unload_level(level);
    free(level);
}

// Nulls l afterwards, so L_load_from_raw_data can fill it again.
void L_end_level() {
    if (!l) return;
    L_unload_level(l);
    free(l);
    l = nullptr;
}

// Answers true whether or not a level is loaded.
bool L_check() { return true; }
