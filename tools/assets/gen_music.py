"""Builds the music (assets/m1_*.mp3, m2_*.mp3) and the level-complete jingle
(assets/end_level.mp3) from the score files in tools/assets/music/*.txt.

A score names its tempo, its instruments, its patterns (one line of steps per
bar), the sections that stack patterns, the songs that chain sections, and the
files to write. An output is a loop, an intro that leads into a
loop, or a piece played once. A loop is rendered as one period of an endless piece: every
tail that runs past its end (release, echo, reverb) is folded back onto its
start, so the last sample leads into the first exactly as the music would
continue. An intro is rendered on its own and uses the loop's gain, so it
hands over to the loop at the same level.
"""
import pathlib
import re
import sys

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "music"))
import instruments  # noqa: E402
import synth  # noqa: E402

SCORES = ["m1.txt", "m2.txt", "end_level.txt"]

CHORDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "m9": (0, 3, 7, 10, 14), "9": (0, 4, 7, 10, 14),
    "maj9": (0, 4, 7, 11, 14), "add9": (0, 4, 7, 14), "madd9": (0, 3, 7, 14),
    "sus2": (0, 2, 7), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10), "m7b5": (0, 3, 6, 10),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "dim": (0, 3, 6), "6add9": (0, 4, 7, 9, 14),
}

# '#' opens a comment at the start of a line or after a blank, so that sharps
# (C#4) stay notes
COMMENT = re.compile(r"(^|\s)#.*$")

DRUM_VELOCITY = {"x": 0.8, "X": 1.0, "o": 0.45}


def _value(text):
    try:
        return float(text)
    except ValueError:
        return text


def _params(words):
    return {k: _value(v) for k, v in (w.split("=", 1) for w in words if "=" in w)}


def parse_score(path):
    score = {"handover": 0.0, "tempo": 100.0, "meter": 4, "seed": 1, "swing": 0.0, "instruments": {},
             "patterns": {}, "sections": {}, "songs": {}, "outputs": [], "reverb": {},
             "echo": {}, "master": {}}
    current = None
    for raw in path.read_text().splitlines():
        line = COMMENT.sub("", raw).rstrip()
        if not line.strip():
            continue
        words = line.split()
        if raw[0].isspace():
            if current is None:
                raise ValueError(f"{path}: bar line outside a pattern: {line!r}")
            if words == ["="]:
                words = list(current["bars"][-1])
            elif words == ["_"]:
                words = ["."]
            current["bars"].append(words)
            continue
        current = None
        key = words[0]
        if key in ("tempo", "swing", "handover"):
            score[key] = float(words[1])
        elif key in ("meter", "seed"):
            score[key] = int(words[1])
        elif key == "instrument":
            score["instruments"][words[1]] = {"kind": words[2], **_params(words[3:])}
        elif key == "pattern":
            current = {"instrument": words[2], "bars": [], **_params(words[3:])}
            score["patterns"][words[1]] = current
        elif key == "section":
            score["sections"][words[1]] = words[2:]
        elif key == "song":
            score["songs"][words[1]] = words[2:]
        elif key == "output":
            score["outputs"].append({"file": words[1], "song": words[2], "mode": words[3],
                                     **_params(words[4:])})
        elif key in ("reverb", "echo", "master"):
            score[key] = _params(words[1:])
        else:
            raise ValueError(f"{path}: unknown line {line!r}")
    return score


# ---------------------------------------------------------------- notes


def chord_notes(symbol, inst):
    """A chord symbol voiced for a pad or a comping part: the root low, the
    other tones packed closely around the instrument's centre pitch, so that
    consecutive chords move by small steps."""
    root_len = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = synth.NOTE_NAMES[symbol[0]] + (0 if root_len == 1 else (1 if symbol[1] == "#" else -1))
    intervals = CHORDS[symbol[root_len:]]
    center = int(inst.get("center", 64))
    low = center - 12
    bass = low + (root - low) % 12
    notes = [bass] if inst.get("root", 1) else []
    for iv in intervals[1:]:
        pc = (root + iv) % 12
        notes.append(center - 5 + (pc - (center - 5)) % 12)
    return sorted(notes)


def token_notes(token, inst):
    if inst.get("chords", 0):
        return chord_notes(token, inst)
    return [synth.midi_of(n) for n in token.split("+")]


def pattern_events(pattern, inst, bar_s, swing):
    """(offset seconds, gate seconds, notes, velocity) of one pass of the
    pattern, offsets measured from the pattern's start."""
    events = []
    drum = inst["kind"] in instruments.DRUMS
    vel0 = pattern.get("vel", 1.0)
    for b, bar in enumerate(pattern["bars"]):
        steps = len(bar)
        step_s = bar_s / steps
        i = 0
        while i < steps:
            tok = bar[i]
            if tok in (".", "-"):
                i += 1
                continue
            offset = b * bar_s + i * step_s
            if swing and steps == 16 and i % 2 == 1:
                offset += swing * step_s
            if drum:
                events.append((offset, step_s, None, vel0 * DRUM_VELOCITY[tok]))
                i += 1
                continue
            vel = vel0
            if tok.endswith("!"):
                tok, vel = tok[:-1], vel0 * 1.25
            elif tok.endswith("?"):
                tok, vel = tok[:-1], vel0 * 0.6
            j = i + 1
            while j < steps and bar[j] == "-":
                j += 1
            gate = (j - i) * step_s * inst.get("legato", 0.92)
            events.append((offset, gate, token_notes(tok, inst), vel))
            i = j
    return events


def song_events(score, song):
    """Every note of a song as (instrument, start, gate, notes, velocity),
    and the song's length in seconds."""
    bar_s = score["meter"] * 60.0 / score["tempo"]
    out = []
    t = 0.0
    for name in score["songs"][song]:
        pats = [score["patterns"][p] for p in score["sections"][name]]
        bars = max(len(p["bars"]) for p in pats)
        for pat in pats:
            inst = score["instruments"][pat["instrument"]]
            one = pattern_events(pat, inst, bar_s, score["swing"])
            plen = len(pat["bars"])
            for rep in range(0, bars, plen):
                for off, gate, notes, vel in one:
                    if off < (bars - rep) * bar_s:
                        out.append((pat["instrument"], t + rep * bar_s + off, gate, notes, vel))
        t += bars * bar_s
    return out, t


# ---------------------------------------------------------------- rendering


def _place(buf, x, start, circular):
    n = len(buf)
    if circular:
        pos = start % n
        while len(x):
            take = min(len(x), n - pos)
            buf[pos:pos + take] += x[:take]
            x = x[take:]
            pos = 0
    elif start < n:
        end = min(n, start + len(x))
        buf[start:end] += x[: end - start]


def render_song(score, song, circular, tail, cache):
    events, length = song_events(score, song)
    n = synth.samples(length + (0.0 if circular else tail))
    dry = np.zeros((n, 2))
    rev_send = np.zeros((n, 2))
    echo_send = np.zeros((n, 2))
    humanize = synth.rng(score["seed"])
    drum_cache = {}
    tracks = {}
    for k, (name, start, gate, notes, vel) in enumerate(events):
        inst = score["instruments"][name]
        kind = inst["kind"]
        vel *= 1.0 + 0.08 * (humanize.random() - 0.5)
        if kind in instruments.DRUMS:
            if name not in drum_cache:
                drum_cache[name] = instruments.DRUMS[kind](inst, score["seed"] * 31 + len(drum_cache))
            x = drum_cache[name] * vel
        else:
            # repeated notes (the same chord in every pass of a section) are
            # rendered once
            key = (name, tuple(notes), round(gate, 6))
            if key not in cache:
                fn = instruments.TONAL[kind]
                cache[key] = sum(fn(inst, float(synth.hz(m)), gate, score["seed"] * 1000 + k * 7 + j)
                                 for j, m in enumerate(notes))
            x = cache[key] * vel
        x = synth.fade_edges(x, 0.0, 0.005)
        track = tracks.setdefault(name, np.zeros(n))
        _place(track, x * inst.get("gain", 0.3), synth.samples(start), circular)
    for name, track in tracks.items():
        inst = score["instruments"][name]
        if "low" in inst or "high" in inst:
            track = synth.fft_filter(track, inst.get("low"), inst.get("high"), circular=circular)
        st = synth.pan_stereo(track, inst.get("pan", 0.0))
        if inst.get("width", 0.0) > 0.0:
            st = synth.widen(st, inst["width"], circular)
        dry += st
        rev_send += st * inst.get("reverb", 0.0)
        echo_send += st * inst.get("echo", 0.0)
    ec = score["echo"]
    if np.any(echo_send):
        beat = 60.0 / score["tempo"]
        wet = synth.echo(echo_send, ec.get("beats", 0.75) * beat, ec.get("feedback", 0.4),
                         int(ec.get("repeats", 6)), circular, ec.get("high", 3000.0))
        # ping-pong: the repeats lean to alternate sides
        wet = wet[:, ::-1] * 0.7 + wet * 0.3
        dry += wet
        rev_send += wet * 0.5
    rv = score["reverb"]
    ir = synth.reverb_ir(rv.get("seconds", 3.0), rv.get("decay", 1.0), score["seed"] + 3,
                         rv.get("damping", 3500.0))
    mix = dry + synth.convolve(rev_send, ir, circular) * rv.get("wet", 1.0)
    mix = synth.fft_filter(mix, low=30.0, circular=circular)
    if not circular:
        mix = synth.fade_edges(mix, 0.0, min(tail, 0.5) if tail else 0.03)
    return mix


def place_handover(mix, mode, seconds):
    """Moves the seam between intro and loop (and between the loop's end and
    its start) from the bar line to a moment shortly before it, after the last
    attack of the bar: there only tails sound, so the loop's first and last
    samples belong to one smooth decay, and the intro gives way to the loop
    where a short gap on the player's side is hardly heard. The loop's file
    therefore begins with the last instant of its final bar; the intro leaves
    that instant out and fades to silence where the loop takes over."""
    lead = synth.samples(seconds)
    if lead == 0:
        return mix
    if mode == "loop":
        return np.roll(mix, lead, axis=0)
    if mode == "intro":
        return synth.fade_edges(mix[: len(mix) - lead].copy(), 0.0, 0.02)
    return mix


def build_score(out_dir, path):
    score = parse_score(path)
    master = score["master"]
    gain = None
    cache = {}
    written = []
    for out in score["outputs"]:
        circular = out["mode"] == "loop"
        tail = out.get("tail", 0.0) if out["mode"] == "once" else 0.0
        mix = render_song(score, out["song"], circular, tail, cache)
        if gain is None:
            # the first output sets the level of every file of this score
            gain = 10.0 ** ((master.get("lufs", -16.0) - synth.loudness(mix)) / 20.0)
        ceiling = 10.0 ** (master.get("ceiling", -1.5) / 20.0)
        mix = synth.soft_limit(mix * gain, ceiling)
        mix = place_handover(mix, out["mode"], score["handover"])
        synth.write_mp3(pathlib.Path(out_dir) / out["file"], mix, int(master.get("bitrate", 160)))
        written.append(out["file"])
    return written


def build(out_dir):
    written = []
    for name in SCORES:
        written += build_score(out_dir, HERE / "music" / name)
    return written


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else HERE.parent.parent / "assets"
    only = sys.argv[2:] or SCORES
    for name in only:
        print(", ".join(build_score(out, HERE / "music" / name)))
