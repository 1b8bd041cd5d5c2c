"""The sounds: a click, a drop and a pop for play, ten cheerful wins and ten consoling losses."""
from decimal import ROUND_HALF_UP, Decimal

import numpy as np

import formats
from synth import Track, hz, lowpass, noise, speech

RATE = 11025


def samples_for(seconds, rate=RATE):
    """Sample count for a length given in hundredths of a second; halves round up."""
    return int((Decimal(seconds) * rate).quantize(Decimal(1), rounding=ROUND_HALF_UP))


def _write(out, name, track, **finish):
    formats.write_wav(out / f"{name}.wav", track.finish(**finish), track.rate, len(track.buf))


# ---- Sounds of play -------------------------------------------------------------------------


def select_click():
    """A light, dry tick: a glassy ping over a breath of noise, gone in 30 ms."""
    tr = Track(11025, 624)
    t = np.arange(624) / 11025
    ping = np.sin(2 * np.pi * 2350 * t) * np.exp(-t * 160)
    body = np.sin(2 * np.pi * 1180 * t) * np.exp(-t * 110) * 0.5
    tick = lowpass(noise(624, 154), 11025, 3500) * np.exp(-t * 500) * 0.6
    tr.add(0.0015, ping + body + tick)
    return tr


def put_down():
    """A marble settling into its hole: a soft low knock, then two smaller bounces."""
    rate, n = 8000, 3868
    tr = Track(rate, n)
    for start, gain, pitch in ((0.004, 1.0, 190), (0.150, 0.45, 205), (0.245, 0.22, 215)):
        m = int(0.22 * rate)
        t = np.arange(m) / rate
        f = pitch * (1 + 0.35 * np.exp(-t * 60))  # a quick downward bend reads as weight
        ph = 2 * np.pi * np.cumsum(f) / rate
        knock = (np.sin(ph) + 0.3 * np.sin(2.02 * ph)) * np.exp(-t * 22)
        tap = lowpass(noise(m, int(start * 1000)), rate, 1800) * np.exp(-t * 300) * 0.4
        tr.add(start, (knock + tap) * gain)
    return tr


def jump_pop():
    """A short, bright upward 'bloop'."""
    rate, n = 8000, 550
    tr = Track(rate, n)
    t = np.arange(n) / rate
    f = 380 + 1500 * (1 - np.exp(-t * 45))
    ph = 2 * np.pi * np.cumsum(f) / rate
    tr.add(0.0, (np.sin(ph) + 0.25 * np.sin(2 * ph)) * np.exp(-t * 50))
    return tr


# ---- Completion: won -----------------------------------------------------------------------

WON_SECONDS = ["1.80", "1.76", "0.86", "7.29", "5.25", "3.72", "0.74", "2.29", "4.15", "1.14"]
LOST_SECONDS = ["3.84", "2.24", "4.69", "1.62", "0.98", "2.92", "2.13", "1.25", "1.58", "0.74"]


def _track(seconds):
    return Track(RATE, samples_for(seconds))


def _arpeggio(tr, start, names, step, dur, kind="bell", gain=1.0, **kw):
    for k, name in enumerate(names):
        tr.note(start + k * step, name, dur, kind, gain, **kw)


def _say(tr, start, text, gain=1.0, **voice):
    tr.add(start, speech(text, RATE, **voice), gain)


def won_1(tr):  # a rising bell arpeggio landing on a sparkling chord
    _arpeggio(tr, 0.0, ["C5", "E5", "G5"], 0.13, 0.6)
    tr.chord(0.39, ["C5", "E5", "G5", "C6"], 1.35, "bell", decay=0.5)
    _arpeggio(tr, 0.45, ["G6", "C7", "E7"], 0.07, 0.3, gain=0.25)


def won_2(tr):  # "Well done!" over a warm chord
    tr.chord(0.0, ["F4", "A4", "C5"], 1.7, "soft", gain=0.35, attack=0.08, decay=1.2)
    _say(tr, 0.12, "Well done!", 1.0)
    tr.note(1.2, "C6", 0.5, "bell", 0.3)


def won_3(tr):  # a quick "ta-da"
    tr.note(0.0, "G5", 0.2, "brass", 0.6, decay=0.2)
    tr.chord(0.16, ["C5", "E5", "G5", "C6"], 0.68, "brass", decay=0.35, release=0.15)


def won_4(tr):  # a fanfare, "Congratulations!", and a grand finish
    tune = [("C5", 0.0, 0.16), ("C5", 0.18, 0.16), ("C5", 0.36, 0.16), ("G5", 0.54, 0.5),
            ("E5", 1.08, 0.2), ("G5", 1.3, 0.2), ("C6", 1.52, 0.7)]
    for name, start, dur in tune:
        tr.note(start, name, dur + 0.1, "brass", 0.7, attack=0.02, decay=0.5, sustain=0.4,
                release=0.08)
        tr.note(start, hz(name) / 2, dur + 0.1, "soft", 0.25, attack=0.02, sustain=0.5)
    _say(tr, 2.5, "Congratulations!", 1.0)
    tr.chord(2.3, ["C4", "G4", "C5"], 2.75, "soft", gain=0.3, attack=0.2, decay=2.0)
    _say(tr, 4.15, "You did it!", 0.9)
    _arpeggio(tr, 5.0, ["C5", "E5", "G5", "C6", "E6"], 0.09, 0.5, gain=0.6)
    tr.chord(5.5, ["C5", "E5", "G5", "C6"], 1.75, "brass", decay=0.7, sustain=0.1, release=0.5)


def won_5(tr):  # a bouncy marimba tune with a bass line
    tune = ["E5", "G5", "C6", "G5", "A5", "C6", "D6", "C6", "E6", "D6", "C6", "G5", "A5", "B5",
            "C6"]
    for k, name in enumerate(tune):
        tr.note(k * 0.22, name, 0.4, "marimba", 0.8, decay=0.12)
    for k, name in enumerate(["C3", "G3", "A3", "F3", "C3", "G3", "C3", "G3"]):
        tr.note(k * 0.44, name, 0.45, "soft", 0.5, decay=0.25)
    tr.chord(3.3, ["C5", "E5", "G5", "C6"], 1.9, "bell", decay=0.6)


def won_6(tr):  # "Excellent!" and a shimmering run upwards
    _say(tr, 0.05, "Excellent!", 1.0, voice="en-us+m3", pitch=60)
    _arpeggio(tr, 1.05, ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6"], 0.075, 0.4,
              gain=0.55)
    tr.chord(1.75, ["C5", "E5", "G5", "C6"], 1.9, "bell", decay=0.55)


def won_7(tr):  # a quick sparkle
    _arpeggio(tr, 0.0, ["G6", "C7", "E7", "G7"], 0.05, 0.45, gain=0.7, decay=0.12)
    tr.note(0.2, "C6", 0.52, "bell", 0.6, decay=0.2)


def won_8(tr):  # a brass "ta-ta-ta-taaa"
    for k, name in enumerate(["G4", "G4", "G4"]):
        tr.note(k * 0.16, name, 0.15, "brass", 0.7, decay=0.2, sustain=0.5)
    tr.chord(0.5, ["C5", "E5", "G5"], 1.75, "brass", decay=0.8, sustain=0.2, release=0.5)
    tr.note(0.5, "C3", 1.7, "soft", 0.4, decay=0.9)


def won_9(tr):  # "Fantastic! You won!" over a gentle rising line
    for k, name in enumerate(["C4", "E4", "G4", "C5", "E5", "G5", "C6"]):
        tr.note(k * 0.5, name, 0.9, "soft", 0.25, attack=0.05, decay=0.6)
    _say(tr, 0.15, "Fantastic!", 1.0)
    _say(tr, 1.6, "You won!", 1.0)
    tr.chord(2.7, ["C5", "E5", "G5", "C6"], 1.45, "bell", decay=0.5)


def won_10(tr):  # "Hooray!"
    _say(tr, 0.05, "Hooray!", 1.0, pitch=70)
    _arpeggio(tr, 0.55, ["C6", "E6", "G6", "C7"], 0.06, 0.45, gain=0.5, decay=0.15)


# ---- Completion: lost ----------------------------------------------------------------------


def lost_1(tr):  # "Oh well. Try again!" over a soft falling line
    for k, name in enumerate(["E5", "D5", "C5", "A4"]):
        tr.note(0.1 + k * 0.55, name, 1.0, "flute", 0.3, attack=0.06, decay=0.8, sustain=0.3)
    _say(tr, 0.2, "Oh well.", 1.0, voice="en-us+m1", speed=130, pitch=40)
    _say(tr, 1.5, "Try again!", 1.0, voice="en-us+m1", speed=135, pitch=45)
    tr.chord(2.3, ["A3", "C4", "E4"], 1.5, "soft", gain=0.35, attack=0.1, decay=1.0)


def lost_2(tr):  # a sad trombone, softly
    for k, name in enumerate(["G4", "F#4", "F4"]):
        tr.note(k * 0.42, name, 0.45, "brass", 0.55, attack=0.04, decay=0.4, sustain=0.5,
                release=0.08)
    n = int(0.9 * RATE)
    t = np.arange(n) / RATE
    f = hz("E4") * (1 + 0.02 * np.sin(2 * np.pi * 5 * t)) * (1 - 0.03 * t)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    wobble = sum((0.85 ** k) * np.sin(ph * k) / k for k in range(1, 7))
    fall = np.exp(-t * 1.5) * np.minimum(1, (0.9 - t) / 0.3)  # dies away before the end
    tr.add(1.26, wobble * fall * 0.55)


def lost_3(tr):  # a slow music-box melody that winds down
    tune = [("A5", 0.0), ("E5", 0.45), ("C5", 0.9), ("B4", 1.35), ("C5", 1.8), ("A4", 2.25),
            ("E4", 2.9), ("A4", 3.5)]
    for name, start in tune:
        tr.note(start, name, 1.1, "bell", 0.6, decay=0.45)
    for name, start in (("A3", 0.0), ("F3", 1.35), ("E3", 2.25), ("A3", 3.5)):
        tr.note(start, name, 1.2, "soft", 0.3, attack=0.05, decay=0.8)


def lost_4(tr):  # "Too bad."
    tr.note(0.0, "D4", 1.6, "soft", 0.35, attack=0.1, decay=1.0)
    tr.note(0.0, "A3", 1.6, "soft", 0.3, attack=0.1, decay=1.0)
    _say(tr, 0.15, "Too bad.", 1.0, voice="en-us+m1", speed=130, pitch=40)


def lost_5(tr):  # "aww": two falling notes
    tr.note(0.0, "E5", 0.5, "flute", 0.7, attack=0.03, decay=0.4, sustain=0.4)
    tr.note(0.4, "C5", 0.58, "flute", 0.7, attack=0.03, decay=0.4, sustain=0.3,
            release=0.2)


def lost_6(tr):  # "Try again!" and a gentle falling arpeggio
    _say(tr, 0.1, "Try again!", 1.0, voice="en-us+f2", speed=140, pitch=50)
    _arpeggio(tr, 1.15, ["E5", "C5", "A4", "E4"], 0.22, 0.9, gain=0.55, decay=0.4)
    tr.note(1.15, "A3", 1.7, "soft", 0.3, attack=0.1, decay=1.0)


def lost_7(tr):  # a falling whistle that fades
    n = len(tr.buf)
    t = np.arange(n) / RATE
    f = 1300 * np.exp(-t * 0.75)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    env = np.minimum(1, t * 20) * np.exp(-t * 0.9) * np.minimum(1, (t[-1] - t) / 0.5)
    tr.add(0.0, np.sin(ph) * env * 0.6)
    tr.note(1.2, "A3", 0.9, "soft", 0.3, decay=0.5)


def lost_8(tr):  # "Oh well."
    tr.note(0.0, "C4", 1.25, "soft", 0.3, attack=0.1, decay=0.9)
    _say(tr, 0.1, "Oh well.", 1.0, voice="en-us+f2", speed=130, pitch=45)


def lost_9(tr):  # three falling chimes
    for k, name in enumerate(["G5", "E5", "C5"]):
        tr.note(k * 0.3, name, 1.0, "bell", 0.7, decay=0.35)


def lost_10(tr):  # a soft low "bonk-bonk"
    tr.note(0.0, "E4", 0.32, "marimba", 0.8, decay=0.1)
    tr.note(0.26, "A3", 0.48, "marimba", 0.8, decay=0.14, release=0.12)


WON = [won_1, won_2, won_3, won_4, won_5, won_6, won_7, won_8, won_9, won_10]
LOST = [lost_1, lost_2, lost_3, lost_4, lost_5, lost_6, lost_7, lost_8, lost_9, lost_10]


def make_all(out):
    _write(out, "select", select_click(), fade_in=0.0005, fade_out=0.01)
    _write(out, "put_down", put_down(), fade_out=0.05)
    _write(out, "jump", jump_pop(), fade_in=0.003, fade_out=0.01)
    for k, (compose, seconds) in enumerate(zip(WON, WON_SECONDS), 1):
        tr = _track(seconds)
        compose(tr)
        _write(out, f"won_{k:02d}", tr, fade_out=0.12)
    for k, (compose, seconds) in enumerate(zip(LOST, LOST_SECONDS), 1):
        tr = _track(seconds)
        compose(tr)
        _write(out, f"lost_{k:02d}", tr, fade_out=0.12)
