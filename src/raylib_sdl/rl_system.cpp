// Opening web pages with the desktop's opener. The address goes to the opener
// as one argument of a directly started process, never through a shell, and
// only http and https addresses are accepted.
#include "rl_sdl.h"
#include "rl_test.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

static std::string _rl_url_opener = "xdg-open";
static int _rl_url_calls = 0;

int RLT_GetOpenURLCount(void) { return _rl_url_calls; }

void RLT_SetURLOpener(const char *program) {
    _rl_url_opener = (program && program[0]) ? program : "xdg-open";
}

// SDL keeps a clipboard of its own when the video driver has none (the tests'
// dummy driver), so a copy then a paste works headless too.
void SetClipboardText(const char *text) {
    if (SDL_SetClipboardText(text != nullptr ? text : "") != 0)
        SDL_Log("SYSTEM: the clipboard refused the text: %s", SDL_GetError());
}

const char *GetClipboardText(void) {
    static std::string kept;
    char *text = SDL_GetClipboardText();
    kept = text != nullptr ? text : "";
    SDL_free(text);
    return kept.c_str();
}

void OpenURL(const char *url) {
    _rl_url_calls++;
    if (url == nullptr || !rl_url_acceptable(url)) {
        SDL_Log("SYSTEM: refused to open \"%s\"", url ? url : "(null)");
        return;
    }
    std::string program = _rl_url_opener;
    std::string address = url;
    char *argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        SDL_Log("SYSTEM: could not start %s", program.c_str());
        return;
    }
    // Reap the opener when it exits so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// The desktop's store is its folder, always kept; tests stand in for a browser's.
static int _rl_store_state = STORE_KEPT;
static bool _rl_store_writes_fail = false;

void RLT_SetStoreState(int state) {
    _rl_store_writes_fail = state == STORE_FAILING;
    if (!_rl_store_writes_fail) _rl_store_state = state;
}

// A file written on the desktop is already on disk: save_atomically synced it.
// A browser learns that its store fails only from a write.
void rl_files_saved(const char *) {
    if (_rl_store_writes_fail) _rl_store_state = STORE_FAILING;
}

int GetStoreState(void) { return _rl_store_state; }

void ReleaseThreadResources(void) { SDL_TLSCleanup(); }
