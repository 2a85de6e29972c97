"""The instruments the scores play: each turns one note (or drum hit) into a
mono float array. Parameters come from the score's instrument line, so the
sound of a track can be tuned there without touching code."""
import numpy as np

import synth

SR = synth.SR


def _env(p, n, gate):
    return synth.adsr(n, p.get("attack", 0.005), p.get("decay", 0.6), p.get("sustain", 0.6),
                      p.get("release", 0.2), gate)


def _length(p, gate):
    return synth.samples(gate + 5.0 * p.get("release", 0.2))


def pad(p, freq, gate, phase_seed):
    """Several detuned saws, dark, opening up slowly as the chord sounds."""
    n = _length(p, gate)
    detune = p.get("detune", 9.0)
    voices = int(p.get("voices", 3))
    rs = synth.rng(phase_seed)
    bright = np.clip(np.arange(n) / SR / max(p.get("swell", 2.0), 1e-3), 0.0, 1.0)
    out = np.zeros(n)
    for v in range(voices):
        cents = detune * (2.0 * v / max(voices - 1, 1) - 1.0)
        f = freq * 2.0 ** (cents / 1200.0)
        out += synth.table_voice(p.get("wave", "saw"), f, n, p.get("cutoff", 700.0),
                                 p.get("cutoff2", 1400.0), bright, phase0=rs.random())
    return out / voices * _env(p, n, gate)


def keys(p, freq, gate, phase_seed):
    """FM electric piano: a body whose brightness fades, plus a short tine."""
    n = _length(p, gate)
    t = np.arange(n) / SR
    index = p.get("index", 1.6) * np.exp(-t / p.get("index_decay", 0.5)) + p.get("index_floor", 0.2)
    body = synth.fm_voice(freq, n, p.get("ratio", 1.0), index)
    tine_idx = p.get("tine", 0.6) * np.exp(-t / 0.04)
    tine = np.sin(synth.TAU * freq * p.get("tine_ratio", 4.0) * t + tine_idx * np.sin(synth.TAU * freq * t))
    tine *= np.exp(-t / 0.08) * p.get("tine_gain", 0.15)
    return (body + tine) * _env(p, n, gate)


def bell(p, freq, gate, phase_seed):
    """Inharmonic FM bell for glassy, metallic lines."""
    n = _length(p, gate)
    t = np.arange(n) / SR
    index = p.get("index", 2.5) * np.exp(-t / p.get("index_decay", 0.7))
    return synth.fm_voice(freq, n, p.get("ratio", 3.5), index) * _env(p, n, gate)


def pluck(p, freq, gate, phase_seed):
    """Plucked wavetable: bright at the attack, darkening quickly."""
    n = _length(p, gate)
    t = np.arange(n) / SR
    bright = np.exp(-t / p.get("bright_decay", 0.08))
    x = synth.table_voice(p.get("wave", "square"), freq, n, p.get("cutoff", 600.0),
                          p.get("cutoff2", 3000.0), bright, phase0=synth.rng(phase_seed).random())
    return x * _env(p, n, gate)


def lead(p, freq, gate, phase_seed):
    """Soft sustained lead with delayed vibrato."""
    n = _length(p, gate)
    vib = (p.get("vib", 5.0), p.get("vibdepth", 12.0), p.get("vibdelay", 0.25))
    x = synth.table_voice(p.get("wave", "triangle"), freq, n, p.get("cutoff", 2000.0),
                          p.get("cutoff2", 2000.0), None, vib=vib)
    return x * _env(p, n, gate)


def bass(p, freq, gate, phase_seed):
    """Round bass: a sine fundamental under a filtered wave that opens at
    each note's attack."""
    n = _length(p, gate)
    t = np.arange(n) / SR
    bright = np.exp(-t / p.get("bright_decay", 0.15))
    body = synth.table_voice(p.get("wave", "saw"), freq, n, p.get("cutoff", 250.0),
                             p.get("cutoff2", 900.0), bright)
    sub = np.sin(synth.TAU * freq * t)
    x = p.get("sub", 0.6) * sub + (1.0 - p.get("sub", 0.6)) * body * 1.6
    return np.tanh(1.5 * x) / np.tanh(1.5) * _env(p, n, gate)


# ---------------------------------------------------------------- drums


def kick(p, seed):
    n = synth.samples(p.get("length", 0.45))
    t = np.arange(n) / SR
    f = p.get("f1", 48.0) + (p.get("f0", 150.0) - p.get("f1", 48.0)) * np.exp(-t / p.get("sweep", 0.035))
    body = np.sin(synth.TAU * np.cumsum(f) / SR) * np.exp(-t / p.get("decay", 0.22))
    click = synth.fft_filter(synth.noise(n, seed), low=1500, high=6000) * np.exp(-t / 0.004) * 0.15
    return np.tanh(1.8 * (body + click)) / np.tanh(1.8)


def snare(p, seed):
    n = synth.samples(p.get("length", 0.35))
    t = np.arange(n) / SR
    tone = np.sin(synth.TAU * p.get("tone", 190.0) * t) * np.exp(-t / 0.06) * p.get("body", 0.5)
    rattle = synth.fft_filter(synth.noise(n, seed), low=p.get("low", 1200.0), high=p.get("high", 8000.0))
    rattle = rattle / np.max(np.abs(rattle)) * np.exp(-t / p.get("decay", 0.12))
    return tone + rattle


def hat(p, seed):
    n = synth.samples(p.get("length", 0.12))
    t = np.arange(n) / SR
    x = synth.fft_filter(synth.noise(n, seed), low=p.get("low", 7000.0), high=p.get("high", 14000.0))
    return x / np.max(np.abs(x)) * np.exp(-t / p.get("decay", 0.03))


def clank(p, seed):
    """A struck metal beam deep in the vault: inharmonic FM with a long ring."""
    n = synth.samples(p.get("length", 1.2))
    t = np.arange(n) / SR
    f = p.get("freq", 180.0)
    index = p.get("index", 5.0) * np.exp(-t / 0.15)
    x = np.sin(synth.TAU * f * t + index * np.sin(synth.TAU * f * p.get("ratio", 2.76) * t))
    x += 0.5 * np.sin(synth.TAU * f * 3.91 * t) * np.exp(-t / 0.25)
    return x * np.exp(-t / p.get("decay", 0.5))


def tom(p, seed):
    n = synth.samples(p.get("length", 0.5))
    t = np.arange(n) / SR
    f0 = p.get("freq", 110.0)
    f = f0 * (1.0 + 0.5 * np.exp(-t / 0.03))
    return np.sin(synth.TAU * np.cumsum(f) / SR) * np.exp(-t / p.get("decay", 0.25))


def crash(p, seed):
    n = synth.samples(p.get("length", 2.5))
    t = np.arange(n) / SR
    x = synth.fft_filter(synth.noise(n, seed), low=p.get("low", 3000.0), high=p.get("high", 12000.0))
    return x / np.max(np.abs(x)) * np.exp(-t / p.get("decay", 0.8))


TONAL = {"pad": pad, "keys": keys, "bell": bell, "pluck": pluck, "lead": lead, "bass": bass}
DRUMS = {"kick": kick, "snare": snare, "hat": hat, "clank": clank, "tom": tom, "crash": crash}
