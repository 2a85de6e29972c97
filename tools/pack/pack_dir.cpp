// A pack as a directory of text files: "pack.txt" names the pack, its author
// and its levels in play order; each level is one file in the level text form.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/level_text.h"
#include "data/levelpack.h"
#include "pack_tool.h"

// The description file; list_text_files leaves it out, so it is never read as a level.
static const char *const PACK_DESCRIPTION = "pack.txt";

static int fail(const std::string &message) {
    fprintf(stderr, "plumvault-pack: %s\n", message.c_str());
    return PACK_BAD;
}

// For "out" or "out/" with "a.txt" this gives "out/a.txt"; an empty dir gives "a.txt" in the
// current directory.
static std::string join(const std::string &dir, const std::string &name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Index 7 gives "level_007.txt". Three digits cover every index a pack can hold (0 to 254), so a
// sorted listing puts the files in play order.
static std::string level_file_name(int index) {
    char name[32];
    snprintf(name, sizeof name, "level_%03d.txt", index);
    return name;
}

int pack_export(const std::string &lvp, const std::string &dir) {
    Levelpack *pack = nullptr;
    std::string error;
    if (!pack_load_checked(lvp, &pack, error)) return fail(error);
    // A directory that already exists is accepted, and files already in it with the same names are
    // overwritten.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        LP_free_levelpack(&pack);
        return fail(dir + ": " + strerror(errno));
    }
    // Name and author are quoted with L_text_quote, so parse_description reads them back through
    // L_text_unquote.
    std::string description = "; plumvault levelpack: the levels in play order\nname: ";
    L_text_quote(description, pack->name);
    description += "\nauthor: ";
    L_text_quote(description, pack->author);
    description += "\n";
    int status = PACK_OK;
    // The loop stops at the first level that fails. Its "level:" line is still added, but pack.txt
    // is then never written, and the level files written before the failure stay on disk.
    for (int i = 0; i < pack->level_count && status == PACK_OK; i++) {
        const LevelpackEntry &e = pack->entries[i];
        std::string text;
        std::string file = level_file_name(i);
        if (!L_text_write(e.raw_data, e.raw_len, "", &text, &error) ||
            !pack_write_file(join(dir, file), text, error))
            status = fail(error);
        description += "level: " + file + "\n";
    }
    if (status == PACK_OK && !pack_write_file(join(dir, PACK_DESCRIPTION), description, error))
        status = fail(error);
    // A name or author field that is not one plain text cannot come back unchanged.
    std::vector<uint8_t> original;
    uint8_t *rebuilt = nullptr;
    size_t rebuilt_len = 0;
    // The loaded pack is serialized again and compared with the file's own bytes. A difference
    // only gives a note and leaves the status alone. If the reread or the serialization fails, no
    // note is printed.
    if (status == PACK_OK && pack_read_file(lvp, original, error) &&
        LP_serialize(pack, &rebuilt, &rebuilt_len) &&
        (rebuilt_len != original.size() || memcmp(rebuilt, original.data(), rebuilt_len) != 0))
        fprintf(stderr,
                "plumvault-pack: note: %s: the name or author field is not a plain "
                "text; a build writes it normalized\n",
                lvp.c_str());
    // rebuilt is still null when serialization was not reached; free(nullptr) does nothing.
    free(rebuilt);
    LP_free_levelpack(&pack);
    return status;
}

// ---------------------------------------------------------------- build

struct PackSource {
    // The defaults used when pack.txt gives no name or author and the command line gives none
    // either.
    std::string name = "Untitled", author;
    std::vector<std::string> level_files;
};

// Bytes are copied unchanged; no encoding is checked here.
static bool read_text_file(const std::string &path, std::string &text, std::string &error) {
    std::vector<uint8_t> bytes;
    if (!pack_read_file(path, bytes, error)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Lines split on '\n' and lose a trailing '\r'. Blank lines and lines whose first non-blank is ';'
// are skipped. The key runs from the first non-blank to the first colon and is not trimmed, so
// "name :" gives the key "name " and is refused.
static bool parse_description(const std::string &path, const std::string &text, PackSource &src,
                              std::string &error) {
    size_t start = 0;
    int line_no = 0;
    bool seen_name = false, seen_author = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        line_no++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string::npos || line[pos] == ';') continue;
        // Columns are reported counting from 1: index 0 reads "column 1".
        auto where = [&](size_t column) {
            return path + ": line " + std::to_string(line_no) + ", column " +
                   std::to_string(column + 1) + ": ";
        };
        size_t colon = line.find(':', pos);
        std::string key = colon == std::string::npos ? "" : line.substr(pos, colon - pos);
        // value is the first non-blank after the colon, or the line's end when only blanks or
        // nothing follow.
        size_t value = colon == std::string::npos ? 0 : line.find_first_not_of(" \t", colon + 1);
        if (value == std::string::npos) value = line.size();
        if (key == "name" || key == "author") {
            bool &seen = key == "name" ? seen_name : seen_author;
            std::string &out = key == "name" ? src.name : src.author;
            std::string why;
            size_t at = value;
            if (seen) {
                error = where(pos) + key + " given twice";
                return false;
            }
            seen = true;
            // at moves past the quoted text, so a quoting error is reported at the column where it
            // was found.
            if (!L_text_unquote(line, &at, &out, &why)) {
                error = where(at) + why;
                return false;
            }
            // LP_TEXT_MAX is the limit tested; the message writes the number out as 254.
            if (out.size() > LP_TEXT_MAX) {
                error = where(value) + key + " longer than 254 characters";
                return false;
            }
            // Only blanks may follow the closing quote; the error points at the first other
            // character.
            if (line.find_first_not_of(" \t", at) != std::string::npos) {
                error = where(line.find_first_not_of(" \t", at)) + "unexpected text";
                return false;
            }
        } else if (key == "level") {
            // A level's file name is the rest of the line trimmed at both ends and is not quoted,
            // so inner spaces are kept: "level:   a b.txt  " gives "a b.txt". value > last when
            // only blanks follow the colon.
            size_t last = line.find_last_not_of(" \t");
            if (value > last || last == std::string::npos) {
                error = where(value) + "level needs a file name";
                return false;
            }
            // The same file may be listed twice, and it then plays twice.
            src.level_files.push_back(line.substr(value, last + 1 - value));
        } else {
            error = where(pos) + "expected name:, author: or level:";
            return false;
        }
    }
    return true;
}

// A name counts when it ends in ".txt" and is longer than four characters, so a file named just
// ".txt" is left out. Sorting is bytewise: "level_10.txt" comes before "level_9.txt".
static bool list_text_files(const std::string &dir, std::vector<std::string> &files,
                            std::string &error) {
    DIR *d = opendir(dir.c_str());
    if (!d) {
        error = dir + ": " + strerror(errno);
        return false;
    }
    while (dirent *entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 &&
            name != PACK_DESCRIPTION)
            files.push_back(name);
    }
    closedir(d);
    std::sort(files.begin(), files.end());
    return true;
}

// Frees only the first level_count entries and the array. name and author point into PackSource
// strings and are not freed here.
static void free_entries(Levelpack &pack) {
    for (int i = 0; i < pack.level_count; i++)
        free(pack.entries[i].raw_data);
    free(pack.entries);
}

int pack_build(const std::string &dir, const std::string &out, const std::string *name,
               const std::string *author) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(dir + ": not a directory");
    PackSource src;
    std::string error, text;
    std::string description = join(dir, PACK_DESCRIPTION);
    // With a pack.txt, it alone decides the levels, and a pack.txt listing none builds an empty
    // pack. Without one, every *.txt file in sorted order is used.
    if (stat(description.c_str(), &st) == 0) {
        if (!read_text_file(description, text, error) ||
            !parse_description(description, text, src, error))
            return fail(error);
    } else if (!list_text_files(dir, src.level_files, error)) {
        return fail(error);
    } else if (src.level_files.empty()) {
        // Most likely the wrong directory; an empty pack needs a pack.txt that says so.
        return fail(dir + ": no " + PACK_DESCRIPTION + " and no level files (*.txt)");
    }
    // Command-line values win over pack.txt.
    if (name) src.name = *name;
    if (author) src.author = *author;
    // Both strings are checked after the overrides, so a bad value from the command line is caught
    // too.
    for (const std::string *t : {&src.name, &src.author})
        if (t->size() > LP_TEXT_MAX || t->find('\0') != std::string::npos)
            return fail("pack name and author: at most 254 characters, no NUL");
    if (src.level_files.size() > 255)
        return fail("a pack holds at most 255 levels, " + std::to_string(src.level_files.size()) +
                    " given");

    Levelpack pack{};
    pack.name = src.name.data();
    pack.author = src.author.data();
    // One entry more than the number of files keeps calloc's count above zero, so even an empty
    // pack gets an array; the entries start zeroed.
    pack.entries =
        static_cast<LevelpackEntry *>(calloc(src.level_files.size() + 1, sizeof(LevelpackEntry)));
    if (!pack.entries) return fail("out of memory");
    for (const std::string &file : src.level_files) {
        std::string path = join(dir, file);
        LevelText level;
        if (!read_text_file(path, text, error) || !L_text_parse(text, &level, &error)) {
            free_entries(pack);
            // The parser's message gets the path in front unless it already starts with it.
            return fail(error.rfind(path, 0) == 0 ? error : path + ": " + error);
        }
        // level_count grows before malloc, so on an allocation failure free_entries frees this
        // entry's null raw_data along with the earlier ones.
        LevelpackEntry &e = pack.entries[pack.level_count++];
        e.raw_len = uint32_t(level.raw.size());
        e.raw_data = static_cast<uint8_t *>(malloc(level.raw.size()));
        if (!e.raw_data) {
            free_entries(pack);
            return fail("out of memory");
        }
        memcpy(e.raw_data, level.raw.data(), level.raw.size());
    }
    uint8_t *bytes = nullptr;
    size_t length = 0;
    bool ok = LP_serialize(&pack, &bytes, &length);
    free_entries(pack);
    if (!ok) return fail("cannot serialize the pack");
    // The checksum printed is the serialized pack's last four bytes, read little-endian.
    uint32_t seal = uint32_t(bytes[length - 4]) | uint32_t(bytes[length - 3]) << 8 |
                    uint32_t(bytes[length - 2]) << 16 | uint32_t(bytes[length - 1]) << 24;
    ok = pack_write_file(out, std::string(reinterpret_cast<char *>(bytes), length), error);
    free(bytes);
    if (!ok) return fail(error);
    printf("%s: %d levels, checksum %08x\n", out.c_str(), int(src.level_files.size()), seal);
    return PACK_OK;
}
