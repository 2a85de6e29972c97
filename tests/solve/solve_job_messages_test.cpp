// The bytes the searches beside the frame loop are asked and answered in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solve/solve_job_messages.h"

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

// A flag is one byte, 0 or 1: any other byte refuses the message rather than
// make a bool of it.
TEST(SolveWire, AFlagIsZeroOrOne) {
    for (const std::uint8_t byte : {0, 1, 2, 10, 255}) {
        SCOPED_TRACE(int(byte));
        SolveWire out;
        out.put(byte);
        SolveWire in = wire_of(out);
        EXPECT_EQ(in.get<bool>(), byte == 1);
        EXPECT_EQ(in.ok, byte <= 1);
    }
}

TEST(SolveWire, ANegativeSizeIsAnEmptyMessage) {
    const char byte = 1;
    SolveWire in(&byte, -5);
    EXPECT_TRUE(in.bytes.empty());
}

// Every message read back as it was written, with the figures a real search
// gives and at the edges of their ranges.
template <typename T> T round_trip(const T &m) {
    T back{};
    EXPECT_TRUE(solve_job_decode(solve_job_encode(m), &back));
    return back;
}

TEST(SolveJobMessages, EachMessageReadsBackAsWritten) {
    const std::vector<std::uint8_t> raw = {7, 'L', 'e', 'v', 'e', 'l', 0, 1, 2, 3};
    const std::vector<std::uint8_t> state(37, 0xA5);
    for (const SolveHintRequest &m :
         {SolveHintRequest{1000000, 8.0, raw, state}, SolveHintRequest{0, 0.0, {}, {}},
          SolveHintRequest{UINT64_MAX, 1e300, raw, {}}}) {
        const SolveHintRequest back = round_trip(m);
        EXPECT_EQ(back.max_states, m.max_states);
        EXPECT_EQ(back.max_seconds, m.max_seconds);
        EXPECT_EQ(back.raw, m.raw);
        EXPECT_EQ(back.state, m.state);
    }
    for (const SolveVerdictRequest &m :
         {SolveVerdictRequest{1000000, 20.0, raw}, SolveVerdictRequest{1, 0.5, {}}}) {
        const SolveVerdictRequest back = round_trip(m);
        EXPECT_EQ(back.max_states, m.max_states);
        EXPECT_EQ(back.max_seconds, m.max_seconds);
        EXPECT_EQ(back.raw, m.raw);
    }
    for (const SolveHintAnswer &m :
         {SolveHintAnswer{SOLVE_ENDED_WINNABLE, {{state, 'R'}, {{1, 2}, 'A'}, {{}, 'L'}}},
          SolveHintAnswer{SOLVE_ENDED_UNWINNABLE, {}}, SolveHintAnswer{SOLVE_ENDED_TOO_DEEP, {}}})
        EXPECT_EQ(round_trip(m), m);
    for (const SolveVerdictAnswer &m : {SolveVerdictAnswer{SOLVE_ENDED_WINNABLE, 23},
                                        SolveVerdictAnswer{SOLVE_ENDED_UNPLAYABLE, 0},
                                        SolveVerdictAnswer{SOLVE_ENDED_CALLED_OFF, UINT32_MAX}})
        EXPECT_EQ(round_trip(m), m);
}

// A message cut short, or with bytes left over, or whose fields hold what no
// search writes, is refused rather than half read.
template <typename T> bool refuses_every_cut_and_extension(const std::vector<std::uint8_t> &bytes) {
    T m{};
    for (std::size_t n = 0; n < bytes.size(); n++)
        if (solve_job_decode(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n), &m))
            return false;
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    return !solve_job_decode(longer, &m) && solve_job_decode(bytes, &m);
}

// The designer panel's figures: every field written, read back in place.
SolveMeasureAnswer measured_answer() {
    SolveMeasureAnswer m;
    m.ended = SOLVE_ENDED_WINNABLE;
    m.opt = 17;
    m.states = 758;
    m.dead = 576;
    m.traps = 3;
    m.first_trap = 6;
    m.random_win = 0.0303;
    m.walks = 11;
    m.walk_run = 6;
    m.repeat_share = 0.25;
    m.decisions = 7;
    m.open_cells = 31;
    m.unused_cells = 6;
    m.inert_measured = true;
    m.settling = {2};
    m.inert = {SOLVE_OBJECT_BARREL, 4, 9, SOLVE_OBJECT_ONE_WAY, 5, 7};
    m.route = {211, 210, 89};
    m.route_traps = {0, 1, 0};
    return m;
}

TEST(SolveJobMessages, TheDesignerPanelsFiguresReadBackAsWritten) {
    const SolveMeasureRequest request{1000000, 20.0, {7, 'L', 'e', 'v', 'e', 'l', 0, 1}};
    const SolveMeasureRequest back = round_trip(request);
    EXPECT_EQ(back.max_states, request.max_states);
    EXPECT_EQ(back.max_seconds, request.max_seconds);
    EXPECT_EQ(back.raw, request.raw);
    EXPECT_EQ(round_trip(measured_answer()), measured_answer());
    SolveMeasureAnswer deep;
    deep.ended = SOLVE_ENDED_TOO_DEEP;
    deep.states = 1000000;
    EXPECT_EQ(round_trip(deep), deep);
    EXPECT_TRUE(
        refuses_every_cut_and_extension<SolveMeasureAnswer>(solve_job_encode(measured_answer())));
    EXPECT_TRUE(refuses_every_cut_and_extension<SolveMeasureRequest>(solve_job_encode(request)));
    // The route and its trap marks go together, and objects come in threes.
    SolveMeasureAnswer odd = measured_answer();
    SolveMeasureAnswer read;
    odd.route_traps.pop_back();
    EXPECT_FALSE(solve_job_decode(solve_job_encode(odd), &read));
    odd = measured_answer();
    odd.inert.pop_back();
    EXPECT_FALSE(solve_job_decode(solve_job_encode(odd), &read));
}

TEST(SolveJobMessages, AMessageNotWholeIsRefused) {
    const std::vector<std::uint8_t> raw = {3, 'A', 'b', 0};
    EXPECT_TRUE(refuses_every_cut_and_extension<SolveHintRequest>(
        solve_job_encode(SolveHintRequest{5, 1.0, raw, {9, 9}})));
    EXPECT_TRUE(refuses_every_cut_and_extension<SolveVerdictRequest>(
        solve_job_encode(SolveVerdictRequest{5, 1.0, raw})));
    EXPECT_TRUE(refuses_every_cut_and_extension<SolveHintAnswer>(
        solve_job_encode(SolveHintAnswer{SOLVE_ENDED_WINNABLE, {{{1, 2, 3}, 'L'}, {{4}, 'A'}}})));
    EXPECT_TRUE(refuses_every_cut_and_extension<SolveVerdictAnswer>(
        solve_job_encode(SolveVerdictAnswer{SOLVE_ENDED_WINNABLE, 9})));

    SolveHintAnswer hint;
    SolveVerdictAnswer verdict;
    EXPECT_FALSE(solve_job_decode(
        solve_job_encode(SolveHintAnswer{SOLVE_ENDED_WINNABLE, {{{1}, 'X'}}}), &hint))
        << "a move the solver never writes";
    EXPECT_FALSE(solve_job_decode(solve_job_encode(SolveVerdictAnswer{SOLVE_ENDED_TOO_DEEP + 1, 0}),
                                  &verdict))
        << "an ending that does not exist";
    // A route count far beyond what the bytes could hold is refused before
    // anything is made for it.
    SolveWire huge;
    huge.put(std::uint8_t{SOLVE_ENDED_WINNABLE});
    huge.put(std::uint32_t{0xFFFFFFFF});
    EXPECT_FALSE(solve_job_decode(huge.bytes, &hint));
}

} // namespace
