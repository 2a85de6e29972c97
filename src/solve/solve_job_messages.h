// The messages of the searches beside the frame loop (solve_job.h): each
// request and answer as a record, and the bytes it travels as. The browser's
// worker has memory of its own and takes only bytes, and the desktop's
// threads are handed the same bytes, so the layouts below are the ones the
// desktop's tests check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// How a search ended, as the hint and the verdict both read it.
enum : std::uint8_t {
    SOLVE_ENDED_CALLED_OFF = 0,
    SOLVE_ENDED_WINNABLE = 1,
    SOLVE_ENDED_UNWINNABLE = 2, // every resting state was seen and none wins
    SOLVE_ENDED_UNPLAYABLE = 3, // no player or no exit, or the data does not load
    SOLVE_ENDED_TOO_DEEP = 4,   // the limits were reached first
};

// The best next move from a resting state of a level.
struct SolveHintRequest {
    std::uint64_t max_states = 0;
    double max_seconds = 0.0;
    std::vector<std::uint8_t> raw;   // the level's raw data
    std::vector<std::uint8_t> state; // the resting state searched from
};

// A resting state on a shortest route and the move to make there (L, R or A).
struct SolveHintStep {
    std::vector<std::uint8_t> state;
    char move = 0;
    bool operator==(const SolveHintStep &) const = default;
};

// For a winnable state: the route from it, the asked state first. The rest
// of a shortest route is a shortest route from each of its states, so every
// step is a hint the player who follows them will ask for next.
struct SolveHintAnswer {
    std::uint8_t ended = SOLVE_ENDED_CALLED_OFF;
    std::vector<SolveHintStep> route;
    bool operator==(const SolveHintAnswer &) const = default;
};

// The editor's verdict on a level.
struct SolveVerdictRequest {
    std::uint64_t max_states = 0;
    double max_seconds = 0.0;
    std::vector<std::uint8_t> raw;
};

// What the editor shows of a level. More of the analyser's figures for the
// designer join here as fields, written and read below in the same order.
struct SolveVerdictAnswer {
    std::uint8_t ended = SOLVE_ENDED_CALLED_OFF;
    std::uint32_t moves = 0; // when winnable, at best
    bool operator==(const SolveVerdictAnswer &) const = default;
};

// The analyser's figures on a level, for the editor's designer panel.
struct SolveMeasureRequest {
    std::uint64_t max_states = 0;
    double max_seconds = 0.0;
    std::vector<std::uint8_t> raw;
};

// SOLVE_ENDED_WINNABLE or _UNWINNABLE when the whole graph was measured (the
// figures below are then known), else how the measuring ended.
struct SolveMeasureAnswer {
    std::uint8_t ended = SOLVE_ENDED_CALLED_OFF;
    std::uint32_t opt = 0;
    std::uint64_t states = 0;
    std::uint64_t dead = 0;
    std::uint32_t traps = 0;
    std::int32_t first_trap = -1;
    double random_win = 0.0;
    std::uint32_t walks = 0;
    std::uint32_t walk_run = 0;
    double repeat_share = 0.0;
    std::uint32_t decisions = 0;
    std::uint32_t open_cells = 0;
    std::uint32_t unused_cells = 0;
    bool inert_measured = false;
    std::vector<std::uint8_t> settling; // solids that move before the first move
    std::vector<std::uint8_t> inert;    // kind, row, col for each object that changes nothing
    std::vector<std::uint16_t> route;   // the player's cell in each state of the optimal route
    std::vector<std::uint8_t> route_traps;
    bool operator==(const SolveMeasureAnswer &) const = default;
};

// Each record to its bytes (may throw std::bad_alloc, as any copy does), and
// back: false for bytes that are not exactly one such record.
std::vector<std::uint8_t> solve_job_encode(const SolveHintRequest &m);
std::vector<std::uint8_t> solve_job_encode(const SolveHintAnswer &m);
std::vector<std::uint8_t> solve_job_encode(const SolveVerdictRequest &m);
std::vector<std::uint8_t> solve_job_encode(const SolveVerdictAnswer &m);
std::vector<std::uint8_t> solve_job_encode(const SolveMeasureRequest &m);
std::vector<std::uint8_t> solve_job_encode(const SolveMeasureAnswer &m);
bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveHintRequest *m);
bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveHintAnswer *m);
bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveVerdictRequest *m);
bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveVerdictAnswer *m);
bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveMeasureRequest *m);
bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveMeasureAnswer *m);

// Written by one side, read back in the same order by the other; a read past
// the end leaves ok false and answers zeros.
struct SolveWire {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    bool ok = true;

    SolveWire() = default;
    SolveWire(const char *data, int size)
        : bytes(reinterpret_cast<const std::uint8_t *>(data),
                reinterpret_cast<const std::uint8_t *>(data) + (size > 0 ? size : 0)) {}

    template <typename T> void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto *p = reinterpret_cast<const std::uint8_t *>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void put_bytes(const std::vector<std::uint8_t> &v) {
        put(static_cast<std::uint32_t>(v.size()));
        bytes.insert(bytes.end(), v.begin(), v.end());
    }
    template <typename T> T get() {
        // A flag travels as one byte, 0 or 1; any other byte is no flag (and
        // copied into a bool it would be an undefined one).
        if constexpr (std::is_same_v<T, bool>) {
            const auto byte = get<std::uint8_t>();
            if (byte > 1) ok = false;
            return ok && byte == 1;
        }
        T value{};
        if (!ok || bytes.size() - at < sizeof value) {
            ok = false;
            return value;
        }
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::vector<std::uint8_t> get_bytes() {
        const std::uint32_t n = get<std::uint32_t>();
        if (!ok || bytes.size() - at < n) {
            ok = false;
            return {};
        }
        std::vector<std::uint8_t> v(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        return v;
    }
    // Every byte read and none missing.
    bool whole() const { return ok && at == bytes.size(); }
    char *data() { return reinterpret_cast<char *>(bytes.data()); }
    int size() const { return static_cast<int>(bytes.size()); }
};
