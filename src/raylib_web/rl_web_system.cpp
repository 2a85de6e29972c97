// Addresses open in a new tab; saved files are flushed to the browser's store.
#include "rl_web.h"

#include <cstdio>

extern "C" {
void rlweb_open_url(const char *url);
void rlweb_store_flush(void);
}

void OpenURL(const char *url) {
    if (url == nullptr || !rl_url_acceptable(url)) {
        std::fprintf(stderr, "SYSTEM: refused to open \"%s\"\n", url ? url : "(null)");
        return;
    }
    rlweb_open_url(url);
}

void rl_files_saved(const char *) { rlweb_store_flush(); }
