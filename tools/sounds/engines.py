"""The engines' loops. Each is an engine held at one speed (its body's EngineSound names it as
recordedRpm), and the game plays it faster or slower as the engine turns.

A four-stroke engine fires each cylinder once in two turns of the crank: one "cycle". Every
cylinder's firing is a short knock ringing at a body resonance, each a little stronger or weaker
than the others; under them run tones at multiples of the cycle's rate (the firing tone and its
harmonics, and a slow lope) and a rumble of filtered intake noise. A loop holds whole cycles,
every tone is a whole number of periods long in it, knocks ring on past the end into the start
and the noise is filtered round the loop, so the end joins the start without a seam."""
import math

import synth
from synth import RATE, TAU

class Engine:
    """An engine of `cylinders` at `rpm`, `cycles` cycles long. `gains` is each cylinder's
    strength in firing order and `spacing` where in the cycle each fires (shares of it; even
    firing when None). `tones` are (multiple of the cycle rate, level, phase)."""

    def __init__(self, rpm, cylinders, cycles, gains, resonances, decay, tones, rumble, rumble_hz,
                 seed, spacing=None, growl=0.0):
        self.rpm, self.cylinders, self.cycles = rpm, cylinders, cycles
        self.gains, self.resonances, self.decay = gains, resonances, decay
        self.tones, self.rumble, self.rumble_hz, self.seed = tones, rumble, rumble_hz, seed
        self.spacing = spacing or [k / cylinders for k in range(cylinders)]
        self.growl = growl

    def loop_samples(self):
        exact = RATE * 120 / self.rpm * self.cycles
        if abs(exact - round(exact)) > 1e-9:
            raise ValueError(f"{self.rpm} rpm: {self.cycles} cycles are not whole samples")
        return round(exact)

    def samples(self):
        n = self.loop_samples()
        cycle = n / self.cycles
        ring = synth.Ring(n)
        noise = synth.Noise(self.seed)
        ring_length = int(self.decay * 8 * RATE)
        knock = [0.0] * ring_length
        for c in range(self.cycles):
            for k in range(self.cylinders):
                start = round((c + self.spacing[k]) * cycle)
                gain = self.gains[k] * (1 + 0.08 * noise.next())  # no two firings alike
                for j in range(ring_length):
                    s = j / RATE
                    env = math.exp(-s / self.decay)
                    knock[j] = env * sum(level * math.sin(TAU * hz * s)
                                         for hz, level in self.resonances)
                ring.add(start, knock, gain)
        cycle_hz = self.rpm / 120
        rumble = synth.lowpass_loop(noise.block(n), synth.cutoff(self.rumble_hz))
        # Intake roar: noise whose loudness follows the firing tone, for a rougher engine.
        roar = synth.highpass_loop(noise.block(n), synth.cutoff(900))
        out = []
        for i in range(n):
            t = i / RATE
            tone = sum(level * math.sin(TAU * multiple * cycle_hz * t + phase)
                       for multiple, level, phase in self.tones)
            pulse = 0.5 + 0.5 * math.sin(TAU * self.cylinders * cycle_hz * t)
            out.append(ring.data[i] + tone + self.rumble * rumble[i]
                       + self.growl * pulse * roar[i])
        return synth.normalise(out)


# The small car of the test drive and the missions' own vehicle: a plain four at 2,400 rpm.
SMALL_CAR = Engine(rpm=2400, cylinders=4, cycles=10, gains=(1.0, 0.86, 0.94, 0.8),
                   resonances=((410, 1.0),), decay=0.004,
                   tones=((4, 0.22, 0.0), (8, 0.1, 0.6), (12, 0.05, 1.3), (2, 0.06, 0.0)),
                   rumble=0.9, rumble_hz=210, seed=0x2545F491)

# Each body's engine, by the body's template name.
BODIES = {
    # A three-cylinder with an off-beat thrum, recorded at 2,700 rpm.
    "Hatch": Engine(rpm=2700, cylinders=3, cycles=12, gains=(1.0, 0.82, 0.9),
                    resonances=((520, 1.0), (1240, 0.35)), decay=0.0035,
                    tones=((3, 0.35, 0.0), (6, 0.16, 0.7), (1, 0.18, 0.3), (9, 0.06, 1.1)),
                    rumble=0.7, rumble_hz=230, seed=0x48415443),
    # A smooth six, recorded at 2,400 rpm: a higher, even hum with little knock.
    "Sedan": Engine(rpm=2400, cylinders=6, cycles=12, gains=(1.0, 0.95, 0.97, 0.93, 0.98, 0.94),
                    resonances=((360, 1.0), (880, 0.2)), decay=0.003,
                    tones=((6, 0.4, 0.0), (12, 0.14, 0.4), (3, 0.1, 1.0), (18, 0.04, 0.2)),
                    rumble=0.45, rumble_hz=180, seed=0x5345444E),
    # A V8 with a cross-plane crank: uneven gaps between firings give its burble. Recorded at
    # 2,250 rpm, deep and loud.
    "Pickup": Engine(rpm=2250, cylinders=8, cycles=10,
                     gains=(1.0, 0.8, 0.9, 0.75, 0.95, 0.85, 0.7, 0.9),
                     spacing=(0.0, 0.115, 0.25, 0.385, 0.5, 0.615, 0.75, 0.885),
                     resonances=((210, 1.0), (470, 0.45)), decay=0.006,
                     tones=((4, 0.3, 0.0), (8, 0.3, 0.5), (2, 0.2, 0.9), (1, 0.12, 0.2)),
                     rumble=1.0, rumble_hz=140, seed=0x50494B55),
    # A high-revving four with a rasp, recorded at 3,600 rpm.
    "Coupe": Engine(rpm=3600, cylinders=4, cycles=18, gains=(1.0, 0.9, 0.96, 0.88),
                    resonances=((690, 1.0), (1650, 0.5), (2900, 0.2)), decay=0.0025,
                    tones=((4, 0.3, 0.0), (8, 0.22, 0.6), (12, 0.12, 1.2), (2, 0.1, 0.4)),
                    rumble=0.5, rumble_hz=320, seed=0x434F5550, growl=0.2),
}


def sounds():
    """(file name, samples, loops) of every engine."""
    yield "EngineLoop.wav", SMALL_CAR.samples(), True
    for body, engine in BODIES.items():
        yield f"Engine{body}.wav", engine.samples(), True
