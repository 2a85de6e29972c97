// Which addresses OpenURL passes on, on the desktop and in the browser alike.
#include "rl_internal.h"

#include <cstring>
#include <strings.h>

static bool _rl_starts_with_nocase(const char *s, const char *prefix) {
    return strncasecmp(s, prefix, std::strlen(prefix)) == 0;
}

// A web address: the scheme, something after it, and no control characters
// or spaces that a desktop opener might split or misread.
bool rl_url_acceptable(const char *url) {
    size_t skip = _rl_starts_with_nocase(url, "https://")  ? 8
                  : _rl_starts_with_nocase(url, "http://") ? 7
                                                           : 0;
    if (skip == 0 || url[skip] == '\0') return false;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(url); *p; p++) {
        if (*p <= 0x20 || *p == 0x7f) return false;
    }
    return true;
}
