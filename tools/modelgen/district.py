"""The city district to drive, written as a template (templates/district/District.json) of the
generated models and the city's solid ones: a 600 by 600 m grid of streets (8 m wide, two
lanes) and two avenues (14 m, four lanes) crossing in its middle, each junction with traffic
lights on poles facing its four approaches, zebra crossings and stop lines; blocks of
buildings of several kinds on paving as high as a kerb, lay-bys with parked cars along the
quiet streets, parks with trees and hedges, parking lots with parked cars, a square with a monument, a tower and a radio mast to find the way by;
a crash barrier round it all; and the traffic: cars looping along the avenues' and some
streets' lanes (a teleporter at each lane's end puts a car back at its start), stopping at
their red lights and behind one another.

Traffic keeps right. A junction's lights go round six states: green for the approaches along
z, amber, red both ways, green along x, amber, red both ways. While an approach is not green
its lanes' "trafficStop" zones stand before its stop line; while it is red the player's
"triggerLightRed" lies across it. The layout is drawn from a fixed seed, so it rebuilds the
same."""

import random

import barrier
import district_models as dm
from city import SOLIDS, box, dump, num
from models import FLOOR

SEED = 20270105
HEADER = """// The city district: a grid of streets and two avenues with lights at every junction, blocks
// of buildings, lay-bys, parks, parking lots, a square, a tower and a mast, a barrier round it
// and the looping traffic. Written by tools/modelgen/district.py: change the layout there and run
// `python3 tools/modelgen/build.py`.
"""

OBSTACLE = "Obstacle"
GROUND = "Ground"
EDGE = 300  # the barrier's inner faces at x and z = +/-EDGE
LINES = (-240, -120, 0, 120, 240)  # the roads' middles, along x and along z alike
AVENUE = 0  # the line that is an avenue, both ways


def half(line):
    """A road's carriageway half width."""
    return 7 if line == AVENUE else 4


# The traffic: the lines that carry it, and cars per lane.
TRAFFIC_X = {0: 3, -120: 2, 120: 2}  # roads along z at these x
TRAFFIC_Z = {0: 3, 120: 2, -120: 2}  # roads along x at these z
CAR_SPEED = 8
GREEN, AMBER, ALL_RED = 14, 3, 3
SPAWN = (5.25, 0.6, -170)  # the player's start, on the avenue's outer lane heading +z
PAVEMENT = 3.0  # from the kerb to where a building may stand
LAMP_SPACING = 30

# Building kinds by the blocks' ring: (model, weight). The centre is taller.
INNER = [("BuildingTall", 3), ("BuildingOffice", 3), ("BuildingMid", 3), ("BuildingShop", 2),
         ("BuildingFlats", 2)]
OUTER = [("BuildingLow", 3), ("BuildingHouse", 4), ("BuildingShop", 2), ("BuildingFlats", 2),
         ("BuildingMid", 1)]
FOOTPRINT = {"BuildingLow": (12, 10), "BuildingShop": (14, 12), "BuildingMid": (14, 14),
             "BuildingTall": (16, 16), "BuildingTower": (20, 20)}
for _name, _w, _d, *_ in dm.BUILDINGS:
    FOOTPRINT[_name] = (_w, _d)
FLOORS = {"BuildingTower": 28}
for _name, _w, _d, _floors, *_ in dm.BUILDINGS:
    FLOORS[_name] = _floors

# Special blocks by cell (column along x, row along z, 0..5 from the south-west corner).
SPECIAL = {(3, 3): "square", (2, 2): "tower", (1, 3): "park", (4, 1): "park", (0, 5): "mast",
           (3, 1): "parking", (2, 4): "parking", (5, 2): "park", (0, 1): "parking"}


def _solids():
    """The district's own models that stand in a car's way, with their boxes."""
    solids = {}
    for name, (w, d) in FOOTPRINT.items():
        if name in SOLIDS:
            continue
        height = FLOORS[name] * FLOOR + 0.4 + 0.5
        solids[name] = [([w + 0.1, height, d + 0.1], [0, height / 2, 0])]
    solids["Monument"] = [([9, 1.2, 9], [0, 0.6, 0]), ([1.6, 13, 1.6], [0, 7, 0])]
    solids["Fountain"] = [([8, 0.6, 8], [0, 0.3, 0]), ([0.6, 2, 0.6], [0, 1, 0])]
    solids["RadioMast"] = [([5, 46, 5], [0, 23, 0])]
    solids["Hedge"] = [([10, 1.2, 1], [0, 0.6, 0])]
    # The piers and the stairs beyond them; the deck is well above any car.
    span = dm.BRIDGE_SPAN / 2
    stairs = 6.0
    solids["FootBridge"] = [([1.2, dm.BRIDGE_DECK, 1.2], [side * span, dm.BRIDGE_DECK / 2, 0])
                            for side in (-1, 1)] + \
        [([stairs, dm.BRIDGE_DECK, 2.2], [side * (span + 1.2 + stairs / 2), dm.BRIDGE_DECK / 2, 0])
         for side in (-1, 1)]
    solids["TrafficPole"] = [([0.3, 4.2, 0.3], [0, 2.1, 0])]
    for shape, *_ in dm.CAR_SHAPES:
        for colour in dm.CAR_COLOURS[shape]:
            solids[f"Parked{shape}{colour}"] = [([1.8, 1.5, 4.0], [0, 0.75, 0])]
    return solids


SOLID = _solids()


def model_of(kind):
    """The drawn model's path and the solid template's path of a kind of object."""
    if kind in SOLIDS:
        return f"templates/city/{kind}.json"
    if kind in SOLID:
        return f"templates/district/{kind}.json"
    return f"models/{kind}.glb"


def place(name, kind, x, z, yaw=0, y=0.0, scale=None):
    o = {"template": model_of(kind), "name": name, "position": [num(x), num(y), num(z)]}
    if yaw % 360:
        o["rotation"] = [0, num(yaw % 360), 0]
    if scale:
        o["scale"] = [num(v) for v in scale]
    return o


def solid_template(kind):
    if kind == "TrafficPole":
        child = {"template": "templates/traffic/LightHead.json", "name": "Head"}
        what = "A traffic light's pole and head"
    elif kind.startswith("Parked"):
        child = {"template": f"models/Traffic{kind[6:]}.glb", "name": "Model",
                 "position": [0, 0.75, 0]}
        what = f"A parked car ({kind[6:]})"
    else:
        child = {"template": f"models/{kind}.glb", "name": "Model"}
        what = f"The {kind} model"
    children = [child]
    if kind.startswith("Parked"):
        for i, (x, z) in enumerate(((-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3))):
            children.append({"template": "models/TrafficWheel.glb", "name": f"Wheel {i + 1}",
                             "position": [x, 0.3, z]})
    root = {"name": kind, "layer": OBSTACLE,
            "components": [box(size, center) for size, center in SOLID[kind]],
            "children": children}
    head = (f"// {what} with the boxes a car strikes. Written by tools/modelgen/district.py:\n"
            "// change it there and run `python3 tools/modelgen/build.py`.\n")
    return head + '{"objects": [\n' + dump(root, 1) + "\n]}\n"


def car_template(shape, colour):
    """A traffic car as templates/traffic/Car.json has it, drawn by a body model of its own."""
    wheels = []
    axles = []
    for name, x, z in (("AxleFL", -0.8, 1.3), ("AxleFR", 0.8, 1.3), ("AxleRL", -0.8, -1.3),
                       ("AxleRR", 0.8, -1.3)):
        axles.append(f"Car/{name}")
        wheels.append({"name": name, "position": [x, -0.45, z], "children": [
            {"template": "models/TrafficWheel.glb", "name": "Wheel"}]})
    count = [{"target": "Car", "component": "OnCount", "method": "AddCount", "argument": 1}]
    uncount = [{"target": "Car", "component": "OnCount", "method": "AddCount", "argument": -1}]
    root = {"name": "Car", "layer": "Traffic", "components": [
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "size": [1.8, 1.2, 4.0], "center": [0, 0.2, 0]},
        {"type": "AiVehicle", "speedMax": CAR_SPEED, "speedLerp": 8,
         "axRotationMultiplier": 191, "ax": axles},
        {"type": "OnCount", "valueMin": 0, "valueMax": 1,
         "onMin": [{"target": "Car", "component": "AiVehicle", "method": "AddSpeedRatio",
                    "argument": 1}],
         "onMax": [{"target": "Car", "component": "AiVehicle", "method": "AddSpeedRatio",
                    "argument": -1}]}],
        "children": [
            {"name": "aiBody", "components": [
                {"type": "BoxCollider", "size": [1.8, 1.2, 4.0], "center": [0, 0.2, 0],
                 "isTrigger": True},
                {"type": "OnTrigger", "otherName": ["trafficStop"], "onEnter": count,
                 "onExit": uncount}]},
            {"name": "aiFront", "position": [0, 0, 3.8], "components": [
                {"type": "BoxCollider", "size": [1.4, 1.0, 3.0], "isTrigger": True},
                {"type": "OnTrigger", "otherName": ["aiBody", "triggerBody"], "onEnter": count,
                 "onExit": uncount}]},
            {"template": f"models/Traffic{shape}{colour}.glb", "name": "Model"},
        ] + wheels}
    head = (f"// A traffic car, a {colour.lower()} {shape.lower()}: it rolls along its own axis "
            "and stops while its\n// \"aiBody\" stands in a \"trafficStop\" zone or its "
            "\"aiFront\" sensor finds a car or the player\n// just ahead (as "
            "templates/traffic/Car.json). Written by tools/modelgen/district.py.\n")
    return head + '{"objects": [\n' + dump(root, 1) + "\n]}\n"


def car_kinds():
    return [(shape, colour) for shape, *_ in dm.CAR_SHAPES for colour in dm.CAR_COLOURS[shape]]


# --- The ground plan ----------------------------------------------------------------------------

def cells():
    """The blocks' extents along one axis, kerb to kerb (the outer ones to the barrier)."""
    edges = [-EDGE] + [v for line in LINES for v in (line - half(line), line + half(line))] + [EDGE]
    return [(edges[2 * i], edges[2 * i + 1]) for i in range(len(LINES) + 1)]


CELLS = cells()


def marks_name(kind, length):
    return f"Marks{kind}{num(length)}"


def roads():
    """The asphalt, the markings of every piece between junctions and the ground's collider."""
    out = [{"name": "Ground", "layer": GROUND, "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [2 * EDGE + 40, 1, 2 * EDGE + 40]}]},
           place("Asphalt", "DistrictAsphalt", 0, 0, scale=[2 * EDGE + 20, 1, 2 * EDGE + 20])]
    n = 0
    for line in LINES:
        kind = "Avenue" if line == AVENUE else "Street"
        for a, b in CELLS:
            length = b - a
            mid = (a + b) / 2
            # An outer piece meets a junction at one end only: the model's -z end.
            yaw = 180 if a == -EDGE else 0
            n += 1
            # Along z at x = line, and along x at z = line.
            out.append(place(f"Marks {n}", marks_name(kind, length), line, mid, yaw))
            n += 1
            out.append(place(f"Marks {n}", marks_name(kind, length), mid, line, yaw + 90))
    return out


def slab(name, x0, x1, z0, z1, lawn=False):
    """A block's paving (or a park's lawn): one box on the ground layer, drawn by a unit model."""
    return {"name": name, "layer": GROUND,
            "position": [num((x0 + x1) / 2), 0, num((z0 + z1) / 2)],
            "components": [box([x1 - x0, dm.SLAB_HEIGHT, z1 - z0], [0, dm.SLAB_HEIGHT / 2, 0])],
            "children": [{"template": f"models/{'DistrictLawn' if lawn else 'DistrictSlab'}.glb",
                          "name": "Model", "scale": [num(x1 - x0), 1, num(z1 - z0)]}]}


def street_sides(x0, x1, z0, z1):
    """Which sides of a block face a road: "S", "N", "W", "E"."""
    return [s for s, v in (("S", z0), ("N", z1), ("W", x0), ("E", x1)) if abs(v) != EDGE]


# Footbridges over the avenues, one each way: (x, z, yaw), the deck across the road.
BRIDGES = [(0, 60, 0), (-60, 0, 90)]


def _keep_out():
    """Where the footbridges' piers and stairs stand: (x0, x1, z0, z1) each, kept clear."""
    reach = dm.BRIDGE_SPAN / 2 + 1.2 + 6 + 1.5
    out = []
    for x, z, yaw in BRIDGES:
        if yaw == 0:
            out.append((x - reach, x + reach, z - 2.6, z + 2.6))
        else:
            out.append((x - 2.6, x + 2.6, z - reach, z + reach))
    return out


KEEP_OUT = _keep_out()


def kept_out(x0, x1, z0, z1):
    return any(x0 < b1 and b0 < x1 and z0 < c1 and c0 < z1 for b0, b1, c0, c1 in KEEP_OUT)


def row_of_buildings(rng, pool, x0, x1, z0, z1, sides, prefix):
    """Buildings along each side that faces a road, their fronts towards it."""
    out = []
    kinds = [k for k, w in pool for _ in range(w)]
    y = dm.SLAB_HEIGHT
    for side in sides:
        along_x = side in "SN"
        lo, hi = (x0, x1) if along_x else (z0, z1)
        lo += PAVEMENT + 1
        hi -= PAVEMENT + 1
        if not along_x:
            # Clear of the rows along the north and south sides.
            if "S" in sides:
                lo += 20
            if "N" in sides:
                hi -= 20
        at = lo + rng.uniform(0, 3)
        while True:
            kind = rng.choice(kinds)
            w, d = FOOTPRINT[kind]
            if at + w > hi:
                break
            centre = at + w / 2
            into = PAVEMENT + 0.5 + d / 2
            if side == "S":
                x, z, yaw = centre, z0 + into, 180
            elif side == "N":
                x, z, yaw = centre, z1 - into, 0
            elif side == "W":
                x, z, yaw = x0 + into, centre, 270
            else:
                x, z, yaw = x1 - into, centre, 90
            fx, fz = (w, d) if side in "SN" else (d, w)
            if not kept_out(x - fx / 2, x + fx / 2, z - fz / 2, z + fz / 2):
                out.append(place(f"{prefix} {kind} {len(out) + 1}", kind, x, z, yaw, y))
            at += w + rng.choice((1, 2, 3, 4, 6))
    return out


def trees(rng, x0, x1, z0, z1, count, prefix, spacing=7):
    out = []
    spots = []
    tries = 0
    while len(spots) < count and tries < count * 20:
        tries += 1
        x, z = rng.uniform(x0, x1), rng.uniform(z0, z1)
        if all((x - a) ** 2 + (z - b) ** 2 > spacing ** 2 for a, b in spots) and \
                not kept_out(x - 2, x + 2, z - 2, z + 2):
            spots.append((x, z))
    for i, (x, z) in enumerate(spots):
        kind = "TreeRound" if rng.random() < 0.6 else "TreePine"
        out.append(place(f"{prefix} Tree {i + 1}", kind, round(x, 1), round(z, 1),
                         rng.randrange(0, 360, 15), dm.SLAB_HEIGHT))
    return out


def parked_cars(rng, x, z, bays, yaw, prefix):
    """Cars in some of a row's bays (2.6 m apart along the row's x)."""
    out = []
    kinds = car_kinds()
    for k in range(bays):
        if rng.random() < 0.45:
            continue
        shape, colour = rng.choice(kinds)
        off = (k - (bays - 1) / 2) * 2.6
        px, pz = (x + off, z) if yaw in (0, 180) else (x, z - off)
        out.append(place(f"{prefix} Car {len(out) + 1}", f"Parked{shape}{colour}", px, pz,
                         yaw + rng.choice((0, 180)), dm.SLAB_HEIGHT))
    return out


# Lay-bys: a bay cut 2.5 m into the pavement along a street without traffic, 30 m long, where
# cars park beside the road. (x0, x1, z0, z1, side) each; the lamp posts keep out of them.
LAY_BY_DEPTH, LAY_BY_LENGTH = 2.5, 30
LAY_BYS = []


def road_of(side, x0, x1, z0, z1):
    """The road a block's side faces, and whether it runs along z."""
    for line in LINES:
        if side == "S" and abs(line + half(line) - z0) < 0.01 or \
                side == "N" and abs(line - half(line) - z1) < 0.01:
            return line, False
        if side == "W" and abs(line + half(line) - x0) < 0.01 or \
                side == "E" and abs(line - half(line) - x1) < 0.01:
            return line, True
    return None, None


def lay_by(col, row, kind, x0, x1, z0, z1):
    """The lay-by of a block of buildings every other block, on its first side that faces a
    street without traffic; None where it has none."""
    if kind != "buildings" or (col + row) % 2:
        return None
    for side in street_sides(x0, x1, z0, z1):
        road, along_z = road_of(side, x0, x1, z0, z1)
        if road is None or road in (TRAFFIC_X if along_z else TRAFFIC_Z):
            continue
        if along_z:
            mid = (z0 + z1) / 2
            bx = (x0, x0 + LAY_BY_DEPTH) if side == "W" else (x1 - LAY_BY_DEPTH, x1)
            rect = (*bx, mid - LAY_BY_LENGTH / 2, mid + LAY_BY_LENGTH / 2, side)
        else:
            mid = (x0 + x1) / 2
            bz = (z0, z0 + LAY_BY_DEPTH) if side == "S" else (z1 - LAY_BY_DEPTH, z1)
            rect = (mid - LAY_BY_LENGTH / 2, mid + LAY_BY_LENGTH / 2, *bz, side)
        LAY_BYS.append(rect)
        return rect
    return None


def paving_round(bay, x0, x1, z0, z1):
    """A block's paving as boxes round its lay-by: the rest of the block, and the pavement on
    each side of the bay."""
    bx0, bx1, bz0, bz1, side = bay
    if side in "SN":
        inner = (x0, x1, bz1, z1) if side == "S" else (x0, x1, z0, bz0)
        pieces = [inner, (x0, bx0, bz0, bz1), (bx1, x1, bz0, bz1)]
    else:
        inner = (bx1, x1, z0, z1) if side == "W" else (x0, bx0, z0, z1)
        pieces = [inner, (bx0, bx1, z0, bz0), (bx0, bx1, bz1, z1)]
    return [slab(f"Paving {i + 1}", *p) for i, p in enumerate(pieces)]


def bay_parts(rng, bay):
    """The lay-by's markings and the cars parked in it, along the road."""
    bx0, bx1, bz0, bz1, side = bay
    cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
    along_z = side in "WE"
    # The marking's edge line lies on the model's -x: turned towards the road.
    parts = [place("Lay-by", "LayByMarks", cx, cz, {"W": 0, "E": 180, "S": 270, "N": 90}[side])]
    kinds = car_kinds()
    for k in range(5):
        if rng.random() < 0.35:
            continue
        off = (k - 2) * 6
        shape, colour = rng.choice(kinds)
        x, z = (cx, cz + off) if along_z else (cx + off, cz)
        yaw = (0 if side == "E" else 180) if along_z else (90 if side == "S" else 270)
        # On the asphalt: a parked car's template stands on its road.
        parts.append(place(f"Lay-by Car {k + 1}", f"Parked{shape}{colour}", x, z, yaw))
    return parts


def block(rng, col, row):
    (x0, x1), (z0, z1) = CELLS[col], CELLS[row]
    kind = SPECIAL.get((col, row), "buildings")
    name = f"Block {col}{row}"
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sides = street_sides(x0, x1, z0, z1)
    outer = col in (0, 5) or row in (0, 5)
    pool = OUTER if outer else INNER
    bay = lay_by(col, row, kind, x0, x1, z0, z1)
    if bay:
        parts = paving_round(bay, x0, x1, z0, z1) + bay_parts(rng, bay)
    else:
        parts = [slab("Paving", x0, x1, z0, z1, lawn=kind == "park")]
    if kind == "buildings":
        parts += row_of_buildings(rng, pool, x0, x1, z0, z1, sides, "B")
        if not outer:
            parts += trees(rng, x0 + 30, x1 - 30, z0 + 30, z1 - 30, 6, "Yard", 12)
    elif kind == "tower":
        parts.append(place("Tower", "BuildingTower", cx, cz, 0, dm.SLAB_HEIGHT))
        parts += trees(rng, x0 + 8, x1 - 8, z0 + 8, cz - 18, 5, "S")
        parts += trees(rng, x0 + 8, x1 - 8, cz + 18, z1 - 8, 5, "N")
    elif kind == "square":
        parts.append(place("Monument", "Monument", cx, cz, 0, dm.SLAB_HEIGHT))
        for i, (dx, dz) in enumerate(((-28, -28), (28, 28))):
            parts.append(place(f"Fountain {i + 1}", "Fountain", cx + dx, cz + dz, 0,
                               dm.SLAB_HEIGHT))
        # Rows of trees along its four sides.
        k = 0
        for along in range(-42, 43, 12):
            for dx, dz in ((along, -44), (along, 44), (-44, along), (44, along)):
                k += 1
                parts.append(place(f"Tree {k}", "TreeRound", cx + dx, cz + dz,
                                   (k * 40) % 360, dm.SLAB_HEIGHT))
    elif kind == "park":
        parts += trees(rng, x0 + 5, x1 - 5, z0 + 5, z1 - 5, 40 if not outer else 18, "P", 9)
        # Hedges along the roads, with gaps to walk in.
        for side in sides:
            along_x = side in "SN"
            lo, hi = (x0, x1) if along_x else (z0, z1)
            fixed = {"S": z0 + 2, "N": z1 - 2, "W": x0 + 2, "E": x1 - 2}[side]
            k = 0
            at = lo + 12
            while at + 10 < hi - 10:
                k += 1
                if k % 4:
                    x, z = (at + 5, fixed) if along_x else (fixed, at + 5)
                    parts.append(place(f"Hedge {side}{k}", "Hedge", x, z, 0 if along_x else 90,
                                       dm.SLAB_HEIGHT))
                at += 10
    elif kind == "mast":
        parts.append(place("Mast", "RadioMast", cx, cz, 0, dm.SLAB_HEIGHT))
        parts += row_of_buildings(rng, OUTER, x0, x1, z0, z1, sides, "B")
    elif kind == "parking":
        margin = 8
        w, d = x1 - x0 - 2 * margin, z1 - z0 - 2 * margin
        parts.append(place("Lot", "LotSurface", cx, cz, scale=[w, 1, d]))
        # Rows of eight bays facing each other across 7 m aisles.
        k = 0
        z = z0 + margin + 5
        while z + 5 < z1 - margin:
            for x in range(int(x0 + margin + 12), int(x1 - margin - 12), 24):
                for yaw, dz in ((0, 0), (180, 5)):
                    k += 1
                    parts.append(place(f"Row {k}", "ParkingRow", x + 10.4, z + dz, yaw))
                    parts += parked_cars(rng, x + 10.4, z + dz, 8, yaw, f"Row {k}")
            z += 17
    return {"name": name, "children": parts}


def bridges():
    return [place(f"Footbridge {i + 1}", "FootBridge", x, z, yaw, dm.SLAB_HEIGHT)
            for i, (x, z, yaw) in enumerate(BRIDGES)]


def lamps():
    """Lamp posts along both pavements of every road, clear of the junctions."""
    out = []
    for line in LINES:
        offset = half(line) + 1
        for a, b in CELLS:
            at = a + 14
            while at < b - 14:
                # Along z: the +x side turned to face -x, the -x side the other way.
                out.append(place(f"Lamp Z{line} {num(at)} E", "LampPost", line + offset, at, 0,
                                 dm.SLAB_HEIGHT))
                out.append(place(f"Lamp Z{line} {num(at)} W", "LampPost", line - offset,
                                 at + LAMP_SPACING / 2, 180, dm.SLAB_HEIGHT))
                out.append(place(f"Lamp X{line} {num(at)} S", "LampPost", at, line - offset, 90,
                                 dm.SLAB_HEIGHT))
                out.append(place(f"Lamp X{line} {num(at)} N", "LampPost",
                                 at + LAMP_SPACING / 2, line + offset, 270, dm.SLAB_HEIGHT))
                at += LAMP_SPACING
    def clear(o):
        x, _, z = o["position"]
        if any(bx0 - 1 <= x <= bx1 + 1 and bz0 - 1 <= z <= bz1 + 1
               for bx0, bx1, bz0, bz1, _ in LAY_BYS):
            return False
        return abs(x) < EDGE - 3 and abs(z) < EDGE - 3

    return [o for o in out if clear(o)]


# --- Junctions ----------------------------------------------------------------------------------

# The four approaches by the way they travel: (name, direction x, z, the light's yaw).
APPROACHES = [("North", 0, 1, 180), ("South", 0, -1, 0), ("East", 1, 0, 270),
              ("West", -1, 0, 90)]


def lanes(line, along_z, direction):
    """The lanes' offsets from a road's middle for traffic travelling `direction` (+1, -1)
    along it. Keeping right: along +z at +x, along +x at -z."""
    offsets = (1.75, 5.25) if line == AVENUE else (2,)
    sign = direction if along_z else -direction
    return [sign * o for o in offsets]


def stop_line(X, Z, dx, dz):
    """How far before a junction's middle its stop line lies for traffic travelling (dx, dz)."""
    return (half(Z) if dz else half(X)) + 4.75


def junction(X, Z, phase):
    path = f"District/Junctions/Junction {X} {Z}"
    heads = []
    zones = {}
    reds = {}
    lit = {}
    for name, dx, dz, yaw in APPROACHES:
        along_z = dz != 0
        road = X if along_z else Z  # the road this approach travels along
        back = stop_line(X, Z, dx, dz)
        right = (dz, -dx)  # the travelling direction's right hand, in (x, z)
        kerb = half(road) + 1.2
        hx = X - dx * (back - 0.3) + right[0] * kerb
        hz = Z - dz * (back - 0.3) + right[1] * kerb
        heads.append(place(f"Pole {name}", "TrafficPole", hx, hz, yaw, dm.SLAB_HEIGHT))
        lit[name] = ([num(hx), num(dm.SLAB_HEIGHT), num(hz)], yaw)
        # The player's stop line across the approach's lanes.
        h = half(road)
        cx = X - dx * back + right[0] * h / 2
        cz = Z - dz * back + right[1] * h / 2
        size = [h, 2, 0.5] if along_z else [0.5, 2, h]
        reds[name] = {"name": "triggerLightRed", "position": [num(cx), 0.6, num(cz)],
                      "rotation": [0, yaw, 0],
                      "components": [{"type": "BoxCollider", "size": size, "isTrigger": True}]}
        # The traffic's zones, on the lanes that carry cars.
        carried = (TRAFFIC_X if along_z else TRAFFIC_Z).get(road)
        zones[name] = []
        if carried:
            for off in lanes(road, along_z, dx or dz):
                # A metre before the line: a car slows to a stop within about a metre.
                zx = X - dx * (back + 1.5) + (off if along_z else 0)
                zz = Z - dz * (back + 1.5) + (0 if along_z else off)
                zsize = [3, 2, 1] if along_z else [1, 2, 3]
                zones[name].append({"name": "trafficStop", "position": [num(zx), 0.75, num(zz)],
                                    "components": [{"type": "BoxCollider", "size": zsize,
                                                    "isTrigger": True}]})
    ns, ew = ("North", "South"), ("East", "West")

    def lamp(colour, name):
        at, yaw = lit[name]
        return {"template": f"templates/traffic/Lamp{colour}.json", "name": f"{colour}{name}",
                "position": at, "rotation": [0, yaw, 0]}

    def state(label, seconds, colours, stopped, red):
        parts = [lamp(colours[n], n) for n, *_ in APPROACHES]
        for n in stopped:
            parts += zones[n]
        parts += [reds[n] for n in red]
        return {"name": label, "active": False, "components": [
            {"type": "OnEnabled", "onCondition": [
                {"target": path, "component": "OnInvoked", "method": "OnInvoke",
                 "argument": seconds}]}], "children": parts}

    def colours(green_pair, lamp_colour):
        return {n: (lamp_colour if n in green_pair else "Red") for n, *_ in APPROACHES}

    all_red = {n: "Red" for n, *_ in APPROACHES}
    states = [
        state("GreenZ", GREEN, colours(ns, "Green"), ew, ew),
        state("AmberZ", AMBER, colours(ns, "Amber"), ns + ew, ew),
        state("AllRedZ", ALL_RED, all_red, ns + ew, ns + ew),
        state("GreenX", GREEN, colours(ew, "Green"), ns, ns),
        state("AmberX", AMBER, colours(ew, "Amber"), ns + ew, ns),
        state("AllRedX", ALL_RED, all_red, ns + ew, ns + ew),
    ]
    order = states[phase:] + states[:phase]
    order[0]["active"] = True
    return {"name": f"Junction {X} {Z}", "components": [
        {"type": "TrafficLightGroup", "refs": [f"{path}/{s['name']}" for s in order]},
        {"type": "OnInvoked", "onCondition": [
            {"target": path, "component": "TrafficLightGroup", "method": "AllowNext"}]}],
        "children": heads + order}


def junctions():
    out = []
    for i, X in enumerate(LINES):
        for j, Z in enumerate(LINES):
            # Neighbours start in different states, so the district's lights do not all change
            # at once.
            out.append(junction(X, Z, (i * 2 + j * 3) % 6))
    return out


# --- Traffic ------------------------------------------------------------------------------------

def traffic(rng):
    """Cars spread along every lane that carries traffic, each lane looped by a teleporter at its
    end that puts a car back at its start."""
    cars, loops = [], []
    kinds = car_kinds()
    k = 0
    start = EDGE - 8
    path = "District/Traffic"
    for along_z, table in ((True, TRAFFIC_X), (False, TRAFFIC_Z)):
        for road, count in sorted(table.items()):
            for direction in (1, -1):
                for off in lanes(road, along_z, direction):
                    yaw = (0 if direction > 0 else 180) if along_z else (90 if direction > 0
                                                                         else 270)
                    lane = f"{'Z' if along_z else 'X'}{road}{'+' if direction > 0 else '-'}{off}"

                    def at(s):
                        x, z = (road + off, s * direction) if along_z else \
                            (s * direction, road + off)
                        return [num(x), 0.75, num(z)]

                    loops.append({"name": f"Start {lane}", "position": at(-start),
                                  "rotation": [0, yaw, 0]})
                    loops.append({"name": f"Loop {lane}", "position": at(start + 3),
                                  "components": [
                                      {"type": "BoxCollider", "size": [3, 3, 2] if along_z
                                       else [2, 3, 3], "isTrigger": True},
                                      {"type": "Teleporter",
                                       "pointTeleport": f"{path}/Start {lane}",
                                       "otherNames": ["aiBody"]}]})
                    spots = []
                    span = 2 * start
                    for c in range(count):
                        s = -start + span * (c + rng.uniform(0.15, 0.6)) / count
                        # Not on a junction or its stop zones, nor on the player's start.
                        for line in LINES:
                            if abs(s - line * direction) < 22:
                                s = line * direction + 24
                        spots.append(s)
                    for s in spots:
                        pos = at(s)
                        if abs(pos[0] - SPAWN[0]) < 4 and abs(pos[2] - SPAWN[2]) < 25:
                            pos[2] = num(pos[2] + 40 * direction)
                        shape, colour = kinds[k % len(kinds)]
                        k += 1
                        cars.append({"template": f"templates/district/Car{shape}{colour}.json",
                                     "name": f"Car {k}", "position": pos,
                                     "rotation": [0, yaw, 0]})
    return cars + loops


def layout():
    rng = random.Random(SEED)
    LAY_BYS.clear()
    blocks = [block(rng, c, r) for c in range(len(CELLS)) for r in range(len(CELLS))]
    fence = barrier.layout_for((-EDGE, EDGE), (-EDGE, EDGE))
    return {"name": "District", "children": [
        {"name": "Roads", "children": roads()},
        {"name": "Blocks", "children": blocks},
        {"name": "Lamp Posts", "children": lamps()},
        {"name": "Footbridges", "children": bridges()},
        {"name": "Junctions", "children": junctions()},
        {"name": "Traffic", "children": traffic(rng)},
        fence,
    ]}


def text():
    return HEADER + '{"objects": [\n' + dump(layout(), 1) + "\n]}\n"


def templates():
    """The solid models' and the traffic cars' templates as (path inside content/, text)."""
    for kind in SOLID:
        yield f"templates/district/{kind}.json", solid_template(kind)
    for shape, colour in car_kinds():
        yield f"templates/district/Car{shape}{colour}.json", car_template(shape, colour)
