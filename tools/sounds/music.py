"""The menus' music: four bars at 112 beats a minute in C major (C, A minor, F, G), a soft pad,
a plucked arpeggio in eighths, a round bass, a kick on the beats and a hat between them. Notes
are laid on a ring of the four bars, so the last bar's tails ring on into the first and the loop
joins without a seam."""
import math

import synth
from synth import RATE, TAU

BPM = 112
BEAT = 60 / BPM
BARS = 4
CHORDS = ((48, 52, 55, 60), (45, 52, 57, 60), (41, 48, 53, 57), (43, 50, 55, 59))  # MIDI notes


def midi_hz(note):
    return 440 * 2 ** ((note - 69) / 12)


def note(hz, seconds, attack, decay, harmonics, release=0.05):
    """A note of `seconds` with an attack, an exponential decay and a release to silence."""
    m = int((seconds + release) * RATE)
    held = int(seconds * RATE)
    out = []
    for j in range(m):
        t = j / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        if j > held:
            env *= 0.5 + 0.5 * math.cos(math.pi * (j - held) / (m - held))
        out.append(env * sum(level * math.sin(TAU * hz * k * t) for k, level in harmonics))
    return out


def samples():
    n = round(BARS * 4 * BEAT * RATE)
    ring = synth.Ring(n)
    noise = synth.Noise(0x4D555349)
    beat = n / (BARS * 4)
    for bar, chord in enumerate(CHORDS):
        start = round(bar * 4 * beat)
        # The pad: the chord held through the bar, two voices a note a little apart in pitch.
        for k, pitch in enumerate(chord[1:]):
            for detune in (0.997, 1.003):
                ring.add(start, note(midi_hz(pitch + 12) * detune, 4 * BEAT, 0.4, 6.0,
                                     ((1, 1.0), (2, 0.15)), release=0.5), 0.045)
        # The arpeggio, up and down the chord an octave higher, in eighths.
        order = (1, 2, 3, 2, 1, 2, 3, 0)
        for e in range(8):
            pitch = chord[order[e]] + 24
            ring.add(round(start + e * beat / 2),
                     note(midi_hz(pitch), BEAT / 2, 0.003, 0.18, ((1, 1.0), (2, 0.3), (3, 0.12))),
                     0.11 if e % 2 == 0 else 0.08)
        # The bass on the root: a long note on the bar and a short one before the next.
        root = chord[0] - 12
        ring.add(start, note(midi_hz(root), 2.5 * BEAT, 0.01, 1.2, ((1, 1.0), (2, 0.35))), 0.3)
        ring.add(round(start + 3 * beat), note(midi_hz(root + 7), 0.9 * BEAT, 0.01, 0.6,
                                               ((1, 1.0), (2, 0.35))), 0.22)
    # The drums.
    kick_length = int(0.25 * RATE)
    kick, phase = [], 0.0
    for j in range(kick_length):
        t = j / RATE
        phase += TAU * (45 + 90 * math.exp(-t / 0.03)) / RATE
        kick.append(math.exp(-t / 0.09) * math.sin(phase) * min(1.0, j / 10))
    for b in range(BARS * 4):
        ring.add(round(b * beat), kick, 0.35 if b % 2 == 0 else 0.25)
        hat = synth.highpass_loop(noise.block(int(0.05 * RATE)), synth.cutoff(6000))
        hat = [v * math.exp(-j / (0.012 * RATE)) * min(1.0, j / 8) for j, v in enumerate(hat)]
        ring.add(round((b + 0.5) * beat), hat, 0.12)
    return synth.normalise(ring.data, 10 ** (-3 / 20))


def sounds():
    yield "MenuMusic.wav", samples(), True
