// Whole-file reading and writing. Saving is atomic: the bytes go to a
// temporary file in the same directory, which is flushed to disk and then
// renamed over the old file, so a crash or power cut mid-save leaves either
// the old file or the new one, never a torn mix.
#include "raylib.h"
#include "rl_hooks.h"
#include "rl_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static RLT_FileReadHook _rl_file_read_hook = nullptr;
static void *_rl_file_read_hook_user = nullptr;

void RLT_SetFileReadHook(RLT_FileReadHook hook, void *user) {
    _rl_file_read_hook = hook;
    _rl_file_read_hook_user = user;
}

// A program may load files on two threads at once (sounds while the window
// opens): the hook hears of them one at a time.
static std::mutex _rl_file_read_hook_lock;

void rl_note_file_read(const char *fileName) {
    if (_rl_file_read_hook == nullptr || fileName == nullptr) return;
    std::lock_guard<std::mutex> one_at_a_time(_rl_file_read_hook_lock);
    _rl_file_read_hook(fileName, _rl_file_read_hook_user);
}

unsigned char *LoadFileData(const char *fileName, int *dataSize) {
    if (dataSize) *dataSize = 0;
    if (fileName == nullptr) return nullptr;
    rl_note_file_read(fileName);
    FILE *f = std::fopen(fileName, "rb");
    if (f == nullptr) return nullptr;
    unsigned char *data = nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        st.st_size < 0x7fffffff) {
        data = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(st.st_size)));
        size_t got = data ? std::fread(data, 1, static_cast<size_t>(st.st_size), f) : 0;
        if (data && got == static_cast<size_t>(st.st_size)) {
            if (dataSize) *dataSize = static_cast<int>(got);
        } else {
            std::free(data);
            data = nullptr;
        }
    }
    std::fclose(f);
    return data;
}

void UnloadFileData(unsigned char *data) { std::free(data); }

static bool write_all(int fd, const unsigned char *bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

static bool save_atomically(const char *fileName, const void *data, size_t size) {
    if (fileName == nullptr || fileName[0] == '\0' || (data == nullptr && size > 0)) return false;
    // One fixed temporary name per file: a save cut short leaves at most one
    // stale temporary beside it, which the next save reuses.
    std::string tmp = std::string(fileName) + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The new file takes the place of the old one with the old one's
    // permissions, as an overwrite in place would keep them.
    mode_t mode = 0644;
    struct stat old;
    if (stat(fileName, &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    bool ok = write_all(fd, static_cast<const unsigned char *>(data), size);
    ok = ok && fchmod(fd, mode) == 0;
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && std::rename(tmp.c_str(), fileName) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = fileName;
    size_t slash = dir.find_last_of('/');
    dir = (slash == std::string::npos) ? "." : dir.substr(0, slash == 0 ? 1 : slash);
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool SaveFileData(const char *fileName, void *data, int dataSize) {
    if (dataSize < 0 || !save_atomically(fileName, data, static_cast<size_t>(dataSize))) {
        return false;
    }
    rl_files_saved(fileName);
    return true;
}

bool SaveFileText(const char *fileName, const char *text) {
    if (text == nullptr || !save_atomically(fileName, text, std::strlen(text))) return false;
    rl_files_saved(fileName);
    return true;
}

bool FileExists(const char *fileName) {
    struct stat st;
    return fileName != nullptr && stat(fileName, &st) == 0;
}
