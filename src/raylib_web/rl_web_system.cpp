// Addresses open in a new tab; saved files are flushed to the browser's store.
#include "rl_web.h"

#include <cstdio>

extern "C" {
void rlweb_open_url(const char *url);
void rlweb_store_flush(void);
int rlweb_store_state(void);
void rlweb_clipboard_write(const char *text);
const char *rlweb_clipboard_read(void);
}

void SetClipboardText(const char *text) { rlweb_clipboard_write(text != nullptr ? text : ""); }

// The browser gives a page the clipboard only in a paste: the text of the last
// one (Ctrl+V reaches the page's paste event before the game's next frame).
const char *GetClipboardText(void) {
    const char *text = rlweb_clipboard_read();
    return text != nullptr ? text : "";
}

void OpenURL(const char *url) {
    if (url == nullptr || !rl_url_acceptable(url)) {
        std::fprintf(stderr, "SYSTEM: refused to open \"%s\"\n", url ? url : "(null)");
        return;
    }
    rlweb_open_url(url);
}

void rl_files_saved(const char *) { rlweb_store_flush(); }

int GetStoreState(void) { return rlweb_store_state(); }

// A page runs the loaders on its one thread.
void ReleaseThreadResources(void) {}
