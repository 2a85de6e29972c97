// The configuration reader over any file contents.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/config.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The reader looks in data/ of the working directory: give it a private one.
    FZ_enter_scratch_dir("config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = fopen(CONFIG_PATH, "wb");
    if (!f) abort();
    fwrite(data, 1, size, f);
    fclose(f);
    volatile Config c = config_load();
    (void)c;
    return 0;
}
