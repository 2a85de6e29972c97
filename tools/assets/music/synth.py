"""The small synthesizer behind the game's sound effects and music.

Everything is plain numpy on float64 arrays at 44.1 kHz: wavetable and FM
oscillators, envelopes, seeded noise, FFT-domain filters, a convolution
reverb whose impulse response is itself seeded noise, a loudness meter and
the file writers. No sample is taken from anywhere else.

Determinism matters more than speed here: the same sources must give the same
bytes, so every noise source takes an explicit seed and the only external
program, lame, runs with options that keep its output free of timestamps.
"""
import os
import pathlib
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
TAU = 2.0 * np.pi
TABLE_SIZE = 4096

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_of(name):
    """'C4' -> 60, 'F#2' -> 42, 'Bb3' -> 58."""
    pc = NOTE_NAMES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def hz(midi):
    return 440.0 * 2.0 ** ((np.asarray(midi, dtype=float) - 69.0) / 12.0)


def samples(seconds):
    return int(round(seconds * SR))


def rng(seed):
    return np.random.Generator(np.random.PCG64(seed))


# ---------------------------------------------------------------- envelopes


def adsr(n, attack, decay, sustain, release, gate):
    """Linear-attack, exponential-decay envelope of n samples; the note is held
    for gate seconds, then released exponentially."""
    t = np.arange(n) / SR
    a = max(attack, 1e-4)
    env = np.where(t < a, t / a, sustain + (1.0 - sustain) * np.exp(-(t - a) / max(decay, 1e-4)))
    if gate is not None and gate < n / SR:
        at_gate = env[min(samples(gate), n - 1)]
        tail = at_gate * np.exp(-(t - gate) / max(release, 1e-4))
        env = np.where(t < gate, env, tail)
    return env


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n = len(x)
    fi = min(samples(fade_in), n)
    fo = min(samples(fade_out), n)
    shape = (-1, 1) if x.ndim == 2 else (-1,)
    if fi > 0:
        x[:fi] *= np.linspace(0.0, 1.0, fi, endpoint=False).reshape(shape)
    if fo > 0:
        x[n - fo:] *= np.linspace(1.0, 0.0, fo).reshape(shape)
    return x


def curve(n, start, end, shape="exp"):
    """A sweep from start to end over n samples (exponential for pitches and
    cut-offs, linear otherwise)."""
    if shape == "exp" and start > 0 and end > 0:
        return start * (end / start) ** np.linspace(0.0, 1.0, n)
    return np.linspace(start, end, n)


# ---------------------------------------------------------------- oscillators


def harmonic_weights(wave_name, count):
    k = np.arange(1, count + 1, dtype=float)
    if wave_name == "saw":
        return 1.0 / k
    if wave_name == "square":
        return np.where(k % 2 == 1, 1.0 / k, 0.0)
    if wave_name == "triangle":
        return np.where(k % 2 == 1, 1.0 / (k * k), 0.0)
    if wave_name == "organ":
        return np.where(np.isin(k, (1, 2, 3, 4, 6, 8)), 1.0 / k ** 0.7, 0.0)
    if wave_name == "sine":
        return (k == 1).astype(float)
    raise ValueError(f"unknown wave {wave_name}")


def make_table(wave_name, freq, cutoff, slope=2.0):
    """One band-limited cycle whose harmonics fall off above cutoff like a
    gentle low-pass; harmonics above 18 kHz are left out so nothing aliases."""
    count = max(1, int(18000.0 / max(freq, 1.0)))
    count = min(count, TABLE_SIZE // 2 - 1)
    k = np.arange(1, count + 1, dtype=float)
    w = harmonic_weights(wave_name, count) / np.sqrt(1.0 + (k * freq / cutoff) ** (2 * slope))
    spectrum = np.zeros(TABLE_SIZE // 2 + 1, dtype=complex)
    spectrum[1:count + 1] = -1j * w * TABLE_SIZE / 2.0
    return np.fft.irfft(spectrum, TABLE_SIZE)


def table_read(table, phase_cycles):
    pos = phase_cycles * TABLE_SIZE
    pos %= TABLE_SIZE
    i0 = pos.astype(np.int64)
    pos -= i0
    ext = np.append(table, table[0])
    a = ext[i0]
    return a + (ext[i0 + 1] - a) * pos


def phase_of(freq, n, phase0=0.0):
    """Phase in cycles for a constant or per-sample frequency."""
    if np.ndim(freq) == 0:
        return phase0 + freq * np.arange(n) / SR
    return phase0 + np.cumsum(freq) / SR


def vibrato(freq, n, rate, depth_cents, delay=0.0):
    t = np.arange(n) / SR
    ramp = np.clip((t - delay) / 0.3, 0.0, 1.0) if delay > 0 else 1.0
    return freq * 2.0 ** (depth_cents * ramp * np.sin(TAU * rate * t) / 1200.0)


def table_voice(wave_name, freq, n, cutoff_dark, cutoff_bright, bright_env, phase0=0.0, vib=None):
    """Wavetable voice that crossfades from a dark to a bright table along
    bright_env (0..1): a cheap stand-in for a swept low-pass."""
    f = freq if vib is None else vibrato(freq, n, *vib)
    ph = phase_of(f, n, phase0)
    dark = table_read(make_table(wave_name, freq, cutoff_dark), ph)
    if bright_env is None:
        return dark
    bright = table_read(make_table(wave_name, freq, cutoff_bright), ph)
    return dark + (bright - dark) * bright_env


def fm_voice(freq, n, ratio, index_env):
    """Two-operator FM: a sine carrier bent by a sine at ratio times its pitch."""
    ph = phase_of(freq, n)
    return np.sin(TAU * ph + index_env * np.sin(TAU * ph * ratio))


# ---------------------------------------------------------------- noise and filters


def noise(n, seed):
    return rng(seed).standard_normal(n)


def band_mask(freqs, low=None, high=None, slope=2.0):
    m = np.ones_like(freqs)
    if high is not None:
        m /= np.sqrt(1.0 + (freqs / high) ** (2 * slope))
    if low is not None:
        with np.errstate(divide="ignore"):
            m /= np.sqrt(1.0 + (low / np.maximum(freqs, 1e-3)) ** (2 * slope))
    return m


def fft_filter(x, low=None, high=None, slope=2.0, circular=False):
    """Zero-phase band filter. circular=True treats x as one period of a loop,
    so the filtered loop still joins itself without a seam."""
    n = len(x)
    pad = 0 if circular else min(n, SR)
    size = n + pad
    spectrum = np.fft.rfft(x, size, axis=0)
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    mask = band_mask(freqs, low, high, slope)
    if x.ndim == 2:
        mask = mask[:, None]
    return np.fft.irfft(spectrum * mask, size, axis=0)[:n]


def svf(x, cutoff, q=0.7, mode="bp"):
    """Time-varying state-variable filter, sample by sample; only for short
    effects, where a moving band is worth the slow loop."""
    cut = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    g = np.tan(np.pi * np.minimum(cut, 0.45 * SR) / SR)
    k = 1.0 / q
    a1 = 1.0 / (1.0 + g * (g + k))
    out = np.empty_like(x)
    ic1 = ic2 = 0.0
    xs = x.tolist()
    gs = g.tolist()
    a1s = a1.tolist()
    pick = {"lp": 0, "bp": 1, "hp": 2}[mode]
    res = [0.0, 0.0, 0.0]
    for i, v0 in enumerate(xs):
        gi = gs[i]
        a = a1s[i]
        v3 = v0 - ic2
        v1 = a * ic1 + gi * a * v3
        v2 = ic2 + gi * v1
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        res[0] = v2
        res[1] = v1
        res[2] = v0 - k * v1 - v2
        out[i] = res[pick]
    return out


# ---------------------------------------------------------------- space


def reverb_ir(seconds, decay, seed, damping=3500.0):
    """Stereo impulse response: decaying noise that darkens as it fades,
    built as a bright, fast part plus a dark, slow part."""
    n = samples(seconds)
    t = np.arange(n) / SR
    chans = []
    for ch in range(2):
        bright = fft_filter(noise(n, seed + 17 * ch), low=200.0, high=damping * 2.0)
        dark = fft_filter(noise(n, seed + 17 * ch + 5), low=120.0, high=damping * 0.5)
        env_b = np.exp(-t / (decay * 0.35))
        env_d = np.exp(-t / decay)
        ir = bright * env_b + dark * env_d
        pre = samples(0.012)
        ir[:pre] *= np.linspace(0.0, 1.0, pre)
        chans.append(ir / np.sqrt(np.sum(ir * ir)))
    return np.stack(chans, axis=1)


def convolve(x, ir, circular):
    """Stereo convolution of mono or stereo x with a stereo ir. With circular
    set, the tail that runs past the end wraps to the start, as a loop would
    carry it."""
    n = len(x)
    if x.ndim == 1:
        x = np.stack([x, x], axis=1)
    if circular:
        size = n
        h = np.zeros((n, 2))
        m = min(n, len(ir))
        h[:m] = ir[:m]
    else:
        size = n + len(ir)
        h = ir
    out = np.fft.irfft(np.fft.rfft(x, size, axis=0) * np.fft.rfft(h, size, axis=0), size, axis=0)
    return out[:n]


def echo(x, delay_s, feedback, repeats, circular, high=3000.0):
    """Feedback delay with a darkening repeat, summed tap by tap."""
    d = samples(delay_s)
    out = np.zeros_like(x)
    tap = fft_filter(x, high=high, circular=circular)
    for r in range(1, repeats + 1):
        shift = d * r
        gain = feedback ** r
        if circular:
            out += gain * np.roll(tap, shift, axis=0)
        elif shift < len(x):
            out[shift:] += gain * tap[: len(x) - shift]
    return out


def pan_stereo(x, pan):
    """Constant-power pan, pan in -1..1."""
    a = (pan + 1.0) * np.pi / 4.0
    return np.stack([x * np.cos(a), x * np.sin(a)], axis=1) * np.sqrt(2.0)


def widen(st, ms, circular):
    """Spreads a centred part across the stereo field: the right channel
    hears the sound a few milliseconds late, which the ear takes for width."""
    d = samples(ms / 1000.0)
    out = st.copy()
    if circular:
        out[:, 1] = np.roll(st[:, 1], d)
    else:
        out[d:, 1] = st[:-d, 1]
        out[:d, 1] = 0.0
    return out


# ---------------------------------------------------------------- levels


def _k_weight(x):
    """Approximate K-weighting in the frequency domain: a high-pass near
    38 Hz and a +4 dB shelf above about 1.5 kHz."""
    n = len(x)
    spectrum = np.fft.rfft(x, axis=0)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    hp = 1.0 / np.sqrt(1.0 + (38.0 / np.maximum(f, 1e-3)) ** 4)
    shelf = 1.0 + (10 ** (4.0 / 20.0) - 1.0) / (1.0 + (1500.0 / np.maximum(f, 1e-3)) ** 2)
    w = hp * shelf
    if x.ndim == 2:
        w = w[:, None]
    return np.fft.irfft(spectrum * w, n, axis=0)


def loudness(x):
    """Integrated loudness in LUFS (gated blocks of 400 ms, 75 % overlap)."""
    if x.ndim == 1:
        x = x[:, None]
    y = _k_weight(x)
    block = samples(0.4)
    hop = block // 4
    if len(y) < block:
        block = hop = len(y)
    powers = []
    for s in range(0, len(y) - block + 1, hop):
        seg = y[s:s + block]
        powers.append(float(np.sum(np.mean(seg * seg, axis=0))))
    p = np.array(powers)
    lk = -0.691 + 10.0 * np.log10(np.maximum(p, 1e-12))
    p = p[lk > -70.0]
    if len(p) == 0:
        return -70.0
    rel = -0.691 + 10.0 * np.log10(np.mean(p)) - 10.0
    lk = -0.691 + 10.0 * np.log10(p)
    return float(-0.691 + 10.0 * np.log10(np.mean(p[lk > rel])))


def soft_limit(x, ceiling):
    """Leaves everything below 3/4 of the ceiling alone and bends the peaks
    above it smoothly towards the ceiling."""
    knee = 0.75 * ceiling
    a = np.abs(x)
    over = a > knee
    room = ceiling - knee
    bent = knee + room * np.tanh((a - knee) / room)
    return np.where(over, np.sign(x) * bent, x)


def normalize(x, target_lufs, ceiling_db):
    gain = 10.0 ** ((target_lufs - loudness(x)) / 20.0)
    ceiling = 10.0 ** (ceiling_db / 20.0)
    return soft_limit(x * gain, ceiling)


# ---------------------------------------------------------------- files


def to_pcm16(x):
    return np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")


def write_wav(path, x):
    """16-bit PCM WAV: the wave module writes only the format and data
    chunks, so nothing but the samples can differ between builds."""
    pcm = to_pcm16(x)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1 if pcm.ndim == 1 else pcm.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


# Constant bit rate, no ID3 tag, no ReplayGain analysis: the stream and its
# info frame depend on the samples only. The info frame stays in, since it
# carries the encoder delay and padding that gapless decoders (and lame's own
# decoder) use to give back exactly the samples we wrote, which is what makes
# the loops join without a gap.
LAME_ARGS = ["--silent", "--cbr", "-q", "2", "--noreplaygain", "--resample", "44.1"]


def write_mp3(path, x, bitrate):
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "in.wav"
        write_wav(src, x)
        subprocess.run(["lame", *LAME_ARGS, "-b", str(bitrate), str(src), str(path)],
                       check=True, env={**os.environ, "LC_ALL": "C"})
