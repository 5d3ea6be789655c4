#!/usr/bin/env python3
"""Writes the car engine's loop, content/sounds/EngineLoop.wav: a four-cylinder engine at
2,400 revolutions a minute, half a second of 16-bit mono at 22,050 samples a second.

At that speed the cylinders fire 80 times a second. Each firing is a short knock ringing at a
body resonance over the firing tone and its harmonics; the four cylinders differ a little in
strength, and a low rumble of intake noise runs under them. Half a second holds ten whole
turns of the firing order, and the noise is filtered around the loop, so the end joins the start
without a seam. The game plays the loop faster or slower as the engine turns (EngineSound's
recordedRpm names the speed it was made at).

Everything is computed from fixed numbers, so each run writes the same bytes; a test checks the
committed file against this script. Rebuild it with:

    python3 tools/sounds/engine_loop.py content/sounds/EngineLoop.wav
"""
import math
import struct
import sys
import wave

RATE = 22050
RPM = 2400
CYLINDERS = 4
SECONDS = 0.5
FIRING_HZ = RPM / 60 * CYLINDERS / 2  # 80 firings a second
CYLINDER_GAIN = (1.0, 0.86, 0.94, 0.8)
RESONANCE_HZ = 410
KNOCK_DECAY = 0.004  # seconds


def noise(n):
    """Low-passed noise from a fixed linear congruential generator, filtered around the loop."""
    state = 0x2545F491
    raw = []
    for _ in range(n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        raw.append(state / 0x3FFFFFFF - 1.0)
    smooth, y = [0.0] * n, 0.0
    for lap in range(2):  # the second lap starts from where the first ended: no seam
        for i in range(n):
            y += 0.06 * (raw[i] - y)
            if lap == 1:
                smooth[i] = y
    return smooth


def samples():
    n = int(RATE * SECONDS)
    period = RATE / FIRING_HZ
    rumble = noise(n)
    out = []
    for i in range(n):
        t = i / RATE
        firing = int(i // period)
        since = (i - firing * period) / RATE
        gain = CYLINDER_GAIN[firing % CYLINDERS]
        knock = gain * math.exp(-since / KNOCK_DECAY) * math.sin(2 * math.pi * RESONANCE_HZ * since)
        tone = (0.45 * math.sin(2 * math.pi * FIRING_HZ * t)
                + 0.2 * math.sin(2 * math.pi * 2 * FIRING_HZ * t + 0.6)
                + 0.1 * math.sin(2 * math.pi * 3 * FIRING_HZ * t + 1.3)
                + 0.12 * math.sin(2 * math.pi * FIRING_HZ / 2 * t))
        out.append(0.55 * knock + 0.5 * tone + 0.9 * rumble[i])
    peak = max(abs(v) for v in out)
    return [round(v / peak * 0.8 * 32767) for v in out]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: engine_loop.py OUTPUT.wav")
    with wave.open(sys.argv[1], "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", v) for v in samples()))


if __name__ == "__main__":
    main()
