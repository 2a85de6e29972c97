/*
 * Keeps one heap copy of a level handed over as raw bytes, played instead of a pack entry until
 * the test ends; starting ends any earlier test, so at most one copy lives.
 */
#include "play/level_test_play.h"

#include <cstdlib>
#include <cstring>

#include "data/levelpack.h"

LevelTestPlay *L_test_play = nullptr;

bool L_test_play_start(const std::uint8_t *raw_data, std::uint32_t raw_len, std::uint8_t index) {
    L_test_play_end();
    if (raw_data == nullptr || raw_len == 0) return false;
    auto *test = static_cast<LevelTestPlay *>(std::malloc(sizeof(LevelTestPlay)));
    auto *copy = static_cast<std::uint8_t *>(std::malloc(raw_len));
    // Either allocation may fail alone; freeing both covers each case, since freeing null does
    // nothing.
    if (test == nullptr || copy == nullptr) {
        std::free(test);
        std::free(copy);
        return false;
    }
    std::memcpy(copy, raw_data, raw_len);
    *test = LevelTestPlay{copy, raw_len, index};
    L_test_play = test;
    return true;
}

void L_test_play_end(void) {
    if (L_test_play == nullptr) return;
    std::free(L_test_play->raw_data);
    std::free(L_test_play);
    L_test_play = nullptr;
}

std::uint8_t L_play_index(void) {
    if (L_test_play != nullptr) return L_test_play->index;
    return lp != nullptr ? lp->current_level : 0;
}
