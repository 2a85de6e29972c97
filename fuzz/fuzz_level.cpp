// Raw level data: never a crash, and whatever loads comes back byte for byte,
// through the record and through the text form.
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/level.h"
#include "data/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Level *lv = nullptr;
    if (!L_load_level_from_raw_data(0, data, size, &lv)) return lv == nullptr ? 0 : (abort(), 0);
    uint8_t *raw = nullptr;
    uint32_t len = 0;
    char *name = nullptr;
    int32_t extra = 0;
    L_level_to_raw(lv, &raw, &len, &name, &extra);
    if (!raw || len != size || memcmp(raw, data, size) != 0 || strcmp(name, lv->name) != 0) abort();
    L_free_raw_data(raw, name);
    L_unload_level(lv);
    free(lv);

    std::string text, error;
    LevelText back;
    if (!L_text_write(data, size, "", &text, &error) || !L_text_parse(text, &back, &error) ||
        back.raw.size() != size || memcmp(back.raw.data(), data, size) != 0)
        abort();
    return 0;
}
