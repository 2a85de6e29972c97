// Shared pieces of plumvault-pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Levelpack;

// Exit codes: 0 done, 1 bad input, 2 wrong use.
constexpr int PACK_OK = 0;
constexpr int PACK_BAD = 1;
constexpr int PACK_USAGE = 2;

// Whole regular files; false with a message naming the file.
bool pack_read_file(const std::string &path, std::vector<uint8_t> &bytes, std::string &error);
bool pack_write_file(const std::string &path, const std::string &bytes, std::string &error);

// Parses a pack file and loads every level, as the game's acceptance does
// except for the built-in checksum. On failure *error says what and where.
bool pack_load_checked(const std::string &path, Levelpack **pack, std::string &error);

int pack_export(const std::string &lvp, const std::string &dir);
int pack_build(const std::string &dir, const std::string &out, const std::string *name,
               const std::string *author);
