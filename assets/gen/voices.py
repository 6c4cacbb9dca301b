"""The patients' voices: a happy "ha-ha!" and a small hurt "ow", for a boy, a girl, a woman and a
man (sounds/<who>_happy.json, sounds/<who>_sad.json).

Each syllable is a sung vowel: the harmonics of one pitch contour (sine voices gliding together,
so they stay in tune), each as loud as the vowel's formants let it through, falling off with the
harmonic number as a voice does, and none above 3.8 kHz, so nothing hisses or buzzes. A child and
a grown-up differ where ears tell them apart: a child speaks well over an octave higher than a
man and its shorter throat lifts every formant (a fifth or so), a woman sits in between. The hurt "ow"
falls gently and never sobs; the happy "ha-ha" climbs.
"""
import json
import os

# who -> (pitch in Hz, formant scale against a man's)
SPEAKERS = {
    "man": (118, 1.0),
    "woman": (205, 1.16),
    "boy": (320, 1.32),
    "girl": (360, 1.38),
}

# vowel -> formants (Hz, a man's) and their bandwidths
VOWELS = {
    "ah": ([730, 1090, 2440], [90, 110, 170]),
    "ow": ([570, 840, 2410], [80, 100, 170]),
}

TOP = 3800          # no harmonic above this
SOFTEST = 0.02      # harmonics quieter than this (against the loudest) are left out


def _weight(freq, formants, widths):
    # Resonances of the vowel over a source falling 6 dB an octave.
    return sum(1.0 / (1.0 + ((freq - f) / b) ** 2) for f, b in zip(formants, widths))


def syllable(who, vowel, pitch, start, length, attack, release, vibrato):
    f0, scale = SPEAKERS[who]
    formants, widths = VOWELS[vowel]
    formants = [f * scale for f in formants]
    widths = [b * scale for b in widths]
    mid = f0 * (pitch[0] * pitch[1]) ** 0.5  # the formants weigh each harmonic at the mean pitch
    gains = {}
    k = 1
    while f0 * max(pitch) * k <= TOP:
        gains[k] = _weight(mid * k, formants, widths) / k
        k += 1
    loudest = max(gains.values())
    voices = []
    for k, g in gains.items():
        if g / loudest < SOFTEST:
            continue
        voices.append({"wave": "sine", "freq": [round(f0 * pitch[0] * k, 1), round(f0 * pitch[1] * k, 1)],
                       "start": start, "length": length, "gain": round(g / loudest, 3), "attack": attack,
                       "release": release, "vibrato": vibrato})
    return voices


def happy(who):
    # "ha-ha!": a short syllable and a longer, higher one
    return (syllable(who, "ah", (1.0, 1.12), 0.0, 0.16, 0.015, 0.05, [6, 0.2])
            + syllable(who, "ah", (1.2, 1.45), 0.21, 0.3, 0.015, 0.18, [6, 0.3]))


def sad(who):
    # a small "ow", falling a fourth or so
    return syllable(who, "ow", (1.15, 0.85), 0.0, 0.6, 0.04, 0.3, [5, 0.25])


def write_all(root):
    for who in SPEAKERS:
        for mood, voices in (("happy", happy(who)), ("sad", sad(who))):
            with open(os.path.join(root, "sounds", "%s_%s.json" % (who, mood)), "w") as f:
                json.dump({"voices": voices}, f)
