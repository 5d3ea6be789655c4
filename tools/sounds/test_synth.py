#!/usr/bin/env python3
"""The sound checks catch what they are for: a loud peak, a loop cut off mid-period, a one-shot
that stops dead; and pass what is clean."""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import synth  # noqa: E402
from synth import RATE, TAU  # noqa: E402


def tone(hz, n, level=0.5):
    return [level * math.sin(TAU * hz * i / RATE) for i in range(n)]


def faded(values):
    return synth.fade(values, 0.01, 0.01)


CASES = [
    # (what, samples, loops, a word the problem must hold, or None for clean)
    ("a loop of whole periods (88 of 441 Hz)", tone(441, 4400), True, None),
    ("a loop cut mid-period", tone(441, 4400)[:-13], True, "seam"),
    ("a loop with a step at its seam", tone(441, 4400)[:-1] + [0.3], True, "seam"),
    ("a peak at 0 dBFS", tone(441, 4400, 1.0), True, "dBFS"),
    ("a peak just under -1 dBFS", tone(441, 4400, 0.89), True, None),
    ("a one-shot faded in and out", faded(tone(300, 4400)), False, None),
    ("a one-shot that stops dead", faded(tone(300, 4400))[:-500], False, "silence"),
]


def main():
    failures = 0
    for what, samples, loop, word in CASES:
        found = synth.problems("case", samples, loop)
        ok = (not found) if word is None else any(word in p for p in found)
        if not ok:
            failures += 1
            print(f"FAIL {what}: {found}")
    # The generators' sounds pass through the 16-bit file and back unchanged in level.
    values = tone(441, 1000)
    back = synth.read_wav(synth.wav_bytes(values))
    if max(abs(a - b) for a, b in zip(values, back)) > 1 / 32767:
        failures += 1
        print("FAIL the WAV round trip")
    print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
