"""A small synthesiser for the game's sounds: notes, envelopes, speech and mixing."""
import os
import subprocess
import tempfile
import wave

import numpy as np

A4 = 440.0
NOTE_NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    """'C5', 'F#4', 'Bb3' -> frequency in Hz (equal temperament)."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semitones = NOTE_NAMES[letter] + shift + 12 * (int(rest) - 4)
    return A4 * 2 ** (semitones / 12)


def envelope(n, rate, attack=0.005, decay=0.3, sustain=0.0, release=0.05):
    """Attack, then exponential fall towards `sustain`, then a release to silence."""
    t = np.arange(n) / rate
    env = sustain + (1 - sustain) * np.exp(-t / max(decay, 1e-4))
    a = max(1, int(attack * rate))
    env[:a] *= np.linspace(0, 1, a)
    r = min(n, max(1, int(release * rate)))
    env[n - r:] *= np.linspace(1, 0, r) ** 2
    return env


def timbre(kind, freq, n, rate):
    """One note's raw waveform for a named instrument colour."""
    t = np.arange(n) / rate
    ph = 2 * np.pi * freq * t
    if kind == "bell":  # struck metal: slightly inharmonic partials fading at their own speed
        parts = [(1, 1.0, 1.0), (2.0, 0.5, 0.6), (3.01, 0.25, 0.4), (4.2, 0.12, 0.25)]
        return sum(a * np.sin(ph * m) * np.exp(-t * 2.5 / d) for m, a, d in parts)
    if kind == "marimba":
        return np.sin(ph) + 0.35 * np.sin(ph * 4) * np.exp(-t * 40)
    if kind == "brass":  # bright harmonics that open up after the attack
        bright = 1 - np.exp(-t * 30)
        return sum((0.9 ** k) * (bright if k > 2 else 1) * np.sin(ph * k) / k
                   for k in range(1, 9))
    if kind == "flute":
        vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * (1 - np.exp(-t * 4))
        ph = 2 * np.pi * np.cumsum(freq * vib) / rate
        return np.sin(ph) + 0.15 * np.sin(2 * ph)
    if kind == "soft":
        return np.sin(ph) + 0.2 * np.sin(2 * ph) + 0.05 * np.sin(3 * ph)
    raise ValueError(kind)


class Track:
    """A mono buffer of exact length that notes and samples are mixed into."""

    def __init__(self, rate, length):
        self.rate = rate
        self.buf = np.zeros(length)

    def add(self, start, wave_, gain=1.0):
        i = int(round(start * self.rate))
        n = min(len(wave_), len(self.buf) - i)
        if n > 0:
            self.buf[i:i + n] += gain * wave_[:n]

    def note(self, start, name, dur, kind="bell", gain=1.0, attack=0.005, decay=None,
             sustain=0.0, release=0.05):
        freq = hz(name) if isinstance(name, str) else name
        n = int(dur * self.rate)
        env = envelope(n, self.rate, attack, decay if decay else dur * 0.5, sustain, release)
        self.add(start, timbre(kind, freq, n, self.rate) * env, gain)

    def chord(self, start, names, dur, kind="bell", gain=1.0, **kw):
        for k, name in enumerate(names):
            self.note(start + 0.012 * k, name, dur, kind, gain / len(names) * 1.6, **kw)

    def finish(self, peak_db=-3.0, fade_in=0.004, fade_out=0.03):
        """Edges faded to exact silence and the peak set to `peak_db`."""
        x = self.buf.copy()
        n = len(x)
        a, b = max(2, int(fade_in * self.rate)), max(2, int(fade_out * self.rate))
        x[:a] *= np.sin(np.linspace(0, np.pi / 2, a)) ** 2
        x[n - b:] *= np.cos(np.linspace(0, np.pi / 2, b)) ** 2
        x[0] = x[-1] = 0.0
        peak = np.abs(x).max()
        return x * (10 ** (peak_db / 20) / peak) if peak > 0 else x


def lowpass(x, rate, cutoff, taps=63):
    """Windowed-sinc low-pass filter, zero phase."""
    m = np.arange(taps) - (taps - 1) / 2
    h = np.sinc(2 * cutoff / rate * m) * np.hamming(taps)
    h /= h.sum()
    return np.convolve(x, h, mode="same")


def speech(text, rate, voice="en-us+f3", speed=145, pitch=55):
    """Speaks `text` with espeak-ng and returns it at `rate` (an exact divisor of 22050)."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "say.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w",
                        path, text], check=True)
        with wave.open(path, "rb") as w:
            src_rate = w.getframerate()
            data = np.frombuffer(w.readframes(w.getnframes()), np.int16) / 32768.0
    factor = src_rate // rate
    if src_rate != factor * rate:
        raise ValueError(f"speech at {src_rate} Hz cannot be reduced to {rate} Hz")
    data = lowpass(data, src_rate, rate * 0.45)[::factor]
    # Trim the silence espeak leaves around the words.
    loud = np.nonzero(np.abs(data) > 0.01)[0]
    if len(loud):
        data = data[loud[0]:loud[-1] + 1]
    # Gentle compression keeps the quieter syllables clear once the sound is 8-bit.
    data = data / np.abs(data).max()
    return np.tanh(2.0 * data) / np.tanh(2.0)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)
