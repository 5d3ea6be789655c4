"""The city around the test drive, written as a template of the generated models: the road
with its lamp posts, blocks of buildings on paving on both sides beyond the course, cross
streets between the blocks, and trees. It is solid: the buildings, tree trunks and lamp posts
are static boxes on the "Obstacle" layer, which a car strikes and the follow camera keeps out
of, each drawn model wrapped with its box in a template of its own (templates/city/<Model>.json);
the kerbs, pavements and block paving are boxes on the "Ground" layer of one body, which the
wheels drive on and a car does not count as struck. The road itself is the level's ground. Kerbs and
pavements run as one box per side of a street rather than one per drawn piece, so there are no
seams for a wheel or a body to catch on; where the test drive's car circles, a flush piece of
road has none."""

import json

from models import BUILDINGS, FLOOR, PINE_TRUNK, ROUND_TRUNK

HEADER = """// The city around the test drive: roads, lamp posts, blocks of buildings and trees. The
// buildings, trunks and lamp posts are solid (templates/city/<Model>.json); the kerbs and
// pavements are one box a side of each street. Written by tools/modelgen/city.py: change the
// layout there and run `python3 tools/modelgen/build.py`.
"""

OBSTACLE = "Obstacle"
GROUND = "Ground"
# Across a street from its middle: the kerb from 4 to 4.25 m, 12 cm high, then the 2 m
# pavement, 10 cm high (as models.road draws them).
KERB = (4.0, 4.25, 0.12)
PAVEMENT = (4.25, 6.25, 0.1)
ROAD_ENDS = (-100, 200)  # the main road's ends along z
PAVING = 0.12  # a block's paving slab (models.ground_tile)
STREET_ENDS = (6.25, 66)  # a cross street's ends from the main road's middle, each side

ROAD_Z = range(-90, 200, 20)  # 20 m pieces along the course's road, z -100..200
BLOCK_X = 46  # the blocks' centres each side; they span 26..66 m from the road
BLOCK_Z = (-60, -7.5, 45, 97.5, 150)  # 40 m blocks, 12.5 m cross streets between
LAMPS_RIGHT = range(-90, 200, 25)
LAMPS_LEFT = [z + 12.5 for z in range(-90, 190, 25)]
KEEP_CLEAR = {(5.5, 22), (-5.5, 48)}  # the course's own lamps, which also light the road
SIDE_WALL_Z = (0, 80)  # the course's wall at x = -20
LOOP_Z = (55, 92)  # where the car circles and backs off the wall, over both pavements
# The test drive's car circles over the road's piece from z 60 to 80 and into the cross street
# beside it: there the road and the street's first piece are flush, without kerbs, so that a
# lap makes no new contact (a car's first contact with a collider costs Bullet an allocation).
FLUSH_Z = (60, 80)
FLUSH_X = 26.25  # the cross street's first piece, from the main road's pavement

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


# The models that stand in a car's way, with their boxes: (size, centre) in the model's space.
def _solids():
    solids = {}
    for name, width, depth, floors, *_ in BUILDINGS:
        # Up to the parapet's top, as wide as the plinth.
        height = floors * FLOOR + 0.4 + 0.5
        solids[name] = [([width + 0.1, height, depth + 0.1], [0, height / 2, 0])]
    for name, (radius, height) in (("TreePine", PINE_TRUNK), ("TreeRound", ROUND_TRUNK)):
        solids[name] = [([2 * radius, height, 2 * radius], [0, height / 2, 0])]
    solids["LampPost"] = [([0.3, 0.5, 0.3], [0, 0.25, 0]), ([0.16, 4.0, 0.16], [0, 2.0, 0])]
    return solids


SOLIDS = _solids()


def box(size, center=None):
    c = {"type": "BoxCollider", "size": [num(v) for v in size]}
    if center and any(center):
        c["center"] = [num(v) for v in center]
    return c


def solid_template(model):
    """A model with its colliders, as templates/city/<model>.json."""
    root = {"name": model, "layer": OBSTACLE,
            "components": [box(size, center) for size, center in SOLIDS[model]],
            "children": [{"template": f"models/{model}.glb", "name": "Model"}]}
    head = (f"// The {model} model with the boxes a car strikes. Written by "
            "tools/modelgen/city.py: change it\n// there and run "
            "`python3 tools/modelgen/build.py`.\n")
    return head + '{"objects": [\n' + dump(root, 1) + "\n]}\n"


def obj(name, model, x, z, yaw=0, y=0):
    path = f"templates/city/{model}.json" if model in SOLIDS else f"models/{model}.glb"
    o = {"template": path, "name": name, "position": [num(x), num(y), num(z)]}
    if yaw:
        o["rotation"] = [0, num(yaw), 0]
    return o


def slab(name, x0, x1, z0, z1, height):
    """A box on the ground from x0..x1 and z0..z1, `height` high, that the wheels drive on."""
    return {"name": name, "layer": GROUND,
            "position": [num((x0 + x1) / 2), num(height / 2), num((z0 + z1) / 2)],
            "components": [box([x1 - x0, height, z1 - z0])]}


def kerbs():
    """The kerbs and pavements: along the main road each side, and along each cross street's
    two sides from the main road's pavement out to the blocks' far edge; and the blocks'
    paving."""
    out = []
    (k0, k1, kh), (p0, p1, ph) = KERB, PAVEMENT
    # Along the main road, but for its flush piece.
    for z0, z1, part in ((ROAD_ENDS[0], FLUSH_Z[0], " 1"), (FLUSH_Z[1], ROAD_ENDS[1], " 2")):
        for side, label in ((-1, "L"), (1, "R")):
            lo, hi = sorted((side * k0, side * k1))
            out.append(slab(f"Kerb {label}{part}", lo, hi, z0, z1, kh))
            lo, hi = sorted((side * p0, side * p1))
            out.append(slab(f"Pavement {label}{part}", lo, hi, z0, z1, ph))
    for z0, z1 in zip(BLOCK_Z, BLOCK_Z[1:]):
        z = (z0 + z1) / 2
        for side, label in ((-1, "L"), (1, "R")):
            near, far = STREET_ENDS
            if side < 0 and SIDE_WALL_Z[0] <= z <= SIDE_WALL_Z[1]:
                near = 26  # the street starts past the course's side wall
            elif FLUSH_Z[0] <= z <= FLUSH_Z[1]:
                near = FLUSH_X
            x0, x1 = sorted((side * near, side * far))
            for edge in (-1, 1):
                name = f"{label}{num(z)} {'SN'[edge > 0]}"
                lo, hi = sorted((z + edge * k0, z + edge * k1))
                out.append(slab(f"Kerb {name}", x0, x1, lo, hi, kh))
                lo, hi = sorted((z + edge * p0, z + edge * p1))
                out.append(slab(f"Pavement {name}", x0, x1, lo, hi, ph))
    n = 0
    for side in (-1, 1):
        for z in BLOCK_Z:
            n += 1
            x = side * BLOCK_X
            out.append(slab(f"Paving {n}", x - 20, x + 20, z - 20, z + 20, PAVING))
    return out


def layout():
    def piece(z):
        return "RoadFlush" if FLUSH_Z[0] <= z <= FLUSH_Z[1] else "Road"

    roads = [obj(f"Road {i + 1}", piece(z), 0, z) for i, z in enumerate(ROAD_Z)]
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
            model = piece(z) if abs(x) < FLUSH_X else "Road"
            crossings.append(obj(f"Cross {num(x)} {num(z)}", model, x, z, 90))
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
        {"name": "Kerbs", "children": kerbs()},
    ]}


def dump(value, indent=0):
    """A template's JSON with one object per line below the groups, so a diff shows what moved."""
    pad = "  " * indent
    if isinstance(value, dict) and "children" in value:
        head = json.dumps({k: v for k, v in value.items() if k != "children"})[:-1]
        kids = ",\n".join(dump(c, indent + 1) for c in value["children"])
        return f'{pad}{head}, "children": [\n{kids}\n{pad}]}}'
    return pad + json.dumps(value)


def solid_templates():
    """Every model's solid template as (path inside the content folder, text)."""
    for model in SOLIDS:
        yield f"templates/city/{model}.json", solid_template(model)


def text():
    return HEADER + '{"objects": [\n' + dump(layout(), 1) + "\n]}\n"
