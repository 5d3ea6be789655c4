"""The crash barrier round the test drive's ground, written as a template: a row of barrier
models along each edge, a corner block where two rows meet, and one solid box per row that the
car strikes. The box's inner face is the drawn barrier's; it reaches well beyond it outwards
and upwards, where nothing is drawn, so that a fast car cannot pass through it in one physics
step or ride over it, and the follow camera stops at it."""

from city import dump, num
from models import BARRIER_HEIGHT, BARRIER_LENGTH, BARRIER_WIDTH

HEADER = """// The crash barrier round the test drive's ground (x -100..100, z -100..200): one box collider
// per side, drawn by a row of barrier models, 3 m thick and 4 m high from its inner face so
// that nothing leaves the ground. Written by tools/modelgen/barrier.py: change it there and run
// `python3 tools/modelgen/build.py`.
"""

SOLID_THICKNESS = 3  # outwards from the barrier's inner face
SOLID_HEIGHT = 4

GROUND_X = (-100, 100)
GROUND_Z = (-100, 200)


def side(name, start, end, fixed, along_z):
    """A row from `start` to `end` along one axis, its inner face on the ground's edge at
    `fixed`, just inside the ground."""
    inward = -1 if fixed > 0 else 1
    centre = fixed + inward * BARRIER_WIDTH / 2
    length = end - start
    middle = (start + end) / 2
    # The box from the inner face outwards, about the drawn row's centre.
    out = -inward * (SOLID_THICKNESS - BARRIER_WIDTH) / 2
    lift = (SOLID_HEIGHT - BARRIER_HEIGHT) / 2
    size = [SOLID_THICKNESS, SOLID_HEIGHT, length]
    position = [centre, BARRIER_HEIGHT / 2, middle]
    solid = [out, lift, 0]
    if not along_z:
        size = [length, SOLID_HEIGHT, SOLID_THICKNESS]
        position = [middle, BARRIER_HEIGHT / 2, centre]
        solid = [0, lift, out]
    segments = []
    for k in range(round(length / BARRIER_LENGTH)):
        offset = start + (k + 0.5) * BARRIER_LENGTH - middle
        segment = {"template": "models/Barrier.glb", "name": f"Segment {k + 1}",
                   "position": [0, num(-BARRIER_HEIGHT / 2), num(offset)]}
        if not along_z:
            segment["position"] = [num(offset), num(-BARRIER_HEIGHT / 2), 0]
            segment["rotation"] = [0, 90, 0]
        segments.append(segment)
    return {"name": name, "position": [num(v) for v in position],
            "components": [{"type": "BoxCollider", "size": [num(v) for v in size],
                            "center": [num(v) for v in solid]}],
            "children": segments}


def layout():
    return layout_for(GROUND_X, GROUND_Z)


def layout_for(ground_x, ground_z):
    """The barrier round a ground of x `ground_x` and z `ground_z` (each a (low, high) pair)."""
    (x0, x1), (z0, z1) = ground_x, ground_z
    corners = []
    for x in ground_x:
        for z in ground_z:
            inset = BARRIER_WIDTH / 2
            corners.append({"template": "models/BarrierCorner.glb",
                            "name": f"Corner {num(x)} {num(z)}",
                            "position": [num(x - inset if x > 0 else x + inset), 0,
                                         num(z - inset if z > 0 else z + inset)]})
    return {"name": "Barrier", "children": [
        side("Barrier East", z0, z1, x1, True),
        side("Barrier West", z0, z1, x0, True),
        side("Barrier North", x0, x1, z1, False),
        side("Barrier South", x0, x1, z0, False),
        {"name": "Corners", "children": corners},
    ]}


def text():
    return HEADER + '{"objects": [\n' + dump(layout(), 1) + "\n]}\n"
