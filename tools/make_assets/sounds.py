"""The sounds: three short play sounds and ten win and ten lose jingles, synthesised."""
from decimal import ROUND_HALF_UP, Decimal

import numpy as np

import formats

PEAK = 10 ** (-3 / 20)  # -3 dBFS


def samples_for(seconds, rate):
    """Exact sample count of a length given in hundredths of a second (halves round up)."""
    return int((Decimal(seconds) * rate).quantize(Decimal(1), rounding=ROUND_HALF_UP))


def _fade(x, rate, fade_in=0.004, fade_out=0.02):
    n = len(x)
    a, b = max(1, int(fade_in * rate)), max(1, int(fade_out * rate))
    env = np.ones(n)
    env[:a] = np.sin(np.linspace(0, np.pi / 2, a)) ** 2
    env[n - b:] = np.cos(np.linspace(0, np.pi / 2, b)) ** 2
    env[0] = env[-1] = 0.0
    return x * env


def _normalise(x, peak=PEAK):
    m = np.abs(x).max()
    return x * (peak / m) if m > 0 else x


def _finish(x, rate):
    return _normalise(_fade(x, rate))


def tone_sequence(notes, rate, length):
    """Plays (start s, duration s, frequency Hz) notes with soft bell envelopes."""
    out = np.zeros(length)
    t_all = np.arange(length) / rate
    for start, dur, freq in notes:
        i0 = int(start * rate)
        n = min(int(dur * rate), length - i0)
        if n <= 0:
            continue
        t = t_all[:n]
        env = np.exp(-t * 3.0 / dur) * (1 - np.exp(-t * 400))
        wave = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t)
        out[i0:i0 + n] += wave * env
    return out


def play_sounds(out):
    rate, n = 11025, 624
    t = np.arange(n) / rate
    click = np.sin(2 * np.pi * 2400 * t) * np.exp(-t * 120)
    formats.write_wav(out / "select.wav", _finish(click, rate), rate, n)
    rate, n = 8000, 3868
    t = np.arange(n) / rate
    drop = np.sin(2 * np.pi * (180 - 60 * t) * t) * np.exp(-t * 9)
    formats.write_wav(out / "put_down.wav", _finish(drop, rate), rate, n)
    rate, n = 8000, 550
    t = np.arange(n) / rate
    pop = np.sin(2 * np.pi * (500 + 3000 * t) * t) * np.exp(-t * 60)
    formats.write_wav(out / "jump.wav", _finish(pop, rate), rate, n)


WON_SECONDS = ["1.80", "1.76", "0.86", "7.29", "5.25", "3.72", "0.74", "2.29", "4.15", "1.14"]
LOST_SECONDS = ["3.84", "2.24", "4.69", "1.62", "0.98", "2.92", "2.13", "1.25", "1.58", "0.74"]


def completion_sounds(out):
    rate = 11025
    major = [523.25, 659.25, 783.99, 1046.5]
    for k, sec in enumerate(WON_SECONDS, 1):
        n = samples_for(sec, rate)
        dur = float(sec)
        step = dur / 5
        notes = [(i * step, step * 1.6, major[i % 4] * (1 + (k % 3) * 0.125)) for i in range(5)]
        formats.write_wav(out / f"won_{k:02d}.wav", _finish(tone_sequence(notes, rate, n), rate),
                          rate, n)
    minor = [392.0, 349.23, 311.13, 261.63]
    for k, sec in enumerate(LOST_SECONDS, 1):
        n = samples_for(sec, rate)
        dur = float(sec)
        step = dur / 4
        notes = [(i * step, step * 1.5, minor[i] * (1 - (k % 3) * 0.06)) for i in range(4)]
        formats.write_wav(out / f"lost_{k:02d}.wav", _finish(tone_sequence(notes, rate, n), rate),
                          rate, n)


def make_all(out):
    play_sounds(out)
    completion_sounds(out)
