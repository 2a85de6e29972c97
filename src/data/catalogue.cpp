// Scanning the data directory for packs and keeping a row per accepted one.
// Entries are looked up as "data/" + name, so the working directory never changes.
#include "data/catalogue.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/levelpack.h"
#include "platform/util.h"

// The game plays only its built-in pack.
static const char *const _LP_BUILTIN_FILE = "levels.lvp";

// True when text ends with suffix; a suffix longer than the text fails before strcmp runs, so "a"
// against ".lvp" answers false.
static bool _U_ends_with(const char *text, const char *suffix) {
    size_t t = strlen(text), s = strlen(suffix);
    return t >= s && strcmp(text + t - s, suffix) == 0;
}

// Appends a heap copy of name and grows the array by one slot; if either allocation fails, the
// array and count stay as they were and the caller still owns them.
static bool _U_append(char ***files, int *count, const char *name) {
    char *copy = strdup(name);
    if (!copy) return false;
    char **grown = static_cast<char **>(realloc(*files, (*count + 1) * sizeof(char *)));
    if (!grown) {
        free(copy);
        return false;
    }
    grown[*count] = copy;
    *files = grown;
    (*count)++;
    return true;
}

// When false, *files is null and *count is 0; when true, the rows gathered so far are kept even if
// a copy failed, and the caller frees them with U_list_levelpack_files_free.
bool U_list_levelpack_files(char ***files, int *count) {
    *count = 0;
    *files = nullptr;
    DIR *dir = opendir(DATA_DIR);
    if (!dir) return false;
    while (dirent *entry = readdir(dir)) {
        std::string path = std::string(DATA_DIR) + entry->d_name;
        struct stat st;
        // Entries that stat cannot read, and directories such as "." and "..", are skipped.
        if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        // Only an entry named exactly like the built-in pack gets past this test, so the list
        // holds at most that one file.
        if (strcmp(entry->d_name, _LP_BUILTIN_FILE) != 0 || !_U_ends_with(entry->d_name, ".lvp"))
            continue;
        // A failed copy ends the scan; the rows already listed stay.
        if (!_U_append(files, count, entry->d_name)) break;
        printf("%s\n", entry->d_name);
    }
    closedir(dir);
    return true;
}

// Frees each name and then the array, and nulls *files, so a second call frees nothing.
void U_list_levelpack_files_free(char ***files, int count) {
    if (*files) {
        for (int i = 0; i < count; i++)
            free((*files)[i]);
        free(*files);
    }
    *files = nullptr;
}

// Copies the three strings and two numbers of lp into a new last row; if a strdup or the realloc
// fails, all three copies are freed (freeing null does nothing) and the list is left unchanged.
static bool _LP_add_preview(LevelpackPreview **list, int *count) {
    LevelpackPreview row{strdup(lp->name), strdup(lp->author), lp->level_count,
                         strdup(lp->file_name), lp->checksum};
    LevelpackPreview *grown = nullptr;
    if (row.name && row.author && row.file_name)
        grown = static_cast<LevelpackPreview *>(
            realloc(*list, (*count + 1) * sizeof(LevelpackPreview)));
    if (!grown) {
        free(row.name);
        free(row.author);
        free(row.file_name);
        return false;
    }
    grown[*count] = row;
    *list = grown;
    (*count)++;
    return true;
}

// A file that fails to load, or whose row cannot be added, is left out; each pack is ended before
// the next one loads, and any pack loaded before the call is ended first.
void LP_init_preview_list(LevelpackPreview **list, int *count) {
    *list = nullptr;
    *count = 0;
    if (lp) LP_end_levelpack();
    char **files = nullptr;
    int files_count = 0;
    if (!U_list_levelpack_files(&files, &files_count)) return;
    for (int i = 0; i < files_count; i++) {
        if (!LP_init_levelpack(files[i])) continue;
        _LP_add_preview(list, count);
        LP_end_levelpack();
    }
    U_list_levelpack_files_free(&files, files_count);
    for (int i = 0; i < *count; i++)
        printf("levelpack: %s, author: %s, levels: %d, file: %s\n", (*list)[i].name,
               (*list)[i].author, (*list)[i].level_count, (*list)[i].file_name);
}

void LP_free_preview_list(LevelpackPreview **list, int *count) {
    if (*list) {
        for (int i = 0; i < *count; i++) {
            free((*list)[i].name);
            free((*list)[i].author);
            free((*list)[i].file_name);
        }
        free(*list);
    }
    *list = nullptr;
    *count = 0;
}
