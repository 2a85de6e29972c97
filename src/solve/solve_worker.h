// The messages between the game and the Web Worker that runs its searches in
// the browser: plain bytes, which is all the worker API carries. The worker
// has memory of its own, so the game's play state and the search's never meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

inline constexpr const char *SOLVE_WORKER_SCRIPT = "plumvault_solver.js";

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
    char *data() { return reinterpret_cast<char *>(bytes.data()); }
    int size() const { return static_cast<int>(bytes.size()); }
};
