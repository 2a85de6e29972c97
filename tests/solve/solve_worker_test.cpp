// The bytes the browser build's search worker and the game send each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solve/solve_worker.h"

namespace {

SolveWire wire_of(const SolveWire &written) {
    std::vector<std::uint8_t> bytes = written.bytes;
    return SolveWire(reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()));
}

TEST(SolveWire, ReadsBackWhatWasWrittenInOrder) {
    SolveWire out;
    out.put(std::uint64_t{1000000});
    out.put(8.5);
    out.put_bytes({1, 2, 3});
    out.put_bytes({});
    out.put(std::uint8_t{6});
    SolveWire in = wire_of(out);
    EXPECT_EQ(in.get<std::uint64_t>(), 1000000u);
    EXPECT_EQ(in.get<double>(), 8.5);
    EXPECT_EQ(in.get_bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(in.get_bytes().empty());
    EXPECT_EQ(in.get<std::uint8_t>(), 6);
    EXPECT_TRUE(in.ok);
}

// A short or damaged message answers zeros and says so, and reads nothing
// beyond its end whatever its length fields claim.
TEST(SolveWire, AShortMessageIsRefusedNotOverread) {
    SolveWire out;
    out.put_bytes({9, 9, 9, 9});
    SolveWire cut = wire_of(out);
    cut.bytes.resize(cut.bytes.size() - 1);
    EXPECT_TRUE(cut.get_bytes().empty());
    EXPECT_FALSE(cut.ok);

    SolveWire huge;
    huge.put(std::uint32_t{0xFFFFFFFF});
    SolveWire in = wire_of(huge);
    EXPECT_TRUE(in.get_bytes().empty());
    EXPECT_FALSE(in.ok);

    SolveWire empty(nullptr, 0);
    EXPECT_EQ(empty.get<std::uint32_t>(), 0u);
    EXPECT_FALSE(empty.ok);
    // Once refused, later reads stay refused even where bytes would fit.
    SolveWire after = wire_of(out);
    after.bytes.resize(2);
    after.get<std::uint32_t>();
    after.bytes.assign(8, 7);
    EXPECT_EQ(after.get<std::uint8_t>(), 0);
    EXPECT_FALSE(after.ok);
}

TEST(SolveWire, ANegativeSizeIsAnEmptyMessage) {
    const char byte = 1;
    SolveWire in(&byte, -5);
    EXPECT_TRUE(in.bytes.empty());
}

} // namespace
