/*
 * Reads and writes whole files for plumvault-pack, and loads a pack file level by level so a
 * command stops at the first fault with a message naming the file and, for a level, its index.
 * pack_load_checked returns the pack with each entry's name and level value filled in from its
 * loaded level; the caller frees it with LP_free_levelpack.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/level.h"
#include "data/levelpack.h"
#include "pack_tool.h"
#include "raylib.h"

bool pack_read_file(const std::string &path, std::vector<uint8_t> &bytes, std::string &error) {
    struct stat st;
    // stat comes first, so a directory or device is refused with a clear message before fopen.
    if (stat(path.c_str(), &st) != 0) {
        error = path + ": " + strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + strerror(errno);
        return false;
    }
    // The file is read in 64 KiB chunks; an empty file returns true with an empty vector.
    bytes.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    bool failed = ferror(f);
    fclose(f);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    return true;
}

bool pack_write_file(const std::string &path, const std::string &bytes, std::string &error) {
    // SaveFileData takes an int size, so anything over 0x7fffffff bytes is refused before the
    // call.
    if (bytes.size() > 0x7fffffff ||
        !SaveFileData(path.c_str(), const_cast<char *>(bytes.data()), int(bytes.size()))) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

bool pack_load_checked(const std::string &path, Levelpack **pack, std::string &error) {
    *pack = nullptr;
    std::vector<uint8_t> bytes;
    if (!pack_read_file(path, bytes, error)) return false;
    if (bytes.empty()) {
        error = path + ": empty file";
        return false;
    }
    // The base name is the text after the last '/'; with no slash, npos + 1 wraps to 0 and the
    // whole path is kept.
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (!_LP_load_levelpack(base.c_str(), bytes.data(), bytes.size(), pack)) {
        error = path + ": " + LP_load_error;
        return false;
    }
    for (int i = 0; i < (*pack)->level_count; i++) {
        LevelpackEntry &e = (*pack)->entries[i];
        std::string why;
        if (!L_load_from_raw_data(uint8_t(i), e.raw_data, e.raw_len))
            why = L_load_error[0] ? L_load_error : "does not load";
        else if (!L_check())
            why = "refused by the level check";
        else if (!(e.name = strdup(l->name)))
            why = "out of memory";
        else
            e.level_value = l->extra_value; // taken as the game's acceptance takes it
        // L_end_level runs for every level, failed or not, before the check, so no level stays
        // loaded when the function returns.
        L_end_level();
        if (!why.empty()) {
            error = path + ": level " + std::to_string(i) + ": " + why;
            LP_free_levelpack(pack);
            return false;
        }
    }
    return true;
}
