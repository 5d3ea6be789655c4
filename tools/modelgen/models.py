"""The models of the test drive: the small car's body and wheel, the catalogue's wheel sets
(its bodies are in bodies.py), buildings, a ground tile, a road piece, trees, a lamp post, the
crash barrier round the ground and the arch of the pass gate. Each function returns a Writer
and its root node.
Sizes are metres; every model stands on y = 0 at its origin except the car parts, whose origin
is the car's centre of mass (about half a metre above the road) or the wheel's centre."""

import math

import bodies
from glb import Material, Writer
from shapes import Mesh, Transform, add, centroid, sub

# The palette, shared so that models that sit side by side match.
PAINT = Material("Paint", (0.75, 0.12, 0.1), metallic=0.3, roughness=0.35)
TRIM = Material("Trim", (0.08, 0.08, 0.09), roughness=0.7)
GLASS = Material("Glass", (0.55, 0.68, 0.78), metallic=0.1, roughness=0.1, alpha=0.45)
INTERIOR = Material("Interior", (0.05, 0.06, 0.08), roughness=0.9)
HEADLIGHT = Material("Headlight", (1.0, 0.97, 0.85), roughness=0.2, emissive=(1.0, 0.95, 0.8))
TAILLIGHT = Material("Taillight", (0.95, 0.1, 0.06), roughness=0.3, emissive=(0.9, 0.05, 0.03))
PLATE = Material("Plate", (0.92, 0.9, 0.8), roughness=0.6)
TYRE = Material("Tyre", (0.06, 0.06, 0.06), roughness=0.95)
WHITEWALL = Material("Whitewall", (0.9, 0.9, 0.87), roughness=0.8)
RIM = Material("Rim", (0.72, 0.74, 0.77), metallic=0.9, roughness=0.3)
HUB = Material("Hub", (0.35, 0.36, 0.38), metallic=0.8, roughness=0.4)
ASPHALT = Material("Asphalt", (0.2, 0.2, 0.22), roughness=0.95)
MARKING = Material("Marking", (0.92, 0.92, 0.88), roughness=0.8)
KERB = Material("Kerb", (0.62, 0.62, 0.6), roughness=0.9)
PAVEMENT = Material("Pavement", (0.72, 0.7, 0.66), roughness=0.9)
PAVING = Material("Paving", (0.66, 0.65, 0.62), roughness=0.9)
BARK = Material("Bark", (0.36, 0.25, 0.16), roughness=0.95)
LEAVES = Material("Leaves", (0.22, 0.45, 0.2), roughness=0.9)
LEAVES_LIGHT = Material("LeavesLight", (0.35, 0.55, 0.22), roughness=0.9)
LAMP_METAL = Material("LampMetal", (0.3, 0.32, 0.35), metallic=0.7, roughness=0.45)
LAMP_GLOW = Material("LampGlow", (1.0, 0.9, 0.7), roughness=0.3, emissive=(1.0, 0.85, 0.6))
WINDOW = Material("Window", (0.2, 0.28, 0.36), metallic=0.4, roughness=0.15)
ROOF = Material("Roof", (0.3, 0.3, 0.31), roughness=0.9)
BARRIER = Material("BarrierConcrete", (0.66, 0.66, 0.64), roughness=0.9)
STRIPE_RED = Material("StripeRed", (0.8, 0.1, 0.07), roughness=0.6)
STRIPE_WHITE = Material("StripeWhite", (0.93, 0.93, 0.9), roughness=0.6)
GATE_POST = Material("GatePost", (0.86, 0.86, 0.84), metallic=0.3, roughness=0.5)
BANNER = Material("Banner", (0.08, 0.2, 0.55), roughness=0.7)
CHEQUER_DARK = Material("ChequerDark", (0.04, 0.04, 0.05), roughness=0.7)
CHEQUER_LIGHT = Material("ChequerLight", (0.95, 0.95, 0.93), roughness=0.7)
LETTERING = Material("Lettering", (1.0, 0.86, 0.25), roughness=0.5)


def single(name, mesh):
    w = Writer()
    root = w.node(name, mesh=w.mesh(name, mesh))
    return w, root


def window(mesh, pts, outward, inset):
    """A window on a face: dark inside, then glass a little further out, both drawn in from the
    face's edges by `inset`."""
    c = centroid(pts)
    n = outward
    length = sum(x * x for x in n) ** 0.5
    n = tuple(x / length for x in n)
    for material, lift in ((INTERIOR, 0.004), (GLASS, 0.01)):
        shrunk = []
        for p in pts:
            d = sub(p, c)
            dl = sum(x * x for x in d) ** 0.5
            k = max(0.0, (dl - inset) / dl)
            shrunk.append(add(add(c, tuple(x * k for x in d)), tuple(x * lift for x in n)))
        mesh.polygon(material, shrunk, n)


# The small car: wheel centres at x = +/-0.76, y = -0.25, z = 1.22 and -1.28; the chassis
# collider spans y -0.25..0.45 and z +/-1.95, the cabin's y 0.45..1.05 and z -1.25..0.85.
WHEEL_Y = -0.25
WHEEL_Z = (1.22, -1.28)


def car_body():
    w = Writer()
    body = Mesh()
    half = 0.84
    body.bevel_box(PAINT, (0, -0.05, 0), (2 * half, 0.5, 3.9), 0.09, skip=("+y",))
    # The shoulder: a hood that slopes down to the nose and a tail that falls to the hatch.
    body.prism({"side": PAINT, "top": PAINT},
               [(-half, 0.2, -1.95), (half, 0.2, -1.95), (half, 0.2, 1.95), (-half, 0.2, 1.95)],
               [(-0.8, 0.45, -1.85), (0.8, 0.45, -1.85), (0.8, 0.45, 1.45), (-0.8, 0.45, 1.45)])
    for sign in (-1, 1):
        x = sign * (half + 0.004)
        for z in WHEEL_Z:  # the dark arch around each wheel
            arch = [(x, -0.3, z - 0.45), (x, -0.3, z + 0.45)]
            arch += [(x, WHEEL_Y + 0.43 * math.sin(math.pi * k / 6),
                      z + 0.45 * math.cos(math.pi * k / 6)) for k in range(1, 6)]
            body.polygon(TRIM, arch, (sign, 0, 0))
        body.box(TRIM, (sign * (half + 0.006), -0.02, -0.03), (0.02, 0.05, 1.5))  # moulding
    for z in (1.96, -1.96):
        body.bevel_box(TRIM, (0, -0.2, z), (1.74, 0.2, 0.14), 0.04)
    body.box(TRIM, (0, 0.05, 1.955), (0.7, 0.16, 0.03))  # grille
    body.box(PLATE, (0, -0.2, 2.035), (0.46, 0.11, 0.02))
    body.box(PLATE, (0, 0.04, -1.955), (0.46, 0.11, 0.02))
    for sign in (-1, 1):
        body.bevel_box(HEADLIGHT, (sign * 0.58, 0.1, 1.945), (0.34, 0.13, 0.04), 0.015)
        body.bevel_box(TAILLIGHT, (sign * 0.6, 0.12, -1.945), (0.3, 0.15, 0.04), 0.015)
    body_mesh = w.mesh("Body", body)

    cabin = Mesh()
    bottom = [(-0.78, 0.45, -1.25), (0.78, 0.45, -1.25), (0.78, 0.45, 0.85), (-0.78, 0.45, 0.85)]
    top = [(-0.66, 1.03, -1.08), (0.66, 1.03, -1.08), (0.66, 1.03, 0.12), (-0.66, 1.03, 0.12)]
    cabin.prism({"side": PAINT, "top": PAINT}, bottom, top)
    inside = centroid(bottom + top)
    for i in range(4):  # rear window, right side, windscreen, left side
        j = (i + 1) % 4
        pts = [bottom[i], bottom[j], top[j], top[i]]
        window(cabin, pts, sub(centroid(pts), inside), 0.09)
    cabin_mesh = w.mesh("Cabin", cabin)

    root = w.node("SmallCarBody", children=[w.node("Body", mesh=body_mesh),
                                            w.node("Cabin", mesh=cabin_mesh)])
    return w, root


def wheel(name="Wheel", rim=0.205, spokes=5, rim_material=RIM, spoke_material=HUB, holes=0,
          whitewall=False, lugs=False):
    """A 0.31 m wheel centred on its axle, which runs along x; the same from either side, so one
    model serves the left and the right wheels. The tyre's sidewall shows down to the rim. A
    wheel has `spokes` spokes, or a disc pierced by `holes` holes; a whitewall ring on the
    sidewalls, or tread blocks round the tyre, set some apart."""
    mesh = Mesh()
    mesh.lathe(TYRE, [(-0.11, rim - 0.005), (-0.11, 0.27), (-0.085, 0.31), (0.085, 0.31),
                      (0.11, 0.27), (0.11, rim - 0.005)], 16, axis="x")
    mesh.cylinder(rim_material, (0, 0, 0), rim, 0.2, 16, axis="x")
    mesh.cylinder(HUB, (0, 0, 0), 0.06, 0.23, 8, axis="x")
    length = rim - 0.08
    for side in (-1, 1):
        for k in range(spokes):
            spin = Transform.rotate_x(360 / spokes * k)
            mesh.box(spoke_material, (side * 0.102, 0.06 + length / 2, 0),
                     (0.01, length, 0.3 / spokes + 0.015), transform=spin)
        for k in range(holes):
            angle = 2 * math.pi * (k + 0.5) / holes
            at = (side * 0.1015, 0.6 * rim * math.cos(angle), 0.6 * rim * math.sin(angle))
            mesh.cylinder(spoke_material, at, 0.028, 0.006, 8, axis="x")
        if whitewall:
            # Walked so that the ring faces outwards on each side.
            ring = [(side * 0.1105, 0.255), (side * 0.1105, 0.225)]
            mesh.lathe(WHITEWALL, ring if side > 0 else ring[::-1], 16, axis="x")
    if lugs:
        for k in range(18):
            spin = Transform.rotate_x(360 / 18 * k)
            for x in ((-0.045,) if k % 2 else (0.045,)):
                mesh.box(TYRE, (x, 0.318, 0), (0.085, 0.03, 0.075), transform=spin)
    return single(name, mesh)


# The catalogue's wheel sets: (name, rim radius, spokes, rim, spokes' material, holes,
# whitewall, tread blocks); all 0.31 m tyres.
WHEEL_SETS = [
    ("WheelSteel", 0.2, 0, Material("SteelRim", (0.42, 0.43, 0.45), 0.6, 0.6),
     Material("SteelHole", (0.04, 0.04, 0.045), 0.2, 0.9), 8),
    ("WheelSport", 0.22, 5, Material("SportRim", (0.2, 0.21, 0.23), 0.7, 0.35),
     Material("SportSpoke", (0.55, 0.56, 0.58), 0.8, 0.3)),
    ("WheelClassic", 0.18, 12, Material("ClassicRim", (0.3, 0.3, 0.32), 0.6, 0.4),
     Material("ClassicSpoke", (0.85, 0.85, 0.84), 0.9, 0.2), 0, True),
    ("WheelOffRoad", 0.19, 6, Material("OffRoadRim", (0.12, 0.12, 0.13), 0.3, 0.7),
     Material("OffRoadSpoke", (0.45, 0.45, 0.42), 0.5, 0.6), 0, False, True),
    ("WheelChrome", 0.24, 7, Material("ChromeRim", (0.45, 0.46, 0.5), 1.0, 0.1),
     Material("ChromeSpoke", (0.95, 0.95, 0.97), 1.0, 0.05)),
    ("WheelRacing", 0.25, 10, Material("RacingRim", (0.78, 0.62, 0.2), 0.9, 0.3), TRIM),
]


FLOOR = 3.2


def building(name, width, depth, floors, wall, plinth, shop=False):
    """A block of `floors` storeys with a window band on every floor and side, a plinth, a
    parapet round the roof and a plant room on it. Its front faces +z."""
    mesh = Mesh()
    height = floors * FLOOR + 0.4
    mesh.box(wall, (0, height / 2, 0), (width, height, depth), faces={"+y": ROOF}, skip=("-y",))
    mesh.box(plinth, (0, 0.3, 0), (width + 0.1, 0.6, depth + 0.1), skip=("-y", "+y"))
    for axis, across, span in ((2, 0, width), (0, 2, depth)):
        half = (depth if axis == 2 else width) / 2
        for sign in (-1, 1):
            for floor in range(floors):
                ground = floor == 0 and shop and axis == 2 and sign > 0
                base = floor * FLOOR + (0.6 if ground else 1.0)
                tall = 2.6 if ground else 1.5
                band = [0, base + tall / 2, 0]
                band[axis] = sign * (half + 0.02)
                size = [span - 1.2, tall] if axis == 2 else [tall, span - 1.2]
                mesh.quad(WINDOW, tuple(band), size, axis, sign)
                # Mullions split the band into windows.
                count = max(1, int((span - 1.2) / 2.4))
                for m in range(1, count):
                    p = list(band)
                    p[axis] = sign * (half + 0.04)
                    p[across] = -(span - 1.2) / 2 + m * (span - 1.2) / count
                    size = [0.22, tall] if axis == 2 else [tall, 0.22]
                    mesh.quad(wall, tuple(p), size, axis, sign)
    # The parapet overhangs the walls a little.
    for sign in (-1, 1):
        mesh.box(plinth, (0, height + 0.25, sign * (depth / 2 - 0.1)), (width + 0.3, 0.5, 0.5))
        mesh.box(plinth, (sign * (width / 2 - 0.1), height + 0.25, 0), (0.5, 0.5, depth - 0.5))
    mesh.box(plinth, (width * 0.15, height + 1.1, -depth * 0.15), (width * 0.3, 2.2, depth * 0.25),
             skip=("-y",))
    if shop:
        # An awning over the shop window, falling away from the wall.
        x, z = width / 2 - 0.5, depth / 2

        def awning(lift):
            return [(-x, 3.3 + lift, z), (x, 3.3 + lift, z), (x, 3.1 + lift, z + 1.6),
                    (-x, 3.1 + lift, z + 1.6)]

        mesh.prism({"side": TRIM, "top": TRIM}, awning(0), awning(0.12))
    return single(name, mesh)


BUILDINGS = [
    ("BuildingLow", 12, 10, 3, Material("BrickRed", (0.6, 0.3, 0.24)),
     Material("StoneDark", (0.35, 0.3, 0.28)), False),
    ("BuildingShop", 14, 12, 2, Material("Plaster", (0.88, 0.85, 0.78)),
     Material("StoneGrey", (0.45, 0.45, 0.46)), True),
    ("BuildingMid", 14, 14, 6, Material("Sandstone", (0.82, 0.72, 0.55)),
     Material("StoneBrown", (0.5, 0.42, 0.33)), False),
    ("BuildingTall", 16, 16, 11, Material("ConcreteBlue", (0.62, 0.67, 0.72)),
     Material("StoneSlate", (0.36, 0.38, 0.42)), False),
]


def ground_tile():
    """A city block's paving: a 40 by 40 m slab, 12 cm thick, its edges a bevelled kerb."""
    mesh = Mesh()
    mesh.bevel_box(PAVING, (0, 0.06, 0), (40, 0.12, 40), 0.05, skip=("-y",))
    return single("GroundTile", mesh)


def road(name="Road", flush=False):
    """20 m of an 8 m road along z, with edge lines, a dashed centre line, kerbs and a 2 m
    pavement on each side: 12.5 m wide in all. A flush piece has no kerbs: its pavements lie
    level with the road, paved in the kerbs' stone where the kerbs would stand."""
    mesh = Mesh()
    mesh.quad(ASPHALT, (0, 0.01, 0), (8, 20), 1, 1)
    for x in (-3.75, 3.75):
        mesh.quad(MARKING, (x, 0.014, 0), (0.15, 20), 1, 1)
    for z in (-5, 5):
        mesh.quad(MARKING, (0, 0.014, z), (0.15, 3), 1, 1)
    for sign in (-1, 1):
        if flush:
            mesh.quad(KERB, (sign * 4.125, 0.012, 0), (0.25, 20), 1, 1)
            mesh.quad(PAVEMENT, (sign * 5.25, 0.012, 0), (2, 20), 1, 1)
            continue
        # Closed at the ends, where a flush piece may follow.
        mesh.bevel_box(KERB, (sign * 4.125, 0.06, 0), (0.25, 0.12, 20), 0.03, skip=("-y",))
        mesh.box(PAVEMENT, (sign * 5.25, 0.05, 0), (2, 0.1, 20), skip=("-y",))
    return single(name, mesh)


# The trunks' radius and height: the city's colliders stand on them.
PINE_TRUNK = (0.16, 2.2)
ROUND_TRUNK = (0.18, 2.4)


def tree_pine():
    mesh = Mesh()
    radius, height = PINE_TRUNK
    mesh.cylinder(BARK, (0, height / 2, 0), radius, height, 7, caps=(False, True))
    for i in range(3):
        y, radius = 1.5 + i * 1.05, 1.7 - i * 0.42
        mesh.lathe(LEAVES, [(y, 0), (y, radius), (y + 1.9, 0)], 7, phase=i * 0.45)
    return single("TreePine", mesh)


def tree_round():
    mesh = Mesh()
    radius, height = ROUND_TRUNK
    mesh.cylinder(BARK, (0, height / 2, 0), radius, height, 7, caps=(False, True))
    mesh.lathe(LEAVES_LIGHT, [(1.8, 0), (1.8, 0.9), (2.4, 1.8), (3.6, 2.1), (4.8, 1.6),
                              (5.5, 0.7), (5.7, 0)], 8)
    return single("TreeRound", mesh)


def lamp_post():
    """A 4 m post whose arm reaches 0.6 m towards the game's -x (+x in the file: the game
    mirrors x when it loads a model); the glow faces down."""
    mesh = Mesh()
    mesh.bevel_box(LAMP_METAL, (0, 0.25, 0), (0.3, 0.5, 0.3), 0.04, skip=("-y",))
    mesh.cylinder(LAMP_METAL, (0, 2.0, 0), 0.08, 4.0, 8)
    mesh.box(LAMP_METAL, (0.3, 3.97, 0), (0.6, 0.07, 0.07))
    mesh.bevel_box(LAMP_METAL, (0.62, 3.95, 0), (0.5, 0.12, 0.24), 0.03,
                   faces={"-y": LAMP_GLOW})
    return single("LampPost", mesh)


BARRIER_LENGTH = 10
BARRIER_HEIGHT = 1.2
BARRIER_WIDTH = 0.5


def barrier():
    """10 m of a concrete crash barrier along z, 1.2 m high and 0.5 m wide, red and white bands
    along its upper half on both faces. Its ends are chamfered, so a row of them shows its
    joints."""
    mesh = Mesh()
    half = BARRIER_WIDTH / 2
    mesh.bevel_box(BARRIER, (0, BARRIER_HEIGHT / 2, 0),
                   (BARRIER_WIDTH, BARRIER_HEIGHT, BARRIER_LENGTH), 0.04, skip=("-y",))
    stripe = 1.0
    count = int(BARRIER_LENGTH / stripe)
    for sign in (-1, 1):
        for k in range(count):
            z = -BARRIER_LENGTH / 2 + (k + 0.5) * stripe
            mesh.quad(STRIPE_RED if k % 2 == 0 else STRIPE_WHITE, (sign * (half + 0.004), 0.8, z),
                      (0.5, stripe - 0.04 if k in (0, count - 1) else stripe), 0, sign)
    return single("Barrier", mesh)


def barrier_corner():
    """The block that closes a corner where two rows of barrier meet."""
    mesh = Mesh()
    size = BARRIER_WIDTH + 0.3
    mesh.bevel_box(BARRIER, (0, (BARRIER_HEIGHT + 0.1) / 2, 0),
                   (size, BARRIER_HEIGHT + 0.1, size), 0.05, skip=("-y",))
    return single("BarrierCorner", mesh)


# Letters of the gate's banner, five rows of cells from the top, "#" filled.
GLYPHS = {
    "C": ["###", "#..", "#..", "#..", "###"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "E": ["###", "#..", "###", "#..", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "P": ["###", "#.#", "###", "#..", "#.."],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
}

GATE_HALF_SPAN = 6.6  # the posts' centres from the road's centre line
GATE_POST_HEIGHT = 5.6
BANNER_BOTTOM, BANNER_TOP = 4.3, 5.5


def lettering(mesh, text, centre_y, cell, z, sign):
    """`text` in block letters on the face at `z` that faces `sign` along z, reading left to
    right for someone looking at that face (the game mirrors x when it loads a model)."""
    width = sum(len(GLYPHS[c][0]) + 1 for c in text) - 1
    # Seen from -z the reader's right is the game's +x, which is -x in the file.
    along = sign
    column = -width / 2
    for c in text:
        rows = GLYPHS[c]
        for r, row in enumerate(rows):
            y = centre_y + (2 - r) * cell
            start = None
            for k in range(len(row) + 1):
                filled = k < len(row) and row[k] == "#"
                if filled and start is None:
                    start = k
                elif not filled and start is not None:
                    mid = column + (start + k) / 2
                    mesh.quad(LETTERING, (along * mid * cell, y, z), ((k - start) * cell, cell),
                              2, sign)
                    start = None
        column += len(rows[0]) + 1


def gate_arch():
    """The pass gate's arch over the road: two posts 13.2 m apart and a banner across their
    tops, 4.3 m above the road, chequered along both edges and lettered "CHECKPOINT" on both
    faces."""
    mesh = Mesh()
    for x in (-GATE_HALF_SPAN, GATE_HALF_SPAN):
        mesh.bevel_box(CHEQUER_DARK, (x, 0.2, 0), (0.8, 0.4, 0.8), 0.05, skip=("-y",))
        mesh.bevel_box(GATE_POST, (x, GATE_POST_HEIGHT / 2, 0), (0.45, GATE_POST_HEIGHT, 0.45),
                       0.05, skip=("-y",))
    span = 2 * GATE_HALF_SPAN - 0.45
    thick = 0.3
    mesh.box(BANNER, (0, (BANNER_BOTTOM + BANNER_TOP) / 2, 0),
             (span, BANNER_TOP - BANNER_BOTTOM, thick))
    cell = 0.2
    squares = int(round(span / cell))
    for sign in (-1, 1):
        z = sign * (thick / 2 + 0.005)
        for y in (BANNER_BOTTOM + cell / 2, BANNER_TOP - cell / 2):
            for k in range(squares):
                odd = (k + (y > 5)) % 2
                mesh.quad(CHEQUER_DARK if odd else CHEQUER_LIGHT,
                          (-span / 2 + (k + 0.5) * span / squares, y, z), (span / squares, cell),
                          2, sign)
        lettering(mesh, "CHECKPOINT", (BANNER_BOTTOM + BANNER_TOP) / 2, 0.14, z, sign)
    return single("GateArch", mesh)


def all_models():
    """Every model by file name, in a fixed order."""
    yield "SmallCarBody.glb", car_body()
    yield from bodies.all_bodies()
    yield "Wheel.glb", wheel()
    for spec in WHEEL_SETS:
        yield spec[0] + ".glb", wheel(*spec)
    for spec in BUILDINGS:
        yield spec[0] + ".glb", building(*spec)
    yield "GroundTile.glb", ground_tile()
    yield "Road.glb", road()
    yield "RoadFlush.glb", road("RoadFlush", flush=True)
    yield "TreePine.glb", tree_pine()
    yield "TreeRound.glb", tree_round()
    yield "LampPost.glb", lamp_post()
    yield "Barrier.glb", barrier()
    yield "BarrierCorner.glb", barrier_corner()
    yield "GateArch.glb", gate_arch()
