#!/usr/bin/python3
"""Checks every sound and music file of assets/: present, decodes, 44.1 kHz,
a length that suits its use, sane levels, and for the music: loops whose end
runs into their start without a jump, intros that end cleanly and match their
loop's format.

usage: check_audio.py ASSETS_DIR   (MP3 files are decoded with `lame --decode`)
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100

# file, what it is, shortest and longest sensible length in seconds
TABLE = [
    ("gravity_up.wav", "effect", 0.1, 2.0),
    ("gravity_down.wav", "effect", 0.1, 2.0),
    ("switch.wav", "effect", 0.1, 2.0),
    ("keycard_pick.wav", "effect", 0.1, 2.0),
    ("keycard.wav", "effect", 0.1, 2.0),
    ("reset.wav", "effect", 0.1, 2.0),
    ("exit_open.wav", "effect", 0.1, 2.0),
    ("exit_closes.wav", "effect", 0.1, 2.0),
    ("push.wav", "effect", 0.05, 1.0),
    # the jingle has to end before the level-complete overlay moves on (5.5 s)
    ("end_level.mp3", "jingle", 2.0, 5.5),
    ("m1_intro.mp3", "intro", 4.0, 30.0),
    ("m1_loop.mp3", "loop", 45.0, 240.0),
    ("m2_intro.mp3", "intro", 4.0, 30.0),
    ("m2_loop.mp3", "loop", 45.0, 240.0),
]

INTRO_OF = {"m1_intro.mp3": "m1_loop.mp3", "m2_intro.mp3": "m2_loop.mp3"}

JOIN_WINDOW = int(0.05 * RATE)  # 50 ms each side of a loop's seam
MAX_JOIN_DB = 6.0               # the level on both sides of the seam
SILENT_DB = -30.0               # a peak below this is a broken render
FULL_SCALE_RUN = 4              # this many samples at full scale in a row is clipping


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{w.getsampwidth() * 8}-bit samples, expected 16-bit")
        frames = w.readframes(w.getnframes())
        rate, channels = w.getframerate(), w.getnchannels()
    x = np.frombuffer(frames, "<i2").astype(float) / 32768.0
    return x.reshape(-1, channels), rate


def decode(path, tmp):
    if path.suffix == ".wav":
        return read_wav(path)
    out = pathlib.Path(tmp) / (path.stem + ".wav")
    res = subprocess.run(["lame", "--silent", "--decode", str(path), str(out)],
                         capture_output=True, text=True)
    if res.returncode != 0 or not out.exists():
        raise ValueError(f"lame --decode failed: {res.stderr.strip()[:200]}")
    return read_wav(out)


def db(v):
    return 20.0 * np.log10(max(float(v), 1e-9))


def rms(x):
    return float(np.sqrt(np.mean(x * x))) if len(x) else 0.0


def longest_full_scale_run(x):
    hot = np.any(np.abs(x) >= 32767.0 / 32768.0, axis=1)
    best = run = 0
    for h in hot.tolist():
        run = run + 1 if h else 0
        best = max(best, run)
    return best


def join_problem(x):
    """Why the loop's end does not run smoothly into its start, or None.
    Looks at the level in the last and first 50 ms and at the step between
    the last and the first sample, compared with the steps the waveform takes
    on either side of the seam."""
    end, start = x[-JOIN_WINDOW:], x[:JOIN_WINDOW]
    lv_end, lv_start = rms(end), rms(start)
    diff_db = abs(db(lv_end) - db(lv_start))
    if diff_db > MAX_JOIN_DB:
        return f"level jumps {diff_db:.1f} dB at the seam ({db(lv_end):.1f} -> {db(lv_start):.1f} dBFS)"
    around = np.concatenate([x[-200:], x[:200]])
    steps = np.abs(np.diff(around, axis=0))
    seam = np.abs(x[0] - x[-1]).max()
    usual = np.delete(steps, 199, axis=0).max()
    if seam > 2.0 * usual + 0.002:
        return f"the waveform jumps {seam:.4f} at the seam (steps nearby up to {usual:.4f})"
    return None


def check_file(path, kind, lo, hi, tmp, decoded):
    """Yields (check name, failure text or None)."""
    if not path.exists():
        yield "present", "missing"
        return
    yield "present", None
    try:
        x, rate = decode(path, tmp)
    except (ValueError, wave.Error, EOFError, OSError) as e:
        yield "decodes", str(e)
        return
    yield "decodes", None if len(x) else "no samples"
    decoded[path.name] = x
    yield "44100 Hz", None if rate == RATE else f"{rate} Hz"
    secs = len(x) / RATE
    yield "length", None if lo <= secs <= hi else f"{secs:.2f} s, expected {lo} to {hi} s"
    peak = float(np.max(np.abs(x))) if len(x) else 0.0
    yield "not silent", None if db(peak) > SILENT_DB else f"peak {db(peak):.1f} dBFS"
    run = longest_full_scale_run(x)
    yield "no clipping", None if run < FULL_SCALE_RUN else f"{run} samples in a row at full scale"
    if kind == "loop":
        yield "seamless loop", join_problem(x)
    if kind in ("effect", "jingle", "intro"):
        # a sound that is cut off while still loud ends in a click: its last
        # 5 ms must be near silence or well below the 100 ms before them
        tail = db(rms(x[-int(0.005 * RATE):]))
        before = db(rms(x[-int(0.105 * RATE):-int(0.005 * RATE)]))
        clean = tail < -40.0 or tail < before - 12.0
        yield "ends cleanly", None if clean else f"last 5 ms at {tail:.1f} dBFS after {before:.1f} dBFS"


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    assets = pathlib.Path(argv[0])
    if shutil.which("lame") is None:
        print("FAIL lame is not installed; MP3 files cannot be decoded")
        print("0 passed, 1 failed")
        return 1
    passed = failed = 0
    decoded = {}

    def report(name, check, problem):
        nonlocal passed, failed
        if problem is None:
            passed += 1
            print(f"ok   {name:18s} {check}")
        else:
            failed += 1
            print(f"FAIL {name:18s} {check}: {problem}")

    with tempfile.TemporaryDirectory() as tmp:
        for name, kind, lo, hi in TABLE:
            for check, problem in check_file(assets / name, kind, lo, hi, tmp, decoded):
                report(name, check, problem)
    for intro, loop in INTRO_OF.items():
        if intro in decoded and loop in decoded:
            a, b = decoded[intro], decoded[loop]
            same = a.shape[1] == b.shape[1]
            report(intro, f"same channels as {loop}", None if same else f"{a.shape[1]} vs {b.shape[1]}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
