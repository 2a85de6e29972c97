// Each message written and read field by field, the two side by side, so
// that a field added to a record is added to both at once.
#include "solve/solve_job_messages.h"

namespace {

// Copies the bytes into a fresh reader starting at position 0, so decoding never alters the
// caller's vector.
SolveWire _solve_wire_of(const std::vector<std::uint8_t> &bytes) {
    SolveWire in;
    in.bytes = bytes;
    return in;
}

// A state's move is one of the three the solver writes.
bool _solve_is_move(char move) { return move == 'L' || move == 'R' || move == 'A'; }

// Any ending code from 0 through SOLVE_ENDED_TOO_DEEP is accepted, which relies on those codes
// being numbered one after another from 0.
bool _solve_is_ended(std::uint8_t ended) { return ended <= SOLVE_ENDED_TOO_DEEP; }

// The verdict and the designer panel ask about a level in the same words.
template <typename Request> std::vector<std::uint8_t> _solve_encode_level(const Request &m) {
    // Both the verdict request and the measure request travel as max_states, then max_seconds,
    // then the raw data behind its 4-byte length.
    SolveWire out;
    out.put(m.max_states);
    out.put(m.max_seconds);
    out.put_bytes(m.raw);
    return out.bytes;
}

template <typename Request>
bool _solve_decode_level(const std::vector<std::uint8_t> &bytes, Request *m) {
    // Fields are read in the order _solve_encode_level writes them. The result is false when the
    // bytes end early or when bytes are left over.
    SolveWire in = _solve_wire_of(bytes);
    m->max_states = in.get<std::uint64_t>();
    m->max_seconds = in.get<double>();
    m->raw = in.get_bytes();
    return in.whole();
}

} // namespace

std::vector<std::uint8_t> solve_job_encode(const SolveHintRequest &m) {
    // Same layout as a level request, with the searched state added as a second length-prefixed
    // block.
    SolveWire out;
    out.put(m.max_states);
    out.put(m.max_seconds);
    out.put_bytes(m.raw);
    out.put_bytes(m.state);
    return out.bytes;
}

bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveHintRequest *m) {
    SolveWire in = _solve_wire_of(bytes);
    m->max_states = in.get<std::uint64_t>();
    m->max_seconds = in.get<double>();
    m->raw = in.get_bytes();
    m->state = in.get_bytes();
    return in.whole();
}

std::vector<std::uint8_t> solve_job_encode(const SolveHintAnswer &m) {
    // A 4-byte step count comes first, then each step's state as a length-prefixed block followed
    // by its one move byte.
    SolveWire out;
    out.put(m.ended);
    out.put(static_cast<std::uint32_t>(m.route.size()));
    for (const SolveHintStep &step : m.route) {
        out.put_bytes(step.state);
        out.put(step.move);
    }
    return out.bytes;
}

bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveHintAnswer *m) {
    SolveWire in = _solve_wire_of(bytes);
    m->ended = in.get<std::uint8_t>();
    const auto count = in.get<std::uint32_t>();
    m->route.clear();
    // Each step takes at least five bytes: a count larger than the message
    // could hold is refused before anything is reserved for it.
    if (count > bytes.size() / 5) return false;
    // The loop stops once a read runs past the end. A move other than L, R or A refuses the whole
    // answer at once, leaving the steps read so far in m->route.
    for (std::uint32_t i = 0; i < count && in.ok; i++) {
        SolveHintStep step;
        step.state = in.get_bytes();
        step.move = in.get<char>();
        if (!_solve_is_move(step.move)) return false;
        m->route.push_back(std::move(step));
    }
    return in.whole() && _solve_is_ended(m->ended);
}

std::vector<std::uint8_t> solve_job_encode(const SolveVerdictRequest &m) {
    return _solve_encode_level(m);
}

bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveVerdictRequest *m) {
    return _solve_decode_level(bytes, m);
}

std::vector<std::uint8_t> solve_job_encode(const SolveVerdictAnswer &m) {
    // Five bytes in all: the ending code, then the 4-byte move count.
    SolveWire out;
    out.put(m.ended);
    out.put(m.moves);
    return out.bytes;
}

bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveVerdictAnswer *m) {
    SolveWire in = _solve_wire_of(bytes);
    m->ended = in.get<std::uint8_t>();
    m->moves = in.get<std::uint32_t>();
    return in.whole() && _solve_is_ended(m->ended);
}

std::vector<std::uint8_t> solve_job_encode(const SolveMeasureRequest &m) {
    return _solve_encode_level(m);
}

bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveMeasureRequest *m) {
    return _solve_decode_level(bytes, m);
}

std::vector<std::uint8_t> solve_job_encode(const SolveMeasureAnswer &m) {
    // Nothing in the bytes names a field, so the decoder below must read the same fields, with the
    // same types, in exactly this order.
    SolveWire out;
    out.put(m.ended);
    out.put(m.opt);
    out.put(m.states);
    out.put(m.dead);
    out.put(m.traps);
    out.put(m.first_trap);
    out.put(m.random_win);
    out.put(m.walks);
    out.put(m.walk_run);
    out.put(m.repeat_share);
    out.put(m.decisions);
    out.put(m.open_cells);
    out.put(m.unused_cells);
    out.put(m.inert_measured);
    out.put_bytes(m.settling);
    out.put_bytes(m.inert);
    // The route is a 4-byte count followed by two bytes per cell, not a length-prefixed byte
    // block.
    out.put(static_cast<std::uint32_t>(m.route.size()));
    for (std::uint16_t cell : m.route)
        out.put(cell);
    out.put_bytes(m.route_traps);
    return out.bytes;
}

bool solve_job_decode(const std::vector<std::uint8_t> &bytes, SolveMeasureAnswer *m) {
    SolveWire in = _solve_wire_of(bytes);
    m->ended = in.get<std::uint8_t>();
    m->opt = in.get<std::uint32_t>();
    m->states = in.get<std::uint64_t>();
    m->dead = in.get<std::uint64_t>();
    m->traps = in.get<std::uint32_t>();
    m->first_trap = in.get<std::int32_t>();
    m->random_win = in.get<double>();
    m->walks = in.get<std::uint32_t>();
    m->walk_run = in.get<std::uint32_t>();
    m->repeat_share = in.get<double>();
    m->decisions = in.get<std::uint32_t>();
    m->open_cells = in.get<std::uint32_t>();
    m->unused_cells = in.get<std::uint32_t>();
    m->inert_measured = in.get<bool>();
    m->settling = in.get_bytes();
    m->inert = in.get_bytes();
    const auto cells = in.get<std::uint32_t>();
    // Each cell takes two bytes: a count the message could not hold is refused.
    if (cells > bytes.size() / 2) return false;
    m->route.clear();
    for (std::uint32_t i = 0; i < cells && in.ok; i++)
        m->route.push_back(in.get<std::uint16_t>());
    // route_traps is read after the route so it can be checked against the route's length.
    m->route_traps = in.get_bytes();
    // Besides using every byte, inert must split into whole kind, row, col triples, and there must
    // be one route_traps byte for each route cell. For example, 6 inert bytes make two objects,
    // while 7 are refused.
    return in.whole() && _solve_is_ended(m->ended) && m->inert.size() % 3 == 0 &&
           m->route_traps.size() == m->route.size();
}
