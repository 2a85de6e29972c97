// Vault records: the optimal counts of the level texts, known to the game by
// each level's raw data, and what counts as won at the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/levelpack.h"
#include "data/vault_records.h"
#include "pack_fixture.h"
#include "pv_test.h"

namespace {

TEST(VaultRecords, EveryShippedLevelHasTheOptimalCountOfItsText) {
    const std::vector<pvtest::ShippedLevel> levels = pvtest::shipped_levels();
    ASSERT_FALSE(levels.empty());
    for (const pvtest::ShippedLevel &s : levels) {
        SCOPED_TRACE(s.file);
        ASSERT_TRUE(s.parsed);
        ASSERT_GT(s.level.optimal, 0);
        EXPECT_EQ(VR_record(s.level.raw.data(), s.level.raw.size()),
                  static_cast<std::uint32_t>(s.level.optimal));
    }
}

// The pack the game plays holds exactly those levels: each has a record.
TEST(VaultRecords, EveryLevelOfTheBuiltInPackHasARecord) {
    const pvdata::Bytes file = pvdata::read_bytes(pvtest::source_path("data/levels.lvp"));
    Levelpack *pack = nullptr;
    ASSERT_TRUE(_LP_load_levelpack("levels.lvp", file.data(), file.size(), &pack));
    ASSERT_GT(pack->level_count, 0);
    for (int i = 0; i < pack->level_count; i++)
        EXPECT_GT(VR_record(pack->entries[i].raw_data, pack->entries[i].raw_len), 0u)
            << "level " << i;
    LP_free_levelpack(&pack);
}

// An edited level is another level: one byte changed, or one byte fewer.
TEST(VaultRecords, ALevelChangedInAnyWayHasNone) {
    const pvtest::ShippedLevel s = pvtest::shipped_levels().front();
    std::vector<std::uint8_t> raw = s.level.raw;
    ASSERT_GT(VR_record(raw.data(), raw.size()), 0u);
    raw[raw.size() / 2] ^= 1;
    EXPECT_EQ(VR_record(raw.data(), raw.size()), 0u);
    EXPECT_EQ(VR_record(s.level.raw.data(), s.level.raw.size() - 1), 0u);
    EXPECT_EQ(VR_record(nullptr, 0), 0u);
}

TEST(VaultRecords, AtTheRecordMeansWonInNoMoreMovesThanIt) {
    struct Case {
        std::uint32_t best, record;
        bool at;
    };
    const Case cases[] = {{19, 19, true}, {20, 19, false}, {18, 19, true},
                          {0, 19, false}, {19, 0, false},  {0, 0, false}};
    for (const Case &c : cases)
        EXPECT_EQ(VR_at_record(c.best, c.record), c.at) << c.best << " against " << c.record;
}

// Three shipped levels and an edited one: won at the record, above it,
// never won, and won (without any record to match).
TEST(VaultRecords, APackCountsItsLevelsWonAtTheRecord) {
    const std::vector<pvtest::ShippedLevel> shipped = pvtest::shipped_levels();
    ASSERT_GE(shipped.size(), 3u);
    std::vector<std::uint8_t> edited = shipped[0].level.raw;
    edited[edited.size() / 2] ^= 1;
    std::vector<LevelpackEntry> entries(4);
    const std::vector<std::uint8_t> *raws[] = {&shipped[0].level.raw, &shipped[1].level.raw,
                                               &shipped[2].level.raw, &edited};
    const std::uint32_t pars[] = {static_cast<std::uint32_t>(shipped[0].level.optimal),
                                  static_cast<std::uint32_t>(shipped[1].level.optimal) + 1, 0, 5};
    for (int i = 0; i < 4; i++) {
        entries[i].raw_data = const_cast<std::uint8_t *>(raws[i]->data());
        entries[i].raw_len = static_cast<std::uint32_t>(raws[i]->size());
        entries[i].par = pars[i];
    }
    Levelpack pack{};
    pack.level_count = 4;
    pack.entries = entries.data();
    EXPECT_EQ(VR_count_at_record(&pack), 1);
    entries[1].par--;
    EXPECT_EQ(VR_count_at_record(&pack), 2);
    EXPECT_EQ(VR_count_at_record(nullptr), 0);
}

} // namespace
