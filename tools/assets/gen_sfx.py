"""Builds the game's sound effects (assets/*.wav) from tools/assets/sfx/effects.txt.

Each effect is a stack of layers (tones, FM voices, filtered noise), each with
its own start, length, envelope and sweep; the sum is brought to the effect's
loudness and written as 16-bit mono WAV at 44.1 kHz.
"""
import pathlib
import re
import sys

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "music"))
import synth  # noqa: E402

SOURCE = HERE / "sfx" / "effects.txt"

# Unless an effect says otherwise: a little louder than the music (-16 LUFS),
# and never closer than 1 dB to full scale.
DEFAULT_LUFS = -14.0
CEILING_DB = -1.0


def parse_value(text):
    try:
        return float(text)
    except ValueError:
        return text


def parse(path):
    """effect NAME key=value ... followed by indented layer lines
    KIND key=value ...; '#' starts a comment."""
    effects = []
    for raw in path.read_text().splitlines():
        line = re.sub(r"(^|\s)#.*$", "", raw).rstrip()
        if not line.strip():
            continue
        words = line.split()
        params = dict(w.split("=", 1) for w in words[1:] if "=" in w)
        params = {k: parse_value(v) for k, v in params.items()}
        if not raw[0].isspace():
            if words[0] != "effect":
                raise ValueError(f"{path}: expected 'effect', got {line!r}")
            effects.append({"name": words[1], "params": params, "layers": []})
        else:
            effects[-1]["layers"].append((words[0], params))
    return effects


def layer_envelope(p, n):
    return synth.adsr(n, p.get("attack", 0.002), p.get("decay", 10.0), p.get("sustain", 1.0),
                      p.get("release", 0.05), p.get("dur", n / synth.SR))


def render_layer(kind, p, seed):
    dur = p.get("dur", 0.2)
    n = synth.samples(dur + 5.0 * p.get("release", 0.05))
    f0 = p.get("f0", 440.0)
    f1 = p.get("f1", f0)
    shape = p.get("shape", "exp")
    if kind == "tone":
        freq = synth.curve(n, f0, f1, shape) if f1 != f0 else f0
        if np.ndim(freq) == 0 and "vib" in p:
            freq = synth.vibrato(freq, n, p["vib"], p.get("vibdepth", 20.0))
        table = synth.make_table(p.get("wave", "sine"), max(f0, f1), p.get("cutoff", 8000.0))
        x = synth.table_read(table, synth.phase_of(freq, n))
    elif kind == "fm":
        freq = synth.curve(n, f0, f1, shape) if f1 != f0 else f0
        idx = synth.curve(n, p.get("index0", 2.0), p.get("index1", 0.0), "lin")
        ph = synth.phase_of(freq, n)
        x = np.sin(synth.TAU * ph + idx * np.sin(synth.TAU * ph * p.get("ratio", 1.0)))
    elif kind == "noise":
        x = synth.noise(n, seed)
        c0 = p.get("c0", 2000.0)
        c1 = p.get("c1", c0)
        cut = synth.curve(n, c0, c1, shape) if c1 != c0 else np.full(n, c0)
        x = synth.svf(x, cut, p.get("q", 0.8), p.get("filter", "bp"))
    else:
        raise ValueError(f"unknown layer kind {kind}")
    x = x * layer_envelope(p, n) * p.get("gain", 1.0)
    return synth.fade_edges(x, 0.0005, 0.004)


def render_effect(effect):
    params = effect["params"]
    total = synth.samples(params["length"])
    out = np.zeros(total)
    for i, (kind, p) in enumerate(effect["layers"]):
        x = render_layer(kind, p, seed=int(params.get("seed", 1)) * 100 + i)
        start = synth.samples(p.get("start", 0.0))
        end = min(total, start + len(x))
        out[start:end] += x[: end - start]
    out = synth.fft_filter(out, low=params.get("highpass", 40.0))
    out = synth.fade_edges(out, 0.0005, params.get("fadeout", 0.02))
    return synth.normalize(out, params.get("lufs", DEFAULT_LUFS), CEILING_DB)


def build(out_dir):
    out_dir = pathlib.Path(out_dir)
    written = []
    for effect in parse(SOURCE):
        name = effect["name"] + ".wav"
        synth.write_wav(out_dir / name, render_effect(effect))
        written.append(name)
    return written


if __name__ == "__main__":
    print(", ".join(build(sys.argv[1] if len(sys.argv) > 1 else HERE.parent.parent / "assets")))
