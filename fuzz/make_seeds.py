#!/usr/bin/env python3
"""Writes the seeds of the pack_accept, savegame_match and solve_messages fuzz
targets from the shipped levels: small packs of a few shipped levels each
(chosen so that every kind of thing in the levels appears somewhere), savegames
for them, and the searches' requests for a few of them.

Run from anywhere: python3 fuzz/make_seeds.py. Standard library only.
"""
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def read_pack(path):
    data = path.read_bytes()
    pos = 0
    texts = []
    for _ in range(2):
        n = data[pos]
        texts.append(data[pos + 1 : pos + 1 + n])
        pos += 1 + n
    count = data[pos]
    pos += 1
    levels = []
    for _ in range(count):
        (length,) = struct.unpack_from("<I", data, pos)
        levels.append(data[pos + 4 : pos + 4 + length])
        pos += 4 + length
    assert zlib.crc32(data[:pos]) == struct.unpack_from("<I", data, pos)[0]
    return texts[0], texts[1], levels


def pack_body(name, author, levels):
    """A pack file without its seal, as both targets take it."""
    out = bytes([len(name)]) + name + bytes([len(author)]) + author + bytes([len(levels)])
    for raw in levels:
        out += struct.pack("<I", len(raw)) + raw
    return out


def savegame(name, checksum, pars):
    name = name.split(b"\0")[0] + b"\0"
    out = bytes([len(name)]) + name + struct.pack("<I", checksum) + bytes([len(pars)])
    return out + b"".join(struct.pack("<I", p) for p in pars)


def search_request(raw, state=None):
    """A verdict request, or a hint request when a state is given, with the
    kind's byte first as the solve_messages target takes it."""
    limits = struct.pack("<Qd", 1000000, 20.0)
    body = limits + struct.pack("<I", len(raw)) + raw
    if state is None:
        return bytes([1]) + body
    return bytes([0]) + body + struct.pack("<I", len(state)) + state


def write_message_seeds(levels):
    for index in (0, 19, 28, 33):
        write("solve_messages", f"verdict{index:02d}", search_request(levels[index]))
    # A hint from a state that is not the level's: refused by the search.
    write("solve_messages", "hint_no_state", search_request(levels[0], b""))
    # The designer panel's measures of a small level (kind 2, laid out as a verdict's request).
    write("solve_messages", "measure00", bytes([2]) + search_request(levels[0])[1:])


def write(folder, file_name, data):
    folder = CORPUS / folder
    folder.mkdir(parents=True, exist_ok=True)
    (folder / file_name).write_bytes(data)


def main():
    name, author, levels = read_pack(ROOT / "data" / "levels.lvp")
    pick = lambda *indices: [levels[i] for i in indices]

    # Levels by what they hold: plain, gravity switches and one-way floors,
    # beams, plates and their gates, keycard, everything at once.
    accept = {
        "first": pick(0, 1),
        "switches": pick(9, 17),
        "beams": pick(19, 23),
        "plates": pick(28, 29),
        "keycard": pick(33, 36),
        "mixed": pick(39, 37),
        "no_levels": [],
    }
    for file_name, chosen in accept.items():
        write("pack_accept", file_name, pack_body(name, author, chosen))

    def match_seed(chosen, save):
        body = pack_body(name, author, chosen)
        return struct.pack("<H", len(body)) + body + save

    def seal(chosen):
        return zlib.crc32(pack_body(name, author, chosen))

    three = pick(0, 1, 2)
    both = pick(39, 22)
    write("savegame_match", "some_won", match_seed(three, savegame(name, seal(three), [14, 9, 0])))
    write("savegame_match", "all_won", match_seed(both, savegame(name, seal(both), [40, 25])))
    # The savegame of the pack as shipped, laid over a shorter pack: refused.
    write("savegame_match", "other_pack", match_seed(three, savegame(name, zlib.crc32(b"x"), [3] * 3)))
    # Right pack, one level too many: refused, and nothing written past the pack's levels.
    write("savegame_match", "more_levels", match_seed(three, savegame(name, seal(three), [5, 6, 7, 8])))
    # One byte short: not a savegame at all, ignored.
    write("savegame_match", "truncated", match_seed(both, savegame(name, seal(both), [7, 0])[:-1]))
    write("savegame_match", "no_savegame", match_seed(pick(4), b""))
    write_message_seeds(levels)


if __name__ == "__main__":
    main()
