/*
 * Builds levels for the editor tests from the level text form, loads them into the global level l,
 * and reads l back as text, whole, as object lines or as one grid row. It also defines wrappers
 * for malloc and realloc that the test binary uses in place of the real ones, so a test can arm a
 * failure for a chosen call and count how many calls failed.
 */
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "data/level.h"
#include "data/level_text.h"
#include "pv_test.h"

namespace {
int realloc_countdown = 0; // 0: never fail
int realloc_failures = 0;

// Only the thread that armed the switch is failed: a search running beside the
// editor allocates too, and its allocations are not the ones under test.
std::atomic<std::size_t> malloc_fail_size{0};
std::atomic<int> malloc_countdown{0}; // 0: never fail
std::atomic<int> malloc_failures{0};
std::thread::id malloc_thread;
} // namespace

extern "C" void *__real_malloc(std::size_t size);
// Fails only while armed and only on the thread that armed it, and a size of 0 matches any size.
// The countdown reaches zero on the n-th matching call, which returns null, and stays at zero
// afterwards: fail_malloc_of_size(64, 2) fails only the second 64-byte malloc.
extern "C" void *__wrap_malloc(std::size_t size) {
    if (malloc_countdown.load() > 0 && std::this_thread::get_id() == malloc_thread) {
        const std::size_t wanted = malloc_fail_size.load();
        if ((wanted == 0 || size == wanted) && --malloc_countdown == 0) {
            malloc_failures++;
            return nullptr;
        }
    }
    return __real_malloc(size);
}

extern "C" void *__real_realloc(void *ptr, std::size_t size);
extern "C" void *__wrap_realloc(void *ptr, std::size_t size) {
    // After reaching zero the countdown is reset to 1, so every later call takes it to zero again
    // and fails: fail_realloc_from(3) lets two calls through and fails every call from the third
    // on until realloc_ok.
    if (realloc_countdown > 0 && --realloc_countdown == 0) {
        realloc_countdown = 1; // keep failing until realloc_ok
        realloc_failures++;
        return nullptr;
    }
    return __real_realloc(ptr, size);
}

namespace pvedit {

void fail_realloc_from(int n) {
    realloc_countdown = n;
    realloc_failures = 0;
}
void realloc_ok() { realloc_countdown = 0; }
int reallocs_failed() { return realloc_failures; }

void fail_malloc_of_size(std::size_t size, int n) {
    // The thread is recorded before the countdown is stored, because a nonzero countdown is what
    // arms the switch.
    malloc_thread = std::this_thread::get_id();
    malloc_failures = 0;
    malloc_fail_size = size;
    malloc_countdown = n;
}
void malloc_ok() { malloc_countdown = 0; }
int mallocs_failed() { return malloc_failures.load(); }

std::string room(std::initializer_list<std::pair<int, const char *>> rows,
                 const std::string &objects) {
    return pvtest::level_room({rows.begin(), rows.end()}, objects);
}

std::vector<unsigned char> raw_of(const std::string &text) {
    LevelText parsed;
    std::string error;
    EXPECT_TRUE(L_text_parse(text, &parsed, &error)) << error;
    return parsed.raw;
}

void load_into_l(const std::string &text) {
    // A level already in l is ended before the new one is loaded.
    if (l) L_end_level();
    const std::vector<unsigned char> raw = raw_of(text);
    ASSERT_TRUE(L_load_from_raw_data(0, raw.data(), raw.size())) << L_load_error;
}

std::string text_of_l() {
    if (!l) return "(no level)";
    std::uint8_t *data = nullptr;
    std::uint32_t length = 0;
    char *name = nullptr;
    std::int32_t extra = 0;
    // L_set_to_raw hands back the raw bytes and the name; both are freed before ok is checked, so
    // a failed write frees them too.
    L_set_to_raw(&data, &length, &name, &extra);
    std::string out, error;
    const bool ok = L_text_write(data, length, "", &out, &error);
    L_free_raw_data(data, name);
    EXPECT_TRUE(ok) << error;
    return out;
}

std::string objects_of_l() {
    std::istringstream in(text_of_l());
    std::string line, out;
    // -1 means "grid:" has not been seen yet, so every line before it is dropped; after it the
    // next LEVEL_ROWS lines are dropped, and only at zero are lines kept.
    int grid_rows_left = -1;
    while (std::getline(in, line)) {
        if (line == "grid:") {
            grid_rows_left = LEVEL_ROWS;
            continue;
        }
        if (grid_rows_left != 0) {
            if (grid_rows_left > 0) grid_rows_left--;
            continue;
        }
        if (line == "keycard none" || line == "reader none" || line == "exit none") continue;
        out += line + "\n";
    }
    return out;
}

std::string grid_row_of_l(int r) {
    std::string out;
    // Each cell of row r is mapped through L_text_cell_char, the character the text form uses for
    // it.
    for (int c = 0; c < LEVEL_COLS; c++)
        out += L_text_cell_char(l->grid[r][c]);
    return out;
}

} // namespace pvedit
