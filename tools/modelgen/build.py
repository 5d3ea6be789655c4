#!/usr/bin/env python3
"""Writes the game's generated content: the models (content/models/*.glb), the city template
that places them around the test drive (content/templates/city/City.json) with the solid
models' templates beside it (content/templates/city/<Model>.json), and the crash barrier round
its ground (content/templates/course/Barrier.json), and the district to drive with its own
models, solid models' and traffic cars' templates (content/templates/district/).

    python3 tools/modelgen/build.py            rebuilds them
    python3 tools/modelgen/build.py --out DIR  writes them into DIR (laid out as content/)
    python3 tools/modelgen/build.py --check    fails when a committed file differs from what
                                               the generator writes now

Every model is checked as a binary glTF before it is written."""

import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import barrier  # noqa: E402
import city  # noqa: E402
import district  # noqa: E402
import district_models  # noqa: E402
import glb  # noqa: E402
import models  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
REBUILD = "python3 tools/modelgen/build.py"


def outputs():
    """Every generated file as (path inside the content folder, bytes), in a fixed order."""
    for name, (writer, root) in list(models.all_models()) + list(district_models.all_models()):
        data = writer.to_bytes(root)
        try:
            glb.validate(data)
        except glb.GlbError as e:
            raise SystemExit(f"modelgen: models/{name} is not a valid model: {e}")
        yield f"models/{name}", data
    yield "templates/city/City.json", city.text().encode("utf-8")
    for name, text in city.solid_templates():
        yield name, text.encode("utf-8")
    yield "templates/course/Barrier.json", barrier.text().encode("utf-8")
    yield "templates/district/District.json", district.text().encode("utf-8")
    for name, text in district.templates():
        yield name, text.encode("utf-8")


def write_all(folder):
    names = []
    for name, data in outputs():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        names.append(name)
    return names


def check():
    """Compares the committed files with a fresh build; returns the problems found."""
    problems = []
    with tempfile.TemporaryDirectory() as fresh:
        names = write_all(fresh)
        for name in names:
            committed = os.path.join(CONTENT, name)
            if not os.path.exists(committed):
                problems.append(f"content/{name} is missing")
                continue
            with open(committed, "rb") as a, open(os.path.join(fresh, name), "rb") as b:
                if a.read() != b.read():
                    problems.append(f"content/{name} is stale")
    folder = os.path.join(CONTENT, "models")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".glb") and f"models/{name}" not in names:
            problems.append(f"content/models/{name} is not made by the generator")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=CONTENT, help="the folder to write (content/)")
    parser.add_argument("--check", action="store_true",
                        help="compare the committed files with a fresh build")
    args = parser.parse_args()
    if args.check:
        problems = check()
        for p in problems:
            print(f"modelgen: {p}; rebuild with `{REBUILD}` and commit the result")
        if problems:
            return 1
        print("modelgen: the generated content is up to date")
        return 0
    names = write_all(args.out)
    print(f"modelgen: wrote {len(names)} files into {os.path.relpath(args.out, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
