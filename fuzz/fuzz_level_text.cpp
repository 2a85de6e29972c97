// The level text form: any text either fails with a located message or gives
// a level that writes back to text that parses to the same bytes.
#include <cstdlib>
#include <string>

#include "data/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size), error, again;
    LevelText lt, back;
    if (!L_text_parse(text, &lt, &error)) {
        if (error.rfind("line ", 0) != 0 && error.rfind("level does not load", 0) != 0) abort();
        return 0;
    }
    if (!L_text_write(lt.raw.data(), lt.raw.size(), lt.solution, &again, &error) ||
        !L_text_parse(again, &back, &error) || back.raw != lt.raw || back.solution != lt.solution)
        abort();
    return 0;
}
