// A test play: the level screen plays a level handed to it (the editor's open
// level with its unsaved edits) instead of an entry of the pack, records
// nothing, writes nothing, and goes back to the editor when it is left.
#pragma once

#include <cstdint>

struct LevelTestPlay {
    std::uint8_t *raw_data; // the level played, owned
    std::uint32_t raw_len;
    std::uint8_t index; // the place of the level in the pack, for the pack total
};

// Null outside a test play.
extern LevelTestPlay *L_test_play;

// Starts a test play of a copy of the raw level data; false (nothing started)
// without memory for the copy.
bool L_test_play_start(const std::uint8_t *raw_data, std::uint32_t raw_len, std::uint8_t index);
// Ends it; the next level screen plays the pack again.
void L_test_play_end(void);
// The pack entry the level screen plays: the tested level's place, or the
// pack's current level.
std::uint8_t L_play_index(void);
