// A readable text form of one level, for level design, tests and review in
// diffs. It holds exactly what the raw level data holds (see
// docs/level_text_format.md), plus an optional winning move string and the
// fewest moves that win the level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LevelText {
    std::vector<uint8_t> raw; // raw level data, loadable
    std::string solution;     // moves over 'L', 'R', 'A'; empty when none is recorded
    int optimal = -1;         // the fewest moves that win the level; -1 when not recorded
    // The analyser's measures, recorded for review; -1 when not recorded.
    long long states = -1; // reachable resting states
    int dead_tenths = -1;  // share of them that can no longer be won, in tenths of a percent
    int traps = -1;        // states on the optimal route with a move that loses
};

// Parses the text form; on failure *error says "line L, column C: what".
bool L_text_parse(const std::string &text, LevelText *out, std::string *error);

// Writes the text form of loadable raw level data; false (with *error) when
// the data does not load.
// The analyser's figures, written when not -1, follow `optimal`.
bool L_text_write(const uint8_t *raw, size_t length, const std::string &solution, std::string *out,
                  std::string *error, int optimal = -1, long long states = -1, int dead_tenths = -1,
                  int traps = -1);

// Character of a cell code in the grid block; '?' for codes without one.
char L_text_cell_char(uint8_t code);

// Quoted texts (names): printable ASCII as is, '"' and '\\' escaped with a
// backslash, every other byte as \xHH. Unquoting starts at *pos, which must be
// at the opening quote, and leaves *pos after the closing one.
void L_text_quote(std::string &out, const char *text);
bool L_text_unquote(const std::string &s, size_t *pos, std::string *out, std::string *error);
