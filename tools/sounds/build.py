#!/usr/bin/env python3
"""Writes the game's sounds, content/sounds/*.wav, from the generators beside this file: the
engines' loops (engines.py), the effects (effects.py) and the menus' music (music.py). Every
sound is synthesised from fixed numbers and seeded noise, so each run writes the same bytes.

    python3 tools/sounds/build.py            rebuilds them
    python3 tools/sounds/build.py --out DIR  writes them into DIR
    python3 tools/sounds/build.py --check    fails when a committed file differs from what the
                                             generators write now, or a template plays an
                                             engine's loop at another speed than it was made at

Before anything is written or compared, every sound is checked as it will play: its peak below
-1 dBFS, a loop's end joining its start without a click, a one-shot starting and ending near
silence (synth.problems)."""

import argparse
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import engines  # noqa: E402
import music  # noqa: E402
import synth  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOUNDS = os.path.join(ROOT, "content", "sounds")
REBUILD = "python3 tools/sounds/build.py"


def outputs():
    """Every generated file as (name, bytes), after its checks; exits naming what fails them."""
    found, files = [], []
    for module in (engines, effects, music):
        for name, samples, loop in module.sounds():
            found += synth.problems(name, samples, loop)
            files.append((name, synth.wav_bytes(samples)))
    if found:
        raise SystemExit("sounds: " + "\n sounds: ".join(found))
    return files


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def engine_settings():
    """Each engine's loop is played by the templates that name it at the speed it was made at:
    a template whose EngineSound's recordedRpm differs would play it out of tune."""
    problems = []
    rpm = {"EngineLoop.wav": engines.SMALL_CAR.rpm}
    rpm.update({f"Engine{body}.wav": engine.rpm for body, engine in engines.BODIES.items()})
    content = os.path.join(ROOT, "content")
    pattern = re.compile(r'"clip":\s*"sounds/(Engine\w*\.wav)".*?"recordedRpm":\s*([0-9.]+)',
                         re.S)
    named = set()
    for folder, _, names in sorted(os.walk(content)):
        for name in sorted(names):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for clip, recorded in pattern.findall(text):
                named.add(clip)
                where = os.path.relpath(path, ROOT)
                if clip not in rpm:
                    problems.append(f"{where} names sounds/{clip}, which no generator writes")
                elif float(recorded) != rpm[clip]:
                    problems.append(f"{where} plays sounds/{clip} at recordedRpm {recorded}; "
                                    f"it was made at {rpm[clip]}")
    for clip in sorted(set(rpm) - named):
        problems.append(f"content/sounds/{clip} is played by no template's EngineSound")
    return problems


def check(files):
    problems = engine_settings()
    with tempfile.TemporaryDirectory() as fresh:
        write_all(fresh, files)
        for name, data in files:
            committed = os.path.join(SOUNDS, name)
            if not os.path.exists(committed):
                problems.append(f"content/sounds/{name} is missing")
                continue
            with open(committed, "rb") as f:
                if f.read() != data:
                    problems.append(f"content/sounds/{name} is stale")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=SOUNDS, help="the folder to write (content/sounds/)")
    parser.add_argument("--check", action="store_true",
                        help="compare the committed sounds with a fresh build instead")
    args = parser.parse_args()
    files = outputs()
    if args.check:
        problems = check(files)
        for p in problems:
            print(f"sounds: {p}", file=sys.stderr)
        if any(p.endswith(("is stale", "is missing")) for p in problems):
            print(f"sounds: run `{REBUILD}` and commit the result", file=sys.stderr)
        if problems:
            return 1
        print(f"sounds: {len(files)} files are current and pass their checks")
        return 0
    write_all(args.out, files)
    for name, data in files:
        print(f"sounds: wrote {name} ({len(data)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
