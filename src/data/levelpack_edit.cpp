// The editor's changes to the loaded pack. Nothing here touches the disk.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/level.h"
#include "data/levelpack.h"

// Copies before it frees: the new text may be the old one (a pack renamed to its own name).
static void _LP_replace_text(char *&text, const char *with) {
    // A null text is stored as an empty string; when the copy cannot be made, the old text stays
    // as it was.
    char *copy = strdup(with ? with : "");
    if (!copy) return;
    free(text);
    text = copy;
}

void LP_set_name(const char *name) {
    if (lp) _LP_replace_text(lp->name, name);
}

void LP_set_author(const char *author) {
    if (lp) _LP_replace_text(lp->author, author);
}

bool LP_replace_raw_level(uint8_t index, const uint8_t *raw_data, uint32_t raw_len,
                          const char *name, int32_t extra_value) {
    // Null data is accepted only with a zero length, which gives an empty level.
    if (!lp || !lp->entries || index >= lp->level_count || (!raw_data && raw_len)) return false;
    // At least one byte, so an empty level still gets a buffer and a null pointer means only that
    // memory ran out.
    uint8_t *raw = static_cast<uint8_t *>(malloc(raw_len ? raw_len : 1));
    char *name_copy = strdup(name ? name : "");
    if (!raw || !name_copy) {
        free(raw);
        free(name_copy);
        return false;
    }
    if (raw_len) memcpy(raw, raw_data, raw_len);
    LevelpackEntry &e = lp->entries[index];
    // The old buffers go only after both copies exist, so any failure above leaves the entry
    // whole; the entry's par is kept as it was.
    free(e.raw_data);
    free(e.name);
    e.raw_data = raw;
    e.raw_len = raw_len;
    e.name = name_copy;
    e.level_value = extra_value;
    return true;
}

bool LP_add_level() {
    // The cap of 250 keeps level_count, a uint8_t, from wrapping when it is increased below.
    if (!lp || !lp->entries || lp->level_count >= LP_MAX_LEVELS_EDIT) return false;
    int i = lp->level_count;
    char name[16];
    // For i 7 the name is "Level #007"; below the cap of 250 the number always takes exactly three
    // digits.
    snprintf(name, sizeof name, "Level #%03d", i);
    uint8_t *raw = static_cast<uint8_t *>(malloc(EMPTY_LEVEL_RAW_DATA_LEN));
    char *name_copy = strdup(name);
    LevelpackEntry *grown = static_cast<LevelpackEntry *>(
        raw && name_copy ? realloc(lp->entries, (i + 1) * sizeof(LevelpackEntry)) : nullptr);
    if (!grown) {
        free(raw);
        free(name_copy);
        return false;
    }
    lp->entries = grown;
    memcpy(raw, EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA_LEN);
    // The digits of "Level #000" sit at bytes 8 to 10 of the raw data.
    memcpy(raw + 8, name + 7, 3);
    // Par 0: the new level has never been completed.
    grown[i] = LevelpackEntry{uint32_t(EMPTY_LEVEL_RAW_DATA_LEN), raw, name_copy, 0, 0};
    lp->level_count++;
    return true;
}

bool LP_delete_level(uint8_t index) {
    // The last level cannot be deleted, so a pack never becomes empty through this call.
    if (!lp || !lp->entries || lp->level_count <= 1 || index >= lp->level_count) return false;
    int count = lp->level_count - 1;
    // The smaller array is built before anything is freed, so a failed malloc changes nothing;
    // with 3 levels and index 1 it keeps entries 0 and 2.
    LevelpackEntry *kept = static_cast<LevelpackEntry *>(malloc(count * sizeof(LevelpackEntry)));
    if (!kept) return false;
    for (int i = 0, k = 0; i < lp->level_count; i++)
        if (i != index) kept[k++] = lp->entries[i];
    free(lp->entries[index].raw_data);
    free(lp->entries[index].name);
    free(lp->entries);
    lp->entries = kept;
    lp->level_count = uint8_t(count);
    return true;
}

bool LP_move_level(uint8_t index, int8_t dir) {
    if (!lp || !lp->entries || lp->level_count <= 1 || index >= lp->level_count) return false;
    // Only one place at a time: any other step would leave the array.
    if (dir != 1 && dir != -1) return false;
    int other = index + dir;
    if (other < 0 || other >= lp->level_count) return false;
    LevelpackEntry swap = lp->entries[index];
    lp->entries[index] = lp->entries[other];
    lp->entries[other] = swap;
    return true;
}
