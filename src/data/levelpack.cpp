// Reading, sealing, writing and accepting levelpack files.
#include "data/levelpack.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/level.h"
#include "levels_crc.h"
#include "platform/crc.h"
#include "platform/util.h"
#include "play/level_init.h"
#include "raylib.h"

// The pack currently in play, owned here: LP_init_levelpack fills it, and LP_end_levelpack frees
// it and resets it to null.
Levelpack *lp = nullptr;
const uint32_t LP_BUILTIN_CHECKSUM = PV_LEVELS_LVP_CRC32;
// LP_init_levelpack accepts only a pack whose stored checksum equals this value. It starts as the
// built-in pack's value, and LP_trust_levelpack_file can replace it.
uint32_t LP_expected_checksum = PV_LEVELS_LVP_CRC32;
bool LP_trace = true;

// Wrapped in do-while(0) so it acts as one statement, for example inside an unbraced if.
#define LP_TRACE(...)                                                                              \
    do {                                                                                           \
        if (LP_trace) printf(__VA_ARGS__);                                                         \
    } while (0)

// Little-endian: bytes 01 02 00 00 give 0x00000201.
static uint32_t _LP_read_u32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

static void _LP_write_u32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = uint8_t(v >> (8 * i));
}

// A zero-terminated copy of n stored bytes, which need not hold a zero.
static char *_LP_copy_text(const uint8_t *bytes, size_t n) {
    char *text = static_cast<char *>(malloc(n + 1));
    if (!text) return nullptr;
    if (n) memcpy(text, bytes, n);
    text[n] = 0;
    return text;
}

// Frees the contents but keeps the struct, then nulls the fields so a second call frees nothing
// twice. entries comes from calloc, so entries a failed load never filled hold null pointers, and
// free on null does nothing.
void LP_unload_levelpack_data(Levelpack **pack) {
    Levelpack *p = *pack;
    if (!p) return;
    free(p->name);
    free(p->author);
    free(p->file_name);
    if (p->entries) {
        for (int i = 0; i < p->level_count; i++) {
            free(p->entries[i].raw_data);
            free(p->entries[i].name);
        }
        free(p->entries);
    }
    p->name = p->author = p->file_name = nullptr;
    p->entries = nullptr;
    p->level_count = 0;
}

void LP_free_levelpack(Levelpack **pack) {
    LP_unload_levelpack_data(pack);
    free(*pack);
    *pack = nullptr;
}

// Returns false so a rejection can be written as one return statement; the pack pointer ends up
// null.
bool _LP_load_levelpack_data_abort(Levelpack **pack) {
    LP_free_levelpack(pack);
    return false;
}

// The reason for the last rejected parse; cleared at the start of each parse.
char LP_load_error[128];

// Notes why the parse stops, then drops the half-read pack.
static bool _LP_reject(Levelpack **pack, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
static bool _LP_reject(Levelpack **pack, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vsnprintf(LP_load_error, sizeof LP_load_error, fmt, args);
    va_end(args);
    return _LP_load_levelpack_data_abort(pack);
}

// Reads a length byte and that many bytes of text at pos; something must follow.
static bool _LP_read_text(Levelpack **pack, const uint8_t *data, size_t length, size_t &pos,
                          const char *what, char *&text) {
    // Needs pos < length on entry: for the name the empty-file check ensures it, and for the
    // author the name's own end check does. After pos++, pos is at most length, so length - pos
    // cannot wrap. For example, with length 10 and n = 20 read at byte 0, the read is rejected
    // because 20 > 9.
    uint8_t n = data[pos++];
    if (n > length - pos)
        return _LP_reject(pack, "%s: length %d runs past the end of the file", what, n);
    text = _LP_copy_text(data + pos, n);
    if (!text) return _LP_reject(pack, "out of memory");
    pos += n;
    // Keeps the next read of data[pos], here or in the caller, inside the buffer.
    if (pos >= length) return _LP_reject(pack, "file ends after the %s", what);
    LP_TRACE("levelpack %s: %s (%d)\n", what, text, n);
    return true;
}

// File layout: name, author, a level count byte, each level as a four-byte little-endian length
// followed by its bytes, then a CRC32 of all preceding bytes, with nothing after it. On any
// failure the pack is freed, *pack is null and LP_load_error says why.
bool _LP_load_levelpack(const char *file_name, const uint8_t *data, size_t length,
                        Levelpack **pack) {
    LP_load_error[0] = 0;
    *pack = static_cast<Levelpack *>(calloc(1, sizeof(Levelpack)));
    Levelpack *p = *pack;
    if (!p) return _LP_reject(pack, "out of memory");
    if (!data || length == 0) return _LP_reject(pack, "empty file");
    p->file_name = strdup(file_name ? file_name : "");
    if (!p->file_name) return _LP_reject(pack, "out of memory");
    LP_TRACE("levelpack filename: %s (%d)\n", p->file_name, int(strlen(p->file_name) + 1));

    size_t pos = 0;
    if (!_LP_read_text(pack, data, length, pos, "name", p->name) ||
        !_LP_read_text(pack, data, length, pos, "author", p->author))
        return false;

    LP_TRACE("> index: %d\n", int(pos));
    uint8_t count = data[pos++];
    LP_TRACE("> levels: %d\n", count);
    // At least one entry is allocated, so a pack with no levels still gets a non-null array that
    // passes the check below.
    p->entries = static_cast<LevelpackEntry *>(calloc(count ? count : 1, sizeof(LevelpackEntry)));
    if (!p->entries) return _LP_reject(pack, "out of memory");
    // level_count is set before the loop so a rejection also frees the entries filled so far.
    p->level_count = count;
    for (int i = 0; i < count; i++) {
        LP_TRACE("trying to load level raw %d\n", i);
        if (length - pos < 4)
            return _LP_reject(pack, "level %d: raw length missing at byte %zu", i, pos);
        uint32_t raw_len = _LP_read_u32(data + pos);
        pos += 4;
        if (raw_len > length - pos)
            return _LP_reject(pack, "level %d: raw length %u runs past the end of the file", i,
                              raw_len);
        LevelpackEntry &e = p->entries[i];
        e.raw_data = static_cast<uint8_t *>(malloc(raw_len ? raw_len : 1));
        if (!e.raw_data) return _LP_reject(pack, "out of memory");
        if (raw_len) memcpy(e.raw_data, data + pos, raw_len);
        e.raw_len = raw_len;
        pos += raw_len;
    }

    if (length - pos < 4) return _LP_reject(pack, "checksum missing at byte %zu", pos);
    // The CRC covers every byte before the stored value.
    uint32_t computed = CRC32(data, pos);
    p->checksum = _LP_read_u32(data + pos);
    pos += 4;
    LP_TRACE("computed checksum: %08X\n", computed);
    LP_TRACE("loaded checksum: %08X\n", p->checksum);
    if (computed != p->checksum) {
        LP_TRACE("checksums doesn't match, aborting\n");
        return _LP_reject(pack, "checksum: stored %08X, computed %08X", p->checksum, computed);
    }
    if (pos != length) return _LP_reject(pack, "%zu bytes after the checksum", length - pos);
    return true;
}

bool LP_load_levelpack_from_file(const char *file_name, Levelpack **pack) {
    *pack = nullptr;
    if (!file_name) return false;
    // The resolved path is sized first and then filled. The pack keeps the name as given, not the
    // path. A null name or a missing or empty file returns false without touching LP_load_error.
    std::string path(get_file_path_len(file_name, nullptr), '\0');
    get_file_path(path.data(), file_name, nullptr);
    int size = 0;
    unsigned char *bytes = LoadFileData(path.c_str(), &size);
    if (!bytes || size <= 0) {
        UnloadFileData(bytes);
        return false;
    }
    bool ok = _LP_load_levelpack(file_name, bytes, size_t(size), pack);
    UnloadFileData(bytes);
    return ok;
}

// Loads a pack that passes its own checksum and adopts that checksum as the one LP_init_levelpack
// will require.
bool LP_trust_levelpack_file(const char *file_name) {
    Levelpack *pack = nullptr;
    if (!LP_load_levelpack_from_file(file_name, &pack)) return false;
    LP_expected_checksum = pack->checksum;
    LP_free_levelpack(&pack);
    return true;
}

// A text cut to what its one-byte length field can carry.
static size_t _LP_text_len(const char *text) { return text ? strnlen(text, LP_TEXT_MAX) : 0; }

bool LP_serialize(const Levelpack *pack, uint8_t **data, size_t *length) {
    *data = nullptr;
    *length = 0;
    // A pack that has levels but no entries array is refused.
    if (!pack || (pack->level_count && !pack->entries)) return false;
    size_t n = _LP_text_len(pack->name) + 1;
    size_t a = _LP_text_len(pack->author) + 1;
    // The 7 fixed bytes are the two text length bytes, the level count byte and the four-byte CRC;
    // n and a already count each text's zero. For example, name "AB" with an empty author and no
    // levels gives 7 + 3 + 1 = 11 bytes.
    size_t size = 7 + n + a;
    for (int i = 0; i < pack->level_count; i++) {
        LP_TRACE("data_len: %d\n", int(pack->entries[i].raw_len));
        size += 4 + size_t(pack->entries[i].raw_len);
    }
    // The file functions take an int size.
    if (size > size_t(INT_MAX)) return false;
    uint8_t *buf = static_cast<uint8_t *>(malloc(size));
    if (!buf) return false;
    size_t i = 0;
    buf[i++] = uint8_t(n);
    if (n > 1) memcpy(buf + i, pack->name, n - 1);
    i += n;
    // The last byte of the text is set to zero, since the copy stops just before it.
    buf[i - 1] = 0;
    buf[i++] = uint8_t(a);
    if (a > 1) memcpy(buf + i, pack->author, a - 1);
    i += a;
    buf[i - 1] = 0;
    buf[i++] = pack->level_count;
    for (int k = 0; k < pack->level_count; k++) {
        const LevelpackEntry &e = pack->entries[k];
        _LP_write_u32(buf + i, e.raw_len);
        i += 4;
        if (e.raw_len) memcpy(buf + i, e.raw_data, e.raw_len);
        i += e.raw_len;
    }
    // The CRC covers everything written so far, as _LP_load_levelpack checks. The caller owns
    // *data and frees it.
    uint32_t crc = CRC32(buf, i);
    _LP_write_u32(buf + i, crc);
    i += 4;
    if (LP_trace) print_hex(buf, i);
    LP_TRACE("checksum: %08X \n", crc);
    LP_TRACE("i: %d, data_len: %d\n", int(i), int(size));
    *data = buf;
    *length = size;
    return true;
}

bool LP_load_save_levelpack(const Levelpack *pack) {
    if (!pack || !pack->file_name) return false;
    uint8_t *buf = nullptr;
    size_t size = 0;
    if (!LP_serialize(pack, &buf, &size)) return false;
    std::string path(get_file_path_len(pack->file_name, nullptr), '\0');
    get_file_path(path.data(), pack->file_name, nullptr);
    bool ok = SaveFileData(path.c_str(), buf, int(size));
    free(buf);
    return ok;
}

bool LP_save_levelpack() { return LP_load_save_levelpack(lp); }

void LP_end_levelpack() { LP_free_levelpack(&lp); }

// Every failure after the null check leaves lp null: a failed load frees it, and a checksum
// mismatch or a level that fails to initialise ends the pack.
bool LP_init_levelpack(const char *file_name) {
    if (!file_name) return false;
    // The name may belong to the pack about to be ended (a reload of lp itself).
    std::string name(file_name);
    if (lp) LP_end_levelpack();
    if (!LP_load_levelpack_from_file(name.c_str(), &lp)) return false;
    if (lp->checksum != LP_expected_checksum) {
        LP_end_levelpack();
        return false;
    }
    lp->current_level = 0;
    for (int i = 0; i < lp->level_count; i++) {
        // Each level is initialised once so its entry can take the name and extra_value from l;
        // L_end_level follows on each path after a success.
        if (!L_init_level(uint8_t(i))) {
            LP_end_levelpack();
            return false;
        }
        LevelpackEntry &e = lp->entries[i];
        char *name = strdup(l->name);
        if (!name) {
            L_end_level();
            LP_end_levelpack();
            return false;
        }
        // Replaces any name the entry held before; a freshly loaded entry holds null.
        free(e.name);
        e.name = name;
        e.level_value = l->extra_value;
        LP_TRACE("level name: %s, len: %d\n", e.name, int(strlen(e.name) + 1));
        L_end_level();
    }
    return true;
}
