// Shared set-up of the editor tests: levels written in the level text form,
// loaded into l, and read back as text so that a test states the whole
// outcome of an edit in a line or two.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pvedit {

// A walled 15 x 20 room in the level text form; `rows` replace grid rows by
// number (20 characters each), `objects` holds the object lines.
std::string room(std::initializer_list<std::pair<int, const char *>> rows,
                 const std::string &objects);

// Ends any level in l and loads the text there; fails the test when the text
// does not parse or load.
void load_into_l(const std::string &text);
// The raw level data of a text (the test fails when it does not parse).
std::vector<unsigned char> raw_of(const std::string &text);

// The text form of l.
std::string text_of_l();
// The object lines of l, one a line, leaving out "keycard none", "reader
// none" and "exit none".
std::string objects_of_l();
// Row r of l's grid in the text form's characters.
std::string grid_row_of_l(int r);

// realloc fails from the n-th call on (1 = the next call) while armed; the
// test binary routes realloc through this switch (tests/editor/CMakeLists.txt).
void fail_realloc_from(int n);
void realloc_ok();
int reallocs_failed();

// The n-th malloc of exactly `size` bytes (any size for 0) made by this thread
// fails, once; the test binary routes malloc through this switch too.
void fail_malloc_of_size(std::size_t size, int n);
void malloc_ok();
int mallocs_failed();

} // namespace pvedit
