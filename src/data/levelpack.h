// A levelpack: a named, authored list of levels in raw form, sealed with a
// CRC-32. The current one is lp.
#pragma once

#include <cstddef>
#include <cstdint>

struct LevelpackEntry {
    uint32_t raw_len;
    uint8_t *raw_data;   // raw level data, owned
    char *name;          // filled from the level itself; may be null until then
    int32_t level_value; // copy of the level's extra_value
    uint32_t par;        // best move count, 0 for never completed
};

struct Levelpack {
    char *name;
    char *author;
    uint8_t level_count;
    LevelpackEntry *entries;
    uint32_t checksum; // as read from the file
    uint8_t current_level;
    char *file_name; // bare name inside the data directory
};

extern Levelpack *lp;

// The checksum of the built-in pack; only a pack with this seal is accepted.
extern const uint32_t LP_BUILTIN_CHECKSUM;
// What LP_init_levelpack compares against; the built-in value unless a test
// or tool changes it.
extern uint32_t LP_expected_checksum;
// Makes the seal the pack file carries now the expected one: for tools that
// play a pack rebuilt or edited since the program was built. False, and
// nothing changed, when the file does not load.
bool LP_trust_levelpack_file(const char *file_name);
// The reader and writer print trace lines while this is set.
extern bool LP_trace;

constexpr int LP_MAX_LEVELS_EDIT = 250;
constexpr size_t LP_TEXT_MAX = 254; // name and author, without the NUL

// Why the last parse failed, naming the field and where (for the designers' tools).
extern char LP_load_error[128];

// Reading and writing.
bool LP_load_levelpack_from_file(const char *file_name, Levelpack **pack);
bool _LP_load_levelpack(const char *file_name, const uint8_t *data, size_t length,
                        Levelpack **pack);
bool _LP_load_levelpack_data_abort(Levelpack **pack);
void LP_unload_levelpack_data(Levelpack **pack);
void LP_free_levelpack(Levelpack **pack);
// The file bytes of a pack (with a fresh seal) in a malloc'd buffer.
bool LP_serialize(const Levelpack *pack, uint8_t **data, size_t *length);
bool LP_load_save_levelpack(const Levelpack *pack);

// Acceptance into lp and its end.
bool LP_init_levelpack(const char *file_name);
void LP_end_levelpack();
bool LP_save_levelpack();

// Editing lp in memory.
void LP_set_name(const char *name);
void LP_set_author(const char *author);
// False, with the entry unchanged, when there is no such entry or no memory for the copies.
bool LP_replace_raw_level(uint8_t index, const uint8_t *raw_data, uint32_t raw_len,
                          const char *name, int32_t extra_value);
bool LP_add_level();
bool LP_delete_level(uint8_t index);
bool LP_move_level(uint8_t index, int8_t dir);
