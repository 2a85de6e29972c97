// The data-directory path rule and a hexadecimal dump for diagnostics.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char *DATA_DIR = "data/";
constexpr const char *SAVE_SUFFIX = ".sav";

// Characters of "data/" + name [+ suffix], without the terminating zero.
size_t get_file_path_len(const char *file_name, const char *suffix);
// Writes "data/" + name [+ suffix] into dest, which has room for
// get_file_path_len + 1 characters. suffix may be null.
void get_file_path(char *dest, const char *file_name, const char *suffix);

// 16 bytes a line in two groups of 8, to standard output.
void print_hex(const uint8_t *data, size_t length);
