// Vault records: the fewest moves that win each built-in level, known to the
// game from its build. A player who has won a level can still try to match
// its record.
#pragma once

#include <cstddef>
#include <cstdint>

struct Levelpack;

// The record of the level with this raw data; 0 when it is none of the
// built-in levels (an edited level has none).
std::uint32_t VR_record(const std::uint8_t *raw, std::size_t length);
// A best count of `best` moves is at the record (or below it). Never for a
// level never won (best 0) or one without a record.
bool VR_at_record(std::uint32_t best, std::uint32_t record);
// The levels of the pack whose best count is at their record.
int VR_count_at_record(const Levelpack *pack);
