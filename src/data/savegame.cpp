/*
 * Writes and reads a pack's best move counts as a small file beside the pack: a byte n, n bytes of
 * name ending in NUL, the pack checksum as four little-endian bytes, a level count byte, then four
 * little-endian bytes of par per level. SV_write builds that buffer and saves it through raylib.
 * SV_load reads the file, parses it into a SavegameData with _SV_load_savegame_data, and copies
 * the pars into the pack only when name, checksum and level count all match. U_set_par_to_array
 * splits a count into five decimal digits for display.
 */
#include "data/savegame.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/levelpack.h"
#include "platform/util.h"
#include "raylib.h"

static std::string _SV_path(const Levelpack *pack) {
    std::string path(get_file_path_len(pack->file_name, SAVE_SUFFIX), '\0');
    get_file_path(path.data(), pack->file_name, SAVE_SUFFIX);
    return path;
}

static uint32_t _SV_read_u32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

static void _SV_write_u32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = uint8_t(v >> (8 * i));
}

bool SV_write(const Levelpack *pack) {
    if (!pack || !pack->file_name || (pack->level_count && !pack->entries)) return false;
    // The name is cut where the pack writer cuts it, so the length byte never wraps.
    size_t name_len = pack->name ? strnlen(pack->name, LP_TEXT_MAX) : 0;
    size_t n = name_len + 1;
    // For the name "Pack" and two levels, n is 5 and the file is 6 + 5 + 8 = 19 bytes.
    size_t size = 6 + n + 4 * size_t(pack->level_count);
    // Zeroed, so the byte after the name is its NUL.
    uint8_t *buf = static_cast<uint8_t *>(calloc(size, 1));
    if (!buf) return false;
    buf[0] = uint8_t(n);
    if (name_len) memcpy(buf + 1, pack->name, name_len);
    _SV_write_u32(buf + 1 + n, pack->checksum);
    buf[5 + n] = pack->level_count;
    for (int i = 0; i < pack->level_count; i++)
        _SV_write_u32(buf + 6 + n + 4 * i, pack->entries[i].par);
    bool ok = SaveFileData(_SV_path(pack).c_str(), buf, int(size));
    free(buf);
    return ok;
}

bool _SV_load_savegame_data(SavegameData *sv, const uint8_t *data, size_t length) {
    if (!data || length == 0) return false;
    size_t pos = 0;
    uint8_t n = data[pos++];
    // A length byte larger than what follows ends the parse; fields set before a failure are freed
    // by the caller through _SV_data_free.
    if (n > length - pos) return false;
    sv->name = static_cast<char *>(malloc(size_t(n) + 1));
    if (!sv->name) return false;
    // The n bytes include the stored NUL, which the reader keeps inside the name, so strcmp still
    // sees the bare name.
    if (n) memcpy(sv->name, data + pos, n);
    sv->name[n] = 0;
    pos += n;
    if (pos >= length || length - pos < 4) return false;
    sv->checksum = _SV_read_u32(data + pos);
    pos += 4;
    if (pos >= length || length - pos < 4) return false;
    sv->level_count = data[pos++];
    if (pos >= length) return false;
    sv->pars = static_cast<uint32_t *>(calloc(sv->level_count ? sv->level_count : 1, 4));
    if (!sv->pars) return false;
    for (int i = 0; i < sv->level_count; i++) {
        if (length - pos < 4) return false;
        sv->pars[i] = _SV_read_u32(data + pos);
        pos += 4;
    }
    // Bytes beyond the last par make the file unreadable.
    return pos == length;
}

void _SV_data_free(SavegameData *sv) {
    if (!sv) return;
    free(sv->name);
    free(sv->pars);
    free(sv);
}

bool SV_load(Levelpack *pack, bool *loaded) {
    if (!pack || !pack->file_name) return false;
    *loaded = false;
    int size = 0;
    unsigned char *bytes = LoadFileData(_SV_path(pack).c_str(), &size);
    // No save file is no error: the result is true, with nothing loaded.
    if (!bytes || size <= 0) {
        UnloadFileData(bytes);
        return true;
    }
    SavegameData *sv = static_cast<SavegameData *>(calloc(1, sizeof(SavegameData)));
    if (!sv) {
        UnloadFileData(bytes);
        return true;
    }
    sv->checksum = 1;
    bool parsed = _SV_load_savegame_data(sv, bytes, size_t(size));
    UnloadFileData(bytes);
    // An unreadable save is treated the same way.
    if (!parsed) {
        _SV_data_free(sv);
        return true;
    }
    bool same = strcmp(sv->name, pack->name ? pack->name : "") == 0 &&
                sv->checksum == pack->checksum && sv->level_count == pack->level_count;
    if (same && pack->entries) {
        for (int i = 0; i < sv->level_count; i++)
            pack->entries[i].par = sv->pars[i];
        *loaded = true;
    }
    _SV_data_free(sv);
    // False when the save belongs to another name, seal or level count; its pars are then dropped.
    return same;
}

void U_set_par_to_array(uint8_t digits[5], uint32_t value, uint32_t maximum) {
    uint32_t v = value < maximum ? value : maximum;
    // Five places show at most 99999; a larger maximum must not overflow digit 0.
    if (v > 99999) v = 99999;
    // Each place is set only when v reaches it, so cleared places stay 0: 10500 gives 1, 0, 5, 0,
    // 0, with places 1 and 3 never written.
    if (v >= 10000) {
        digits[0] = uint8_t(v / 10000);
        v %= 10000;
    }
    if (v >= 1000) {
        digits[1] = uint8_t(v / 1000);
        v %= 1000;
    }
    if (v >= 100) {
        digits[2] = uint8_t(v / 100);
        v %= 100;
    }
    if (v >= 10) {
        digits[3] = uint8_t(v / 10);
        v %= 10;
    }
    digits[4] = uint8_t(v);
}
