// The editor's pack operations in any order, then a save and a reload: the
// pack read back must hold exactly the name, author and levels a plain model
// of the same operations predicts.
//
// Input: a stream of operations, each a byte choosing the operation followed
// by its arguments (indices, directions, texts as a length byte and bytes,
// raw levels as a length byte and bytes).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/level.h"
#include "data/levelpack.h"
#include "fuzz_scratch.h"

namespace {

constexpr size_t MAX_OPS = 300;
const char *const PACK_FILE = "fuzz.lvp";

struct Reader {
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    std::vector<uint8_t> bytes() {
        size_t n = std::min<size_t>(byte(), size - pos);
        std::vector<uint8_t> out(data + pos, data + pos + n);
        pos += n;
        return out;
    }
};

// What the pack should hold; texts as a C string sees them.
struct Model {
    std::string name, author;
    std::vector<std::vector<uint8_t>> levels;
};

std::string c_text(const std::vector<uint8_t> &b) {
    std::string s(b.begin(), b.end());
    return s.substr(0, s.find('\0'));
}

// A text longer than its length byte carries is cut; anything else comes back whole.
bool text_matches(const char *got, const std::string &want) {
    const std::string g = got ? got : "";
    if (want.size() <= LP_TEXT_MAX) return g == want;
    return g.size() <= LP_TEXT_MAX && want.compare(0, g.size(), g) == 0;
}

void check_same(const Levelpack *p, const Model &m) {
    if (p->level_count != m.levels.size()) abort();
    if (p->level_count == 0 || p->entries == nullptr) abort();
    for (size_t i = 0; i < m.levels.size(); i++) {
        const LevelpackEntry &e = p->entries[i];
        if (e.raw_len != m.levels[i].size()) abort();
        if (e.raw_len && memcmp(e.raw_data, m.levels[i].data(), e.raw_len) != 0) abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    FZ_enter_scratch_dir("pack-edit");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A new pack as the editor starts one: a single empty level.
    lp = static_cast<Levelpack *>(calloc(1, sizeof(Levelpack)));
    lp->name = strdup("Fuzz");
    lp->author = strdup("Nobody");
    lp->file_name = strdup(PACK_FILE);
    lp->entries = static_cast<LevelpackEntry *>(calloc(1, sizeof(LevelpackEntry)));
    Model m{"Fuzz", "Nobody", {}};
    if (!LP_add_level()) abort();
    m.levels.emplace_back(EMPTY_LEVEL_RAW_DATA, EMPTY_LEVEL_RAW_DATA + EMPTY_LEVEL_RAW_DATA_LEN);
    // LP_add_level names the new level by its index inside the raw data.
    std::copy(lp->entries[0].raw_data, lp->entries[0].raw_data + lp->entries[0].raw_len,
              m.levels[0].begin());

    Reader in{data, size};
    for (size_t op = 0; op < MAX_OPS && in.more(); op++) {
        const size_t count = m.levels.size();
        switch (in.byte() % 6) {
        case 0: {
            const bool added = LP_add_level();
            if (added != (count < size_t(LP_MAX_LEVELS_EDIT))) abort();
            if (added) {
                const LevelpackEntry &e = lp->entries[count];
                m.levels.emplace_back(e.raw_data, e.raw_data + e.raw_len);
                if (e.raw_len != EMPTY_LEVEL_RAW_DATA_LEN) abort();
                // Named after its place: "Level #007" for the eighth.
                char digits[8];
                snprintf(digits, sizeof digits, "%03zu", count);
                if (memcmp(e.raw_data + 8, digits, 3) != 0) abort();
            }
            break;
        }
        case 1: {
            const uint8_t index = in.byte();
            const bool deleted = LP_delete_level(index);
            if (deleted != (count > 1 && index < count)) abort();
            if (deleted) m.levels.erase(m.levels.begin() + index);
            break;
        }
        case 2: {
            const uint8_t index = in.byte();
            const int8_t dir = (in.byte() & 1) ? 1 : -1;
            const int other = index + dir;
            const bool moved = LP_move_level(index, dir);
            if (moved != (index < count && other >= 0 && size_t(other) < count)) abort();
            if (moved) std::swap(m.levels[index], m.levels[size_t(other)]);
            break;
        }
        case 3:
            m.name = c_text(in.bytes());
            LP_set_name(m.name.c_str());
            break;
        case 4:
            m.author = c_text(in.bytes());
            LP_set_author(m.author.c_str());
            break;
        case 5: {
            const uint8_t index = in.byte();
            const std::vector<uint8_t> raw = in.bytes();
            const std::string name = c_text(in.bytes());
            LP_replace_raw_level(index, raw.data(), uint32_t(raw.size()), name.c_str(), 7);
            if (index < count) m.levels[index] = raw;
            break;
        }
        }
        check_same(lp, m);
        if (m.name != lp->name || m.author != lp->author) abort();
    }

    if (!LP_save_levelpack()) abort();
    Levelpack *back = nullptr;
    if (!LP_load_levelpack_from_file(PACK_FILE, &back)) abort();
    check_same(back, m);
    if (!text_matches(back->name, m.name) || !text_matches(back->author, m.author)) abort();
    LP_free_levelpack(&back);
    LP_end_levelpack();
    return 0;
}
