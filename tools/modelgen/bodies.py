"""The catalogue's four bodies: hatch, sedan, pickup and coupe. Each is a model whose origin is
the car's centre of mass (about half a metre above the road), front towards +z, drawn round the
places of its template: the wheel centres, the chassis and cabin colliders.

Every model has one root node per role, each with one material, so that a template can give
a node its own component (the builder paints "Body" and "Cabin"; the lamp nodes are what a vehicle's
lights would switch):

    Body, Cabin          the paint: the shell with bonnet, wings and boot, and the cabin's
                         pillars and roof
    Glass, Interior      the windows and the dark cabin seen through them
    Trim, Arches         bumpers, grille, mirrors, sills; the wheel wells and the underside
    Chrome, Plate        bright work, number plates
    HeadLamps, TailLamps, BrakeLamps, ReverseLamps
    IndicatorsLeft, IndicatorsRight   each side's three: front, wing repeater, rear

The shell is an extrusion of the side profile: the floor with the wheel arches cut out of it
below, the bonnet, waist and boot line above, sampled in strips along z. Its sides stand
upright and its top edge is chamfered; the cabin is a prism narrower at the roof."""

import math

from glb import Material, Writer
from shapes import Mesh, add, centroid, cross, dot, sub, unit

# Paint is white: the builder replaces its colour with the chosen one.
PAINT = Material("BodyPaint", (0.92, 0.92, 0.92), metallic=0.3, roughness=0.3)
GLASS = Material("BodyGlass", (0.55, 0.68, 0.78), metallic=0.1, roughness=0.1, alpha=0.45)
INTERIOR = Material("BodyInterior", (0.05, 0.06, 0.08), roughness=0.9)
TRIM = Material("BodyTrim", (0.08, 0.08, 0.09), roughness=0.7)
ARCHES = Material("BodyArches", (0.03, 0.03, 0.035), roughness=0.95)
CHROME = Material("BodyChrome", (0.8, 0.82, 0.85), metallic=1.0, roughness=0.15)
PLATE = Material("BodyPlate", (0.92, 0.9, 0.8), roughness=0.6)
HEAD = Material("HeadLamp", (1.0, 0.97, 0.86), roughness=0.2, emissive=(1.0, 0.95, 0.8))
TAIL = Material("TailLamp", (0.7, 0.06, 0.04), roughness=0.3, emissive=(0.6, 0.03, 0.02))
BRAKE = Material("BrakeLamp", (1.0, 0.12, 0.08), roughness=0.3, emissive=(1.0, 0.08, 0.04))
INDICATOR = Material("IndicatorLamp", (1.0, 0.55, 0.08), roughness=0.3,
                     emissive=(1.0, 0.5, 0.05))
REVERSE = Material("ReverseLamp", (0.95, 0.95, 0.97), roughness=0.2, emissive=(0.9, 0.9, 0.9))

ROLES = [("Body", PAINT), ("Cabin", PAINT), ("Glass", GLASS), ("Interior", INTERIOR),
         ("Trim", TRIM), ("Arches", ARCHES), ("Chrome", CHROME), ("Plate", PLATE),
         ("HeadLamps", HEAD), ("TailLamps", TAIL), ("BrakeLamps", BRAKE),
         ("IndicatorsLeft", INDICATOR), ("IndicatorsRight", INDICATOR),
         ("ReverseLamps", REVERSE)]
MATERIAL = dict(ROLES)

BEVEL = 0.06  # the chamfer along the shell's top edges
WHEEL_Y = -0.25  # the wheel centres' height, the same on every body


class Parts:
    """One mesh per role."""

    def __init__(self):
        self.meshes = {role: Mesh() for role, _ in ROLES}

    def __getitem__(self, role):
        return self.meshes[role]

    def polygon(self, role, points, outward):
        self.meshes[role].polygon(MATERIAL[role], points, outward)

    def box(self, role, centre, size, bevel=0.0):
        self.meshes[role].bevel_box(MATERIAL[role], centre, size, bevel)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def profile_at(points, z):
    """The height of a profile of (z, y) points (front to rear, z falling) at z."""
    for (z0, y0), (z1, y1) in zip(points, points[1:]):
        if z1 <= z <= z0:
            return y0 + (y1 - y0) * (z0 - z) / (z0 - z1) if z0 != z1 else y0
    return points[0][1] if z > points[0][0] else points[-1][1]


class Spec:
    """A body's measures. `top` is the waist line from the nose to the tail as (z, y) points;
    `cabin` the cabin's foot (rear z, front z, half width, y) and roof (rear z, front z, half
    width, y); `bed` the z range of a pickup's load bed."""

    def __init__(self, name, half, front, rear, floor, wheel_x, wheel_z, arch, top, cabin,
                 pillar=None, bed=None):
        self.name = name
        self.half, self.front, self.rear, self.floor = half, front, rear, floor
        self.wheel_x, self.wheel_z, self.arch = wheel_x, wheel_z, arch
        self.top = top
        self.cabin = cabin
        self.pillar = pillar
        self.bed = bed

    def bottom(self, z):
        """The underside's height: the floor, rising into a round arch over each wheel."""
        y = self.floor
        for zw in self.wheel_z:
            d = abs(z - zw)
            if d < self.arch:
                y = max(y, WHEEL_Y + math.sqrt(self.arch * self.arch - d * d))
            elif d < self.arch + 0.05:
                y = max(y, self.floor + (WHEEL_Y - self.floor) * (self.arch + 0.05 - d) / 0.05)
        return y

    def in_arch(self, z0, z1):
        return any(abs((z0 + z1) / 2 - zw) < self.arch + 0.05 for zw in self.wheel_z)

    def samples(self):
        zs = {self.front, self.rear}
        zs.update(z for z, _ in self.top)
        for zw in self.wheel_z:
            for k in range(13):
                zs.add(zw + self.arch * math.cos(math.pi * k / 12))
            zs.update((zw - self.arch - 0.05, zw + self.arch + 0.05))
        if self.bed:
            zs.update(self.bed)
        return sorted((round(z, 5) for z in zs if self.rear <= z <= self.front), reverse=True)


def shell(p, s):
    """The painted shell from the floor (and arches) to the waist line."""
    h, b = s.half, BEVEL
    zs = s.samples()
    for z0, z1 in zip(zs, zs[1:]):
        yb0, yb1 = s.bottom(z0), s.bottom(z1)
        yt0, yt1 = profile_at(s.top, z0), profile_at(s.top, z1)
        in_bed = s.bed and s.bed[0] <= (z0 + z1) / 2 <= s.bed[1]
        for sign in (-1, 1):
            x = sign * h
            p.polygon("Body", [(x, yb0, z0), (x, yb1, z1), (x, yt1 - b, z1), (x, yt0 - b, z0)],
                      (sign, 0, 0))
            xi = sign * (h - b)
            p.polygon("Body", [(x, yt0 - b, z0), (x, yt1 - b, z1), (xi, yt1, z1), (xi, yt0, z0)],
                      (sign, 1, 0))
        p.polygon("Trim" if in_bed else "Body",
                  [(-h + b, yt0, z0), (h - b, yt0, z0), (h - b, yt1, z1), (-h + b, yt1, z1)],
                  (0, 1, (yt0 - yt1) / max(z0 - z1, 1e-6)))
        p.polygon("Arches", [(-h, yb0, z0), (h, yb0, z0), (h, yb1, z1), (-h, yb1, z1)],
                  (0, -1, 0))
    for z, sign in ((s.front, 1), (s.rear, -1)):
        yb, yt = s.bottom(z), profile_at(s.top, z)
        p.polygon("Body", [(-h, yb, z), (h, yb, z), (h, yt - b, z), (h - b, yt, z),
                           (-h + b, yt, z), (-h, yt - b, z)], (0, 0, sign))
    # The wells' inner walls, so the road does not show through the arch beside the tyre.
    for zw in s.wheel_z:
        for sign in (-1, 1):
            x = sign * (s.wheel_x - 0.14)
            top = WHEEL_Y + s.arch
            p.polygon("Arches", [(x, s.floor, zw - s.arch), (x, s.floor, zw + s.arch),
                                 (x, top, zw + s.arch), (x, top, zw - s.arch)], (sign, 0, 0))


def window(p, pts, inside, inset):
    """A window on one of the cabin's faces: the dark inside, then glass a little further
    out, drawn in from the face's edges by `inset`, which leaves the pillars painted."""
    c = centroid(pts)
    n = unit(sub(c, inside))
    for role, lift in (("Interior", 0.004), ("Glass", 0.01)):
        shrunk = []
        for q in pts:
            d = sub(q, c)
            dl = math.sqrt(dot(d, d))
            k = max(0.0, (dl - inset) / dl)
            shrunk.append(add(add(c, tuple(x * k for x in d)), tuple(x * lift for x in n)))
        p.polygon(role, shrunk, n)
    return n


def cabin(p, s):
    """The cabin: painted pillars and roof, a window on each face, a centre pillar on each
    side if the body has one, and mirrors at the windscreen's foot."""
    (br, bf, bh, by), (tr, tf, th, ty) = s.cabin
    bottom = [(-bh, by, br), (bh, by, br), (bh, by, bf), (-bh, by, bf)]
    top = [(-th, ty, tr), (th, ty, tr), (th, ty, tf), (-th, ty, tf)]
    p["Cabin"].prism({"side": PAINT, "top": PAINT}, bottom, top)
    inside = centroid(bottom + top)
    for i in range(4):  # rear window, right side, windscreen, left side
        j = (i + 1) % 4
        face = [bottom[i], bottom[j], top[j], top[i]]
        n = window(p, face, inside, 0.08 if i % 2 == 0 else 0.07)
        if i % 2 == 1 and s.pillar:
            # Along the side from rear to front: the pillar at that share of its length.
            lo = lerp(bottom[i], bottom[j], s.pillar)
            hi = lerp(top[i], top[j], s.pillar)
            out = tuple(x * 0.014 for x in n)
            pts = [add(lo, (0, 0, -0.05)), add(lo, (0, 0, 0.05)), add(hi, (0, 0, 0.05)),
                   add(hi, (0, 0, -0.05))]
            p.polygon("Cabin", [add(q, out) for q in pts], n)
        if i == 0:
            # The high brake lamp at the top of the rear window.
            at = add(lerp(lerp(bottom[0], bottom[1], 0.5), lerp(top[0], top[1], 0.5), 0.9),
                     tuple(x * 0.012 for x in n))
            p.box("BrakeLamps", at, (0.34, 0.035, 0.03))
    for sign in (-1, 1):
        p.box("Trim", (sign * (bh + 0.09), by + 0.13, bf - 0.22), (0.16, 0.1, 0.07), 0.02)
        p.box("Trim", (sign * (bh + 0.03), by + 0.1, bf - 0.22), (0.06, 0.04, 0.04))


def ends(p, s, grille, head, tail):
    """Bumpers, grille, plates and lamps on the nose and the tail. `head` and `tail` give each
    lamp's centre height and size (width, height)."""
    h = s.half
    for z, sign in ((s.front, 1), (s.rear, -1)):
        yb = s.bottom(z)
        p.box("Trim", (0, yb + 0.09, z + sign * 0.04), (2 * h + 0.04, 0.18, 0.16), 0.04)
        plate_y = yb + 0.11 if sign > 0 else yb + 0.3
        plate_z = z + sign * (0.125 if sign > 0 else 0.012)
        p.box("Plate", (0, plate_y, plate_z), (0.46, 0.11, 0.02))
    gw, gh, gy, chrome = grille
    p.box("Chrome" if chrome else "Trim", (0, gy, s.front + 0.005), (gw, gh, 0.03), 0.01)
    hy, (hw, hh) = head
    ty, (tw, th) = tail
    for sign in (-1, 1):
        # Front towards +z, so the left side is -x.
        indicators = "IndicatorsLeft" if sign < 0 else "IndicatorsRight"
        hx = sign * (h - 0.1 - hw / 2)
        p.box("HeadLamps", (hx, hy, s.front), (hw, hh, 0.05), 0.015)
        p.box(indicators, (sign * (h - 0.06), hy, s.front - 0.005), (0.08, hh * 0.8, 0.05),
              0.01)
        # The rear cluster: the tail lamp outboard, the brake lamp inboard, the reverse lamp
        # and the indicator below them.
        tx = sign * (h - 0.08 - tw / 2)
        p.box("TailLamps", (tx + sign * tw / 4, ty, s.rear), (tw / 2, th, 0.05), 0.012)
        p.box("BrakeLamps", (tx - sign * tw / 4, ty, s.rear), (tw / 2, th, 0.05), 0.012)
        p.box("ReverseLamps", (tx - sign * tw / 4, ty - th / 2 - 0.04, s.rear), (tw / 2, 0.06,
                                                                                  0.05), 0.01)
        p.box(indicators, (tx + sign * tw / 4, ty - th / 2 - 0.04, s.rear), (tw / 2, 0.06,
                                                                                0.05), 0.01)
        # A repeater on each front wing, behind the arch.
        zr = s.wheel_z[0] - s.arch - 0.12
        p.box(indicators, (sign * (h + 0.003), profile_at(s.top, zr) - 0.16, zr),
              (0.01, 0.03, 0.07))
    # Sills between the arches.
    for sign in (-1, 1):
        z0, z1 = s.wheel_z[1] + s.arch + 0.05, s.wheel_z[0] - s.arch - 0.05
        p.box("Trim", (sign * (h + 0.01), s.floor + 0.05, (z0 + z1) / 2), (0.04, 0.1, z1 - z0))


def bed(p, s, height):
    """A pickup's load bed: painted walls round the floor, the tailgate at the back."""
    h, (z0, z1) = s.half, s.bed
    y = profile_at(s.top, (z0 + z1) / 2)
    wall = 0.07
    for sign in (-1, 1):
        p.box("Body", (sign * (h - wall / 2), y + height / 2, (z0 + z1) / 2),
              (wall, height, z1 - z0), 0.015)
    p.box("Body", (0, y + height / 2, z0 + wall / 2), (2 * h, height, wall), 0.015)
    p.box("Body", (0, y + height / 2, z1 - wall / 2), (2 * h - 2 * wall, height, wall), 0.015)
    p.box("Chrome", (0, y + height - 0.02, z0 - 0.003), (0.5, 0.04, 0.02))
    # A roll bar behind the cabin.
    p.box("Trim", (0, y + height + 0.12, z1 - 0.12), (2 * h - 0.2, 0.06, 0.06))
    for sign in (-1, 1):
        p.box("Trim", (sign * (h - 0.13), y + height / 2 + 0.06, z1 - 0.12),
              (0.06, height + 0.12, 0.06))


def write(s, extra):
    p = Parts()
    shell(p, s)
    cabin(p, s)
    extra(p, s)
    w = Writer()
    children = []
    for role, _ in ROLES:
        mesh = p[role]
        if not mesh.parts():
            continue
        children.append(w.node(role, mesh=w.mesh(role, mesh)))
    # The roles are the scene's roots, so that a template reaches them as "Model/Body".
    return w, children


# The four bodies. Their wheel places, colliders and figures live in
# content/templates/bodies/*.json; these measures follow them.
HATCH = Spec("Hatch", half=0.85, front=1.95, rear=-1.95, floor=-0.32, wheel_x=0.76,
             wheel_z=(1.22, -1.28), arch=0.41,
             top=[(1.95, 0.22), (1.7, 0.34), (0.85, 0.45), (-1.85, 0.45), (-1.95, 0.4)],
             cabin=((-1.85, 0.85, 0.8, 0.45), (-1.66, 0.02, 0.68, 1.05)), pillar=0.52)
SEDAN = Spec("Sedan", half=0.9, front=2.3, rear=-2.3, floor=-0.32, wheel_x=0.8,
             wheel_z=(1.4, -1.45), arch=0.42,
             top=[(2.3, 0.2), (2.05, 0.33), (1.0, 0.45), (-1.5, 0.45), (-1.7, 0.5), (-2.2, 0.5),
                  (-2.3, 0.42)],
             cabin=((-1.5, 1.0, 0.84, 0.45), (-0.92, 0.12, 0.7, 1.06)), pillar=0.5)
PICKUP = Spec("Pickup", half=0.95, front=2.6, rear=-2.6, floor=-0.28, wheel_x=0.85,
              wheel_z=(1.6, -1.7), arch=0.45,
              top=[(2.6, 0.3), (2.45, 0.44), (1.5, 0.52), (-2.6, 0.52)],
              cabin=((-0.3, 1.5, 0.88, 0.52), (-0.24, 0.82, 0.8, 1.25)), bed=(-2.6, -0.32))
COUPE = Spec("Coupe", half=0.925, front=2.15, rear=-2.15, floor=-0.3, wheel_x=0.8,
             wheel_z=(1.35, -1.3), arch=0.4,
             top=[(2.15, 0.1), (1.9, 0.22), (0.55, 0.37), (-1.95, 0.37), (-2.15, 0.3)],
             cabin=((-1.95, 0.55, 0.86, 0.37), (-0.9, -0.08, 0.64, 0.95)))


def hatch():
    def extra(p, s):
        ends(p, s, (0.6, 0.1, 0.02, False), (0.12, (0.3, 0.12)), (0.25, (0.26, 0.16)))
        p.box("Trim", (0, 1.07, -1.6), (1.3, 0.04, 0.16), 0.015)  # the roof spoiler
    return write(HATCH, extra)


def sedan():
    def extra(p, s):
        ends(p, s, (0.8, 0.12, 0.03, True), (0.1, (0.38, 0.11)), (0.36, (0.4, 0.12)))
    return write(SEDAN, extra)


def pickup():
    def extra(p, s):
        ends(p, s, (1.1, 0.26, 0.12, True), (0.32, (0.26, 0.18)), (0.3, (0.14, 0.3)))
        bed(p, s, 0.36)
        for sign in (-1, 1):  # wide wheel-arch flares
            for zw in s.wheel_z:
                for k in range(6):
                    a0, a1 = math.pi * k / 6, math.pi * (k + 1) / 6
                    r = s.arch + 0.04
                    q0 = (s.half + 0.02, WHEEL_Y + r * math.sin(a0), zw + r * math.cos(a0))
                    q1 = (s.half + 0.02, WHEEL_Y + r * math.sin(a1), zw + r * math.cos(a1))
                    centre = lerp(q0, q1, 0.5)
                    length = math.dist(q0, q1)
                    tangent = unit(sub(q1, q0))
                    normal = cross((1, 0, 0), tangent)
                    pts = []
                    for along in (-0.5, 0.5):
                        for across in (0.0, 0.07):
                            pts.append(add(centre, add(tuple(t * along * length for t in tangent),
                                                       tuple(x * across for x in normal))))
                    p.polygon("Trim", [(sign * q[0], q[1], q[2]) for q in pts], (sign, 0, 0))
    return write(PICKUP, extra)


def coupe():
    def extra(p, s):
        ends(p, s, (0.9, 0.07, -0.02, False), (0.04, (0.36, 0.08)), (0.22, (0.46, 0.08)))
        # A wing on the tail and an air dam under the nose.
        p.box("Trim", (0, 0.47, -2.02), (1.6, 0.035, 0.22), 0.01)
        for sign in (-1, 1):
            p.box("Trim", (sign * 0.62, 0.42, -2.02), (0.05, 0.1, 0.12))
        p.box("Trim", (0, -0.3, 2.12), (1.6, 0.05, 0.12))
        # Side vents behind the doors.
        for sign in (-1, 1):
            p.box("Trim", (sign * (s.half + 0.003), 0.15, -0.75), (0.01, 0.1, 0.35))
    return write(COUPE, extra)


def all_bodies():
    yield "HatchBody.glb", hatch()
    yield "SedanBody.glb", sedan()
    yield "PickupBody.glb", pickup()
    yield "CoupeBody.glb", coupe()
