"""The district's own models: the block slabs and lawns (unit boxes the layout scales), the
asphalt, the markings of each street and avenue piece between two junctions (lanes, zebra
crossings, stop lines), a parking lot's bays, the traffic cars in their colours, two more kinds
of building, the tower and the monument of the square. Sizes are metres; each model stands on
y = 0 at its origin but for the cars, whose origin is the body's centre 0.75 m above the road."""

from glb import Material
from models import (GLASS, HEADLIGHT, INTERIOR, KERB, LEAVES, MARKING, PAVEMENT, PAVING,
                    PLATE, TAILLIGHT, TRIM, TYRE, HUB, building, single)
from shapes import Mesh

ASPHALT_DARK = Material("AsphaltDark", (0.17, 0.17, 0.19), roughness=0.95)
GRASS = Material("Grass", (0.3, 0.5, 0.24), roughness=0.95)
GRAVEL = Material("Gravel", (0.62, 0.58, 0.5), roughness=0.95)
STOP_PAINT = Material("StopPaint", (0.95, 0.95, 0.92), roughness=0.8)
CENTRE_YELLOW = Material("CentreYellow", (0.92, 0.75, 0.2), roughness=0.8)
BRONZE = Material("Bronze", (0.45, 0.33, 0.18), metallic=0.8, roughness=0.4)
STONE_LIGHT = Material("StoneLight", (0.8, 0.78, 0.72), roughness=0.8)
WATER = Material("Water", (0.25, 0.45, 0.6), metallic=0.2, roughness=0.1)
BEACON = Material("Beacon", (1.0, 0.2, 0.1), emissive=(1.0, 0.15, 0.05))

SLAB_HEIGHT = 0.12  # a block's paving: as high as a kerb
MARK_Y = 0.02  # markings above the asphalt, which lies on y = 0

# The traffic's paints by name.
COLOURS = [
    ("Red", (0.72, 0.1, 0.08)), ("Blue", (0.12, 0.25, 0.6)), ("White", (0.88, 0.88, 0.86)),
    ("Black", (0.06, 0.06, 0.07)), ("Silver", (0.6, 0.62, 0.64)), ("Green", (0.12, 0.38, 0.2)),
    ("Yellow", (0.9, 0.7, 0.12)), ("Teal", (0.16, 0.5, 0.58)),
]
# The traffic's bodies: (name, length, width, body height, cabin from..to along z, cabin
# height, cabin inset at the roof). All fit the traffic car's 1.8 by 4 m box.
CAR_SHAPES = [
    ("Sedan", 4.0, 1.76, 0.62, (-1.2, 0.7), 0.5, 0.25),
    ("Hatch", 3.7, 1.7, 0.62, (-1.75, 0.55), 0.55, 0.2),
    ("Van", 4.0, 1.8, 0.72, (-2.0, 1.0), 0.75, 0.08),
]
# Which colours each shape comes in.
CAR_COLOURS = {"Sedan": ["Red", "Blue", "Silver", "Black"], "Hatch": ["Yellow", "Green", "White"],
               "Van": ["White", "Teal", "Red"]}
WHEEL_RADIUS = 0.3
BODY_BOTTOM = -0.5  # the body's underside below the car's origin


def slab(name, top, side):
    mesh = Mesh()
    mesh.box(side, (0, SLAB_HEIGHT / 2, 0), (1, SLAB_HEIGHT, 1), faces={"+y": top}, skip=("-y",))
    return single(name, mesh)


def asphalt():
    mesh = Mesh()
    mesh.quad(ASPHALT_DARK, (0, 0, 0), (1, 1), 1, 1)
    return single("DistrictAsphalt", mesh)


def marks(name, half, length, avenue, junction_ends):
    """The markings of a road piece along z, `half` its carriageway's half width: the lanes, and
    at each end that meets a junction (-1, +1) a zebra crossing and the stop line across the
    lanes that come up to it. Traffic keeps right: the lanes towards +z lie at the game's +x,
    which is -x in the file (the game mirrors x when it loads a model)."""
    mesh = Mesh()
    end = length / 2
    if avenue:
        for x in (-0.15, 0.15):
            mesh.quad(CENTRE_YELLOW, (x, MARK_Y, 0), (0.12, length), 1, 1)
        dashes = [-half / 2, half / 2]
    else:
        dashes = [0]
    # Dashes 3 m long every 9 m, clear of the crossings.
    z = -end + 9
    while z < end - 8:
        for x in dashes:
            mesh.quad(MARKING, (x, MARK_Y, z), (0.15, 3), 1, 1)
        z += 9
    for sign in junction_ends:
        edge = sign * end
        for k in range(int(2 * half / 1.0)):
            x = -half + 0.5 + k * 1.0
            if k % 2 == 0:
                mesh.quad(STOP_PAINT, (x + 0.25, MARK_Y, edge - sign * 2.5), (0.5, 3), 1, 1)
        # The lanes towards this end lie at the game's +x for +z, -x for -z; in the file the
        # other way round.
        x = -sign * half / 2
        mesh.quad(STOP_PAINT, (x, MARK_Y, edge - sign * 4.75), (half, 0.4), 1, 1)
    return single(name, mesh)


def parking_row(bays=8, width=2.6, depth=5.0):
    """A row of `bays` parking bays side by side along x, open towards +z."""
    mesh = Mesh()
    for k in range(bays + 1):
        x = (k - bays / 2) * width
        mesh.quad(STOP_PAINT, (x, SLAB_HEIGHT + 0.01, 0), (0.12, depth), 1, 1)
    mesh.quad(STOP_PAINT, (0, SLAB_HEIGHT + 0.01, -depth / 2), (bays * width, 0.12), 1, 1)
    return single("ParkingRow", mesh)


def lay_by_marks(length=30, depth=2.5, bay=6):
    """A lay-by's bays along z: an edge line beside the road (+x in the game, -x in the file)
    and a line across at each bay's end."""
    mesh = Mesh()
    mesh.quad(STOP_PAINT, (depth / 2 - 0.1, MARK_Y, 0), (0.12, length), 1, 1)
    for k in range(int(length / bay) + 1):
        mesh.quad(STOP_PAINT, (0, MARK_Y, -length / 2 + k * bay), (depth, 0.12), 1, 1)
    return single("LayByMarks", mesh)


def lot_surface():
    """A parking lot's asphalt over a block's paving (a unit square the layout scales)."""
    mesh = Mesh()
    mesh.quad(ASPHALT_DARK, (0, SLAB_HEIGHT + 0.005, 0), (1, 1), 1, 1)
    return single("LotSurface", mesh)


def traffic_car(shape, colour, rgb):
    name, length, width, height, (c0, c1), cabin_h, inset = shape
    paint = Material(f"Paint{colour}", rgb, metallic=0.3, roughness=0.35)
    mesh = Mesh()
    half_l, half_w = length / 2, width / 2
    top = BODY_BOTTOM + 0.18 + height
    mesh.bevel_box(paint, (0, BODY_BOTTOM + 0.18 + height / 2, 0), (width, height, length), 0.08)
    mesh.box(TRIM, (0, BODY_BOTTOM + 0.12, 0), (width - 0.1, 0.14, length - 0.3), skip=("+y",))
    # The cabin narrows to its roof; glass all round.
    hw = half_w - 0.08
    bottom = [(-hw, top, c0), (hw, top, c0), (hw, top, c1), (-hw, top, c1)]
    roof = top + cabin_h
    rw = hw - inset
    back, front = (0.08, 0.1) if name == "Van" else (0.35, 0.5)
    upper = [(-rw, roof, c0 + back), (rw, roof, c0 + back), (rw, roof, c1 - front),
             (-rw, roof, c1 - front)]
    mesh.prism({"side": GLASS, "top": paint}, bottom, upper)
    # Lamps front (+z) and back.
    for x in (-half_w + 0.3, half_w - 0.3):
        mesh.quad(HEADLIGHT, (x, top - 0.15, half_l + 0.005), (0.36, 0.14), 2, 1)
        mesh.quad(TAILLIGHT, (x, top - 0.15, -half_l - 0.005), (0.34, 0.14), 2, -1)
    mesh.quad(PLATE, (0, BODY_BOTTOM + 0.4, -half_l - 0.006), (0.5, 0.12), 2, -1)
    mesh.quad(INTERIOR, (0, BODY_BOTTOM + 0.42, half_l + 0.006), (0.9, 0.18), 2, 1)
    return single(f"Traffic{name}{colour}", mesh)


def traffic_wheel():
    mesh = Mesh()
    mesh.cylinder(TYRE, (0, 0, 0), WHEEL_RADIUS, 0.24, 10, axis="x", caps=(False, False))
    for side in (-1, 1):
        mesh.cylinder(HUB, (side * 0.121, 0, 0), 0.18, 0.002, 10, axis="x",
                      caps=(side < 0, side > 0))
    return single("TrafficWheel", mesh)


def tower():
    """The landmark tower: a glass block of 28 storeys, the district's tallest."""
    return building("BuildingTower", 20, 20, 28, Material("TowerGlass", (0.35, 0.48, 0.6),
                    metallic=0.5, roughness=0.2), TRIM)


TOWER_HEIGHT = 28 * 3.2 + 0.4


def monument():
    """The square's monument: three steps, a pedestal and an obelisk, 14 m high."""
    mesh = Mesh()
    for k, size in enumerate((9, 7, 5)):
        mesh.box(STONE_LIGHT, (0, 0.2 + 0.4 * k, 0), (size, 0.4, size), skip=("-y",))
    mesh.bevel_box(GRAVEL, (0, 2.2, 0), (3, 1.6, 3), 0.08, skip=("-y",))
    mesh.prism({"side": STONE_LIGHT, "top": BRONZE},
               [(-1, 3, -1), (1, 3, -1), (1, 3, 1), (-1, 3, 1)],
               [(-0.5, 13, -0.5), (0.5, 13, -0.5), (0.5, 13, 0.5), (-0.5, 13, 0.5)])
    mesh.prism({"side": BRONZE},
               [(-0.5, 13, -0.5), (0.5, 13, -0.5), (0.5, 13, 0.5), (-0.5, 13, 0.5)],
               [(0, 14, 0), (0.001, 14, 0), (0.001, 14, 0.001), (0, 14, 0.001)])
    return single("Monument", mesh)


def fountain():
    """A round basin 8 m across with a jet column in its middle."""
    mesh = Mesh()
    mesh.lathe(STONE_LIGHT, [(0, 4), (0.6, 4), (0.6, 3.6), (0.3, 3.6)], 16)
    mesh.cylinder(WATER, (0, 0.3, 0), 3.6, 0.02, 16, caps=(False, True))
    mesh.cylinder(STONE_LIGHT, (0, 1.0, 0), 0.3, 2.0, 8)
    mesh.lathe(WATER, [(2.0, 0), (2.0, 1.2), (2.4, 0)], 10)
    return single("Fountain", mesh)


BRIDGE_SPAN = 17  # between the piers' centres, across an avenue and into its pavements
BRIDGE_DECK = 5.6  # the deck's underside above the road


def foot_bridge():
    """A footbridge across an avenue, along x: a deck 3 m wide on two piers with stairs down to
    the pavement beyond them, railings along both sides and a painted girder under the deck."""
    mesh = Mesh()
    steel = Material("BridgeSteel", (0.2, 0.42, 0.55), metallic=0.6, roughness=0.4)
    half = BRIDGE_SPAN / 2
    top = BRIDGE_DECK + 0.4
    mesh.box(STONE_LIGHT, (0, BRIDGE_DECK + 0.2, 0), (BRIDGE_SPAN + 2, 0.4, 3))
    mesh.box(steel, (0, BRIDGE_DECK - 0.35, 0), (BRIDGE_SPAN + 1, 0.7, 1.2))
    for sign in (-1, 1):
        mesh.bevel_box(STONE_LIGHT, (sign * half, BRIDGE_DECK / 2, 0), (1.2, BRIDGE_DECK, 1.2),
                       0.08, skip=("-y",))
        # Railings: a top rail on posts.
        mesh.box(steel, (0, top + 1.0, sign * 1.45), (BRIDGE_SPAN + 2, 0.08, 0.08))
        for k in range(11):
            x = -half - 1 + k * (BRIDGE_SPAN + 2) / 10
            mesh.box(steel, (x, top + 0.5, sign * 1.45), (0.06, 1.0, 0.06))
        # The stairs down beyond each pier, away from the road, as steps.
        for k in range(10):
            h = top - (k + 1) * top / 10
            mesh.box(STONE_LIGHT, (sign * (half + 1.5 + k * 0.6), h / 2 + 0.01, 0),
                     (0.6, h + 0.02, 2.2), skip=("-y",))
    return single("FootBridge", mesh)


def hedge():
    """10 m of a clipped hedge, 1.2 m high, along x."""
    mesh = Mesh()
    mesh.bevel_box(LEAVES, (0, 0.6, 0), (10, 1.2, 1), 0.15, skip=("-y",))
    return single("Hedge", mesh)


def mast():
    """A lattice radio mast, red and white, 45 m high, with a beacon on top."""
    mesh = Mesh()
    mesh.box(PAVING, (0, 0.3, 0), (5, 0.6, 5), skip=("-y",))
    for k in range(9):
        mat = Material("MastRed", (0.8, 0.15, 0.1)) if k % 2 == 0 else \
            Material("MastWhite", (0.92, 0.92, 0.9))
        w = 2.2 - k * 0.2
        mesh.prism({"side": mat}, [(-w / 2, 0.6 + 5 * k, -w / 2), (w / 2, 0.6 + 5 * k, -w / 2),
                                   (w / 2, 0.6 + 5 * k, w / 2), (-w / 2, 0.6 + 5 * k, w / 2)],
                   [(-(w - 0.2) / 2, 5.6 + 5 * k, -(w - 0.2) / 2),
                    ((w - 0.2) / 2, 5.6 + 5 * k, -(w - 0.2) / 2),
                    ((w - 0.2) / 2, 5.6 + 5 * k, (w - 0.2) / 2),
                    (-(w - 0.2) / 2, 5.6 + 5 * k, (w - 0.2) / 2)])
    mesh.box(BEACON, (0, 46, 0), (0.6, 0.6, 0.6))
    return single("RadioMast", mesh)


# More kinds of building, built like the city's: (name, width, depth, floors, wall, plinth, shop).
BUILDINGS = [
    ("BuildingOffice", 24, 14, 8, Material("OfficeGrey", (0.55, 0.57, 0.6)),
     Material("StoneCharcoal", (0.25, 0.26, 0.28)), True),
    ("BuildingHouse", 10, 9, 2, Material("PlasterOchre", (0.85, 0.7, 0.45)),
     Material("StoneRed", (0.45, 0.25, 0.2)), False),
    ("BuildingFlats", 18, 12, 5, Material("BrickBrown", (0.48, 0.32, 0.25)),
     Material("StoneDark", (0.35, 0.3, 0.28)), False),
]

# The road pieces between junctions, by name: (carriageway half width, length, avenue, ends).
MARKS = [
    ("MarksStreet112", 4, 112, False, (-1, 1)),
    ("MarksStreet109", 4, 109, False, (-1, 1)),
    ("MarksStreet56", 4, 56, False, (-1,)),
    ("MarksAvenue112", 7, 112, True, (-1, 1)),
    ("MarksAvenue109", 7, 109, True, (-1, 1)),
    ("MarksAvenue56", 7, 56, True, (-1,)),
]


def all_models():
    """Every district model by file name, in a fixed order."""
    yield "DistrictSlab.glb", slab("DistrictSlab", PAVEMENT, KERB)
    yield "DistrictLawn.glb", slab("DistrictLawn", GRASS, KERB)
    yield "DistrictAsphalt.glb", asphalt()
    for spec in MARKS:
        yield spec[0] + ".glb", marks(*spec)
    yield "ParkingRow.glb", parking_row()
    yield "LotSurface.glb", lot_surface()
    yield "LayByMarks.glb", lay_by_marks()
    colours = dict(COLOURS)
    for shape in CAR_SHAPES:
        for colour in CAR_COLOURS[shape[0]]:
            yield f"Traffic{shape[0]}{colour}.glb", traffic_car(shape, colour, colours[colour])
    yield "TrafficWheel.glb", traffic_wheel()
    for spec in BUILDINGS:
        yield spec[0] + ".glb", building(*spec)
    yield "BuildingTower.glb", tower()
    yield "Monument.glb", monument()
    yield "Fountain.glb", fountain()
    yield "Hedge.glb", hedge()
    yield "FootBridge.glb", foot_bridge()
    yield "RadioMast.glb", mast()

