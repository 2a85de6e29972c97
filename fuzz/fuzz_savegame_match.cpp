// A savegame matched against its pack, as the menu does when a pack is chosen
// for play: the catalogue, the pack's acceptance, then the savegame read over
// the pack's progress. The result, the loaded flag and every level's best move
// count must be what a plain reading of the two files predicts, and a savegame
// written back from the pack must read back the same.
//
// Input: two bytes (little-endian) giving the length n of the pack part; n
// bytes of a levelpack file without its last four bytes (the target appends
// their CRC-32 as the seal and expects that seal, as the pack_accept target
// does); the rest of the input is the savegame file, byte for byte.
//
// A pack that is refused because one of its levels does not load is still
// read with the plain reader and matched, so that the fuzzer need not keep
// every level valid to reach the savegame code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/levelpack.h"
#include "data/savegame.h"
#include "fuzz_scratch.h"
#include "platform/crc.h"

namespace {

const char *const PACK_PATH = "data/levels.lvp";
const char *const SAVE_PATH = "data/levels.lvp.sav";

// The savegame as its layout reads: name length N, the name, the pack's seal,
// the level count C, then C best move counts. Nothing may follow, and the
// count byte must be followed by at least three more bytes, so C is never 0.
struct Save {
    bool parsed = false;
    std::string name; // up to its first zero
    uint32_t checksum = 0;
    uint8_t count = 0;
    std::vector<uint32_t> pars;
};

uint32_t u32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Save read_save(const uint8_t *data, size_t size) {
    Save s;
    if (size == 0) return s;
    const size_t n = data[0];
    if (size < 6 + n) return s;
    const uint8_t count = data[5 + n];
    if (count == 0 || size != 6 + n + 4 * size_t(count)) return s;
    s.parsed = true;
    s.name.assign(reinterpret_cast<const char *>(data + 1), n);
    s.name = s.name.substr(0, s.name.find('\0'));
    s.checksum = u32(data + 1 + n);
    s.count = count;
    for (size_t i = 0; i < count; i++)
        s.pars.push_back(u32(data + 6 + n + 4 * i));
    return s;
}

// The pack into lp as the menu loads it; false when not even the plain reader takes it.
bool load_pack(bool *accepted) {
    LevelpackPreview *rows = nullptr;
    int count = 0;
    LP_init_preview_list(&rows, &count);
    if (lp != nullptr || count > 1) abort();
    *accepted = count == 1;
    if (*accepted && !LP_init_levelpack(rows[0].file_name)) abort();
    LP_free_preview_list(&rows, &count);
    if (*accepted) return true;
    return LP_load_levelpack_from_file("levels.lvp", &lp);
}

// SV_load on lp, checked against the prediction from the savegame's bytes.
void load_and_check(const Save &save) {
    const std::string name = lp->name;
    const uint8_t count = lp->level_count;
    const uint32_t checksum = lp->checksum;
    std::vector<uint32_t> before;
    for (int i = 0; i < count; i++)
        before.push_back(lp->entries[i].par);

    const bool match =
        save.parsed && save.name == name && save.checksum == checksum && save.count == count;
    bool loaded = !match; // must be overwritten
    const bool ok = SV_load(lp, &loaded);
    if (ok != (!save.parsed || match) || loaded != match) abort();
    // The pack itself stays as it was; only the best move counts change.
    if (lp->level_count != count || lp->checksum != checksum || name != lp->name) abort();
    for (int i = 0; i < count; i++)
        if (lp->entries[i].par != (match ? save.pars[size_t(i)] : before[size_t(i)])) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    LP_trace = false;
    // The catalogue lists what it finds on standard output; libFuzzer reports on standard error.
    if (freopen("/dev/null", "w", stdout) == nullptr) abort();
    FZ_enter_scratch_dir("savegame-match");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const size_t pack_len = size_t(data[0]) | size_t(data[1]) << 8;
    if (pack_len > size - 2) return 0;
    const uint8_t *body = data + 2;
    const uint8_t *save_bytes = body + pack_len;
    const size_t save_len = size - 2 - pack_len;

    const std::vector<uint8_t> pack = FZ_sealed(body, pack_len);
    const uint32_t crc = CRC32(body, pack_len);
    if (!FZ_write_file(PACK_PATH, pack.data(), pack.size()) ||
        !FZ_write_file(SAVE_PATH, save_bytes, save_len))
        abort();
    LP_expected_checksum = crc;

    bool accepted = false;
    if (!load_pack(&accepted)) {
        if (lp != nullptr) abort();
        return 0;
    }
    if (lp->checksum != crc) abort();
    if (accepted)
        for (int i = 0; i < lp->level_count; i++)
            if (lp->entries[i].par != 0) abort();
    const Save save = read_save(save_bytes, save_len);
    load_and_check(save);

    // What the game writes after a win must come back whole. A name longer than
    // the savegame's length byte can carry is cut, and no longer matches.
    if (!SV_write(lp)) abort();
    std::vector<uint32_t> pars;
    for (int i = 0; i < lp->level_count; i++) {
        pars.push_back(lp->entries[i].par);
        lp->entries[i].par = 0;
    }
    bool loaded = false;
    const bool ok = SV_load(lp, &loaded);
    const bool fits = strlen(lp->name) <= LP_TEXT_MAX;
    if (lp->level_count == 0) {
        if (!ok || loaded) abort(); // no count of levels to read back: taken as no progress
    } else if (fits && (!ok || !loaded)) {
        abort();
    }
    if (loaded)
        for (int i = 0; i < lp->level_count; i++)
            if (lp->entries[i].par != pars[size_t(i)]) abort();

    LP_end_levelpack();
    return 0;
}
