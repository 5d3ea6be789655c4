"""The city around the test drive, written as a template of the generated models: the road
with its lamp posts, blocks of buildings on paving on both sides beyond the course, cross
streets between the blocks, and trees. Only drawn: nothing here has a collider, so the course
drives as before."""

import json

HEADER = """// The city around the test drive: roads, lamp posts, blocks of buildings and trees, drawn
// only (no colliders). Written by tools/modelgen/city.py: change the layout there and run
// `python3 tools/modelgen/build.py`.
"""

ROAD_Z = range(-90, 200, 20)  # 20 m pieces along the course's road, z -100..200
BLOCK_X = 46  # the blocks' centres each side; they span 26..66 m from the road
BLOCK_Z = (-60, -7.5, 45, 97.5, 150)  # 40 m blocks, 12.5 m cross streets between
LAMPS_RIGHT = range(-90, 200, 25)
LAMPS_LEFT = [z + 12.5 for z in range(-90, 190, 25)]
KEEP_CLEAR = {(5.5, 22), (-5.5, 48)}  # the course's own lamps, which also light the road
SIDE_WALL_Z = (0, 80)  # the course's wall at x = -20
LOOP_Z = (55, 92)  # where the car circles and backs off the wall, over both pavements

# Buildings per block: (model, along the street, front row or back row). Footprints (width
# along the street x depth): BuildingLow 12 x 10, BuildingShop 14 x 12, BuildingMid 14 x 14,
# BuildingTall 16 x 16.
DEPTH = {"BuildingLow": 10, "BuildingShop": 12, "BuildingMid": 14, "BuildingTall": 16}
PATTERNS = [
    [("BuildingShop", -12, 0), ("BuildingLow", 6, 0), ("BuildingTall", -8, 1),
     ("BuildingMid", 11, 1)],
    [("BuildingMid", -11, 0), ("BuildingShop", 8, 0), ("BuildingLow", -12, 1),
     ("BuildingTall", 8, 1)],
    [("BuildingLow", -13, 0), ("BuildingMid", 4, 0), ("BuildingTall", -4, 1),
     ("BuildingLow", 13, 1)],
]


def num(v):
    """A coordinate as the file shows it: whole numbers without a point."""
    v = round(v, 3)
    return int(v) if v == int(v) else v


def obj(name, model, x, z, yaw=0, y=0):
    o = {"template": f"models/{model}.glb", "name": name, "position": [num(x), num(y), num(z)]}
    if yaw:
        o["rotation"] = [0, num(yaw), 0]
    return o


def layout():
    roads = [obj(f"Road {i + 1}", "Road", 0, z) for i, z in enumerate(ROAD_Z)]
    lamps = []
    for side, x, yaw, zs in (("R", 5.5, 0, LAMPS_RIGHT), ("L", -5.5, 180, LAMPS_LEFT)):
        for z in zs:
            if any(abs(x - kx) < 1 and abs(z - kz) < 10 for kx, kz in KEEP_CLEAR) or \
                    LOOP_Z[0] <= z <= LOOP_Z[1]:
                continue
            lamps.append(obj(f"Lamp {side}{num(z)}", "LampPost", x, z, yaw))
    blocks = []
    n = 0
    for side in (-1, 1):
        # Buildings face the road: their fronts (+z) turn towards -x on the right, +x on the left.
        yaw = -90 if side > 0 else 90
        edge = side * (BLOCK_X - 20)
        for b, z in enumerate(BLOCK_Z):
            n += 1
            parts = [obj("Paving", "GroundTile", side * BLOCK_X, z)]
            pattern = PATTERNS[(b + (side > 0)) % len(PATTERNS)]
            for i, (model, along, row) in enumerate(pattern):
                depth = DEPTH[model]
                into = depth / 2 + 1.5 if row == 0 else 40 - depth / 2 - 1.5
                parts.append(obj(f"{model} {i + 1}", model, edge + side * into,
                                 z + side * along, yaw, 0.12))
            for i, along in enumerate((-19, 19)):  # trees at the corners facing the road
                parts.append(obj(f"Tree {i + 1}", "TreeRound", edge + side * 1.5, z + along,
                                 y=0.12))
            blocks.append({"name": f"Block {n}", "children": parts})
    crossings = []
    for z0, z1 in zip(BLOCK_Z, BLOCK_Z[1:]):
        z = (z0 + z1) / 2
        # From the course's pavements out between the blocks.
        for x in (-56, -36, -16.25, 16.25, 36, 56):
            if x == -16.25 and SIDE_WALL_Z[0] <= z <= SIDE_WALL_Z[1]:
                continue  # the course's side wall stands there
            crossings.append(obj(f"Cross {num(x)} {num(z)}", "Road", x, z, 90))
    trees = []
    for side in (-1, 1):  # a line of pines between the course and the blocks
        for i, z in enumerate(range(-94, 200, 12)):
            if any(abs(z - (a + b) / 2) < 8 for a, b in zip(BLOCK_Z, BLOCK_Z[1:])):
                continue  # a cross street
            trees.append(obj(f"Pine {'LR'[side > 0]}{i + 1}", "TreePine", side * 23, z,
                             yaw=(i * 37) % 360))
    return {"name": "City", "children": [
        {"name": "Roads", "children": roads + crossings},
        {"name": "Lamp Posts", "children": lamps},
        {"name": "Blocks", "children": blocks},
        {"name": "Trees", "children": trees},
    ]}


def dump(value, indent=0):
    """A template's JSON with one object per line below the groups, so a diff shows what moved."""
    pad = "  " * indent
    if isinstance(value, dict) and "children" in value:
        head = json.dumps({k: v for k, v in value.items() if k != "children"})[:-1]
        kids = ",\n".join(dump(c, indent + 1) for c in value["children"])
        return f'{pad}{head}, "children": [\n{kids}\n{pad}]}}'
    return pad + json.dumps(value)


def text():
    return HEADER + '{"objects": [\n' + dump(layout(), 1) + "\n]}\n"
