// The configuration reader over any file contents.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/config.h"

static char _fuzz_dir[] = "/tmp/pv-fuzz-config-XXXXXX";

static void _fuzz_cleanup() { std::filesystem::remove_all(_fuzz_dir); }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The reader looks in data/ of the working directory: give it a private one.
    // (Corpus paths given to the fuzzer must therefore be absolute.)
    if (!mkdtemp(_fuzz_dir) || chdir(_fuzz_dir) != 0 || mkdir("data", 0755) != 0) abort();
    atexit(_fuzz_cleanup);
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
