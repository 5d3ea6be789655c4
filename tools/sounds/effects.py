"""The game's sound effects. Loops are built round a ring, so that what sounds past their end
comes in at their start, and every tone in them is a whole number of periods long; one-shots
fade in and out of silence."""
import math

import synth
from synth import RATE, TAU


def whole(hz, seconds):
    """The frequency nearest `hz` that fits a whole number of periods into `seconds`."""
    return max(1, round(hz * seconds)) / seconds


def tyre_squeal():
    """A tyre sliding on asphalt, one second: a screech near 1.1 kHz that wavers as the rubber
    grips and lets go, over a hiss. The game plays it louder and higher as the wheels slip."""
    seconds = 1.0
    n = int(RATE * seconds)
    noise = synth.Noise(0x53515545)
    hiss = synth.highpass_loop(synth.lowpass_loop(noise.block(n), synth.cutoff(4000)),
                               synth.cutoff(1500))
    # The waver: slow noise, filtered round the loop, bends the screech's frequency.
    waver = synth.lowpass_loop(synth.lowpass_loop(noise.block(n), synth.cutoff(6)),
                               synth.cutoff(6))
    top = max(abs(v) for v in waver)
    waver = [v / top for v in waver]
    base = whole(1100, seconds)
    out, phase = [], 0.0
    cycles = 0.0
    for i in range(n):
        cycles += (base * (1 + 0.05 * waver[i])) / RATE
    # The frequency is scaled so the phase comes round to whole cycles at the seam.
    scale = round(cycles) / cycles
    for i in range(n):
        hz = base * (1 + 0.05 * waver[i]) * scale
        phase += TAU * hz / RATE
        shimmer = 0.75 + 0.25 * math.sin(TAU * whole(13, seconds) * i / RATE)
        tone = (math.sin(phase) + 0.4 * math.sin(2 * phase + 0.5)
                + 0.15 * math.sin(3 * phase + 1.1))
        out.append(shimmer * tone + 0.6 * hiss[i])
    return synth.normalise(out)


def crash():
    """A car striking something, 1.2 s: a thump, crumpling metal ringing at inharmonic
    frequencies, and a scatter of small bits settling."""
    n = int(RATE * 1.2)
    noise = synth.Noise(0x43524153)
    raw = noise.block(n)
    thump_noise = synth.lowpass(raw, synth.cutoff(180))
    crunch = synth.highpass_loop(synth.lowpass(noise.block(n), synth.cutoff(3500)),
                                 synth.cutoff(300))
    rings = [(173, 0.5, 0.35), (419, 0.4, 0.25), (731, 0.3, 0.18), (1187, 0.22, 0.12),
             (2240, 0.12, 0.08)]
    bits = synth.Ring(n)
    ping = [math.exp(-j / (0.012 * RATE)) * math.sin(TAU * 3100 * j / RATE)
            for j in range(int(0.06 * RATE))]
    for k in range(14):
        start = int((0.18 + 0.6 * (k / 14) ** 1.5 + 0.03 * noise.next()) * RATE)
        bits.add(start % (n - len(ping)), ping, 0.25 * (1 - k / 16) * (0.6 + 0.4 * noise.next()))
    out = []
    for i in range(n):
        t = i / RATE
        thump = 2.5 * math.exp(-t / 0.07) * thump_noise[i] * 6 + \
            0.8 * math.exp(-t / 0.09) * math.sin(TAU * 62 * t)
        metal = sum(level * math.exp(-t / decay) * math.sin(TAU * hz * t + hz)
                    for hz, level, decay in rings)
        scrape = 0.9 * math.exp(-t / 0.16) * crunch[i]
        out.append(thump + metal + scrape + bits.data[i])
    return synth.normalise(synth.fade(out, 0.002, 0.15))


def park_beep():
    """The parking sensor's beep: 90 ms of 2 kHz in 0.35 s. The sensor loops it and raises its
    pitch as an obstacle comes near, which also beeps it faster."""
    n = int(RATE * 0.35)
    on = int(RATE * 0.09)
    out = [0.0] * n
    for i in range(on):
        t = i / RATE
        env = math.sin(math.pi * min(1.0, i / (0.004 * RATE), (on - i) / (0.004 * RATE)) / 2) ** 2
        out[i] = env * (math.sin(TAU * 2000 * t) + 0.15 * math.sin(TAU * 4000 * t))
    return synth.normalise(out, 0.7)


def _click(hz, decay, noise, seconds):
    n = int(seconds * RATE)
    taps = synth.highpass_loop(noise.block(n), synth.cutoff(2500))
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t / decay)
        out.append(env * (math.sin(TAU * hz * t) + 0.5 * taps[i] * math.exp(-t / 0.002)))
    return synth.fade(out, 0.0004, 0.003)


def indicator_tick():
    """The indicator's relay, one second: a tick as the lamps light (at 0) and a lower tock as
    they go out (at 0.5 s), the vehicle's own blink. It loops while a signal blinks."""
    n = RATE
    noise = synth.Noise(0x5449434B)
    ring = synth.Ring(n)
    ring.add(0, _click(2300, 0.006, noise, 0.04))
    ring.add(n // 2, _click(1600, 0.007, noise, 0.04), 0.8)
    return synth.normalise(ring.data, 0.6)


def siren():
    """The siren, a wail of two seconds: rising from 650 Hz to 1.45 kHz and back, bright with
    harmonics, its phase coming round to whole cycles at the seam."""
    seconds = 2.0
    n = int(RATE * seconds)
    lo, hi = 650, 1450

    def hz(i):
        # Up in 55 % of the sweep, down in the rest, smoothly.
        x = i / n
        rise = 0.55
        s = x / rise if x < rise else (1 - x) / (1 - rise)
        return lo + (hi - lo) * (0.5 - 0.5 * math.cos(math.pi * s))

    total = sum(hz(i) for i in range(n)) / RATE
    scale = round(total) / total
    out, phase = [], 0.0
    for i in range(n):
        phase += TAU * hz(i) * scale / RATE
        out.append(math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.2 * math.sin(3 * phase)
                   + 0.1 * math.sin(5 * phase))
    return synth.normalise(out, 0.75)


def coin_loop():
    """Coins counted up on the result screen, half a second: two quick bright chimes, B6 then E7,
    with a little shimmer, over and over."""
    n = int(RATE * 0.5)
    ring = synth.Ring(n)

    def chime(hz, length):
        m = int(length * RATE)
        return [math.exp(-j / (0.05 * RATE)) * (math.sin(TAU * hz * j / RATE)
                                                + 0.3 * math.sin(TAU * hz * 2.76 * j / RATE))
                * min(1.0, j / 20) for j in range(m)]

    for k in range(4):
        start = k * n // 4
        ring.add(start, chime(1976 if k % 2 == 0 else 2637, 0.3), 0.9 if k % 2 == 0 else 1.0)
    return synth.normalise(ring.data, 0.6)


def button_click():
    """A button's click: a soft, short tick of 25 ms."""
    noise = synth.Noise(0x434C4943)
    n = int(0.025 * RATE)
    taps = synth.lowpass(noise.block(n), synth.cutoff(5000))
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.exp(-t / 0.003) * (0.7 * math.sin(TAU * 1400 * t) + 0.4 * taps[i])
                   + 0.3 * math.exp(-t / 0.006) * math.sin(TAU * 520 * t))
    return synth.normalise(synth.fade(out, 0.0005, 0.008), 0.7)


def sounds():
    """(file name, samples, loops) of every effect."""
    yield "TyreSqueal.wav", tyre_squeal(), True
    yield "Crash.wav", crash(), False
    yield "ParkBeep.wav", park_beep(), True
    yield "IndicatorTick.wav", indicator_tick(), True
    yield "Siren.wav", siren(), True
    yield "CoinLoop.wav", coin_loop(), True
    yield "Click.wav", button_click(), False
