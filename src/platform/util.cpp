/*
 * Builds data-file paths as DATA_DIR, then the name, then an optional suffix, and dumps bytes in
 * hexadecimal to standard output.
 */
#include "platform/util.h"

#include <cstdio>
#include <cstring>

size_t get_file_path_len(const char *file_name, const char *suffix) {
    return strlen(DATA_DIR) + strlen(file_name) + (suffix ? strlen(suffix) : 0);
}

void get_file_path(char *dest, const char *file_name, const char *suffix) {
    size_t n = strlen(DATA_DIR);
    memcpy(dest, DATA_DIR, n);
    size_t f = strlen(file_name);
    memcpy(dest + n, file_name, f);
    n += f;
    if (suffix) {
        size_t s = strlen(suffix);
        memcpy(dest + n, suffix, s);
        n += s;
    }
    dest[n] = 0;
}

void print_hex(const uint8_t *data, size_t length) {
    printf("\n");
    // Counting from 1 puts a gap after every 8th byte and a newline after every 16th; a length of
    // 0 prints only two newlines.
    for (size_t i = 1; i <= length; i++) {
        printf("%02x ", data[i - 1]);
        if (i % 8 == 0) printf("  ");
        if (i % 16 == 0) printf("\n");
    }
    printf("\n");
}
