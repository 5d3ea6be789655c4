"""Flat-shaded low-poly shapes: boxes, chamfered boxes, prisms and turned profiles (cylinders,
tyres, cones). Each face owns its vertices, so every face keeps its own normal. Units are metres,
Y is up and a model's front faces +Z."""

import math


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length)


def centroid(points):
    n = len(points)
    return (sum(p[0] for p in points) / n, sum(p[1] for p in points) / n,
            sum(p[2] for p in points) / n)


def clean(v):
    """Rounds away float noise (and negative zeros) so the bytes do not depend on the order of
    arithmetic."""
    return tuple(round(c, 5) + 0.0 for c in v)


class Transform:
    """A rotation (a 3x3 matrix) and then an offset."""

    def __init__(self, matrix=((1, 0, 0), (0, 1, 0), (0, 0, 1)), offset=(0, 0, 0)):
        self.m = matrix
        self.offset = offset

    @staticmethod
    def rotate_x(degrees, offset=(0, 0, 0)):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        return Transform(((1, 0, 0), (0, c, -s), (0, s, c)), offset)

    @staticmethod
    def rotate_y(degrees, offset=(0, 0, 0)):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        return Transform(((c, 0, s), (0, 1, 0), (-s, 0, c)), offset)

    @staticmethod
    def rotate_z(degrees, offset=(0, 0, 0)):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        return Transform(((c, -s, 0), (s, c, 0), (0, 0, 1)), offset)

    def direction(self, v):
        m = self.m
        return (dot(m[0], v), dot(m[1], v), dot(m[2], v))

    def point(self, p):
        return add(self.direction(p), self.offset)


IDENTITY = Transform()


class Part:
    """The triangles of one material."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.indices = []


class Mesh:
    """Polygons grouped by material; becomes one glTF mesh with a primitive per material."""

    def __init__(self):
        self._parts = {}
        self._materials = []

    def parts(self):
        return [(m, self._parts[m.name]) for m in self._materials]

    def polygon(self, material, points, outward, transform=IDENTITY):
        """Adds a convex planar polygon. Its points may come in any order: they are sorted
        around their centre and wound counter-clockwise as seen from the `outward` side."""
        points = [transform.point(p) for p in points]
        outward = transform.direction(outward)
        unique = []
        for p in points:
            if all(dot(sub(p, q), sub(p, q)) > 1e-12 for q in unique):
                unique.append(p)
        if len(unique) < 3:
            return
        centre = centroid(unique)
        normal = None
        for i in range(1, len(unique) - 1):
            c = cross(sub(unique[i], unique[0]), sub(unique[i + 1], unique[0]))
            if dot(c, c) > 1e-14:
                normal = unit(c)
                break
        if normal is None:
            return
        if dot(normal, outward) < 0:
            normal = (-normal[0], -normal[1], -normal[2])
        # A basis in the polygon's plane, then the points by angle: counter-clockwise about the
        # normal.
        u = unit(sub(unique[0], centre))
        v = cross(normal, u)
        unique.sort(key=lambda p: math.atan2(dot(sub(p, centre), v), dot(sub(p, centre), u)))

        if material.name not in self._parts:
            self._parts[material.name] = Part()
            self._materials.append(material)
        part = self._parts[material.name]
        # Texture coordinates in metres, projected on the plane the face is most like.
        axis = max(range(3), key=lambda i: abs(normal[i]))
        across = [(2, 1), (0, 2), (0, 1)][axis]
        first = len(part.positions)
        for p in unique:
            part.positions.append(clean(p))
            part.normals.append(clean(normal))
            part.uvs.append(clean((p[across[0]], -p[across[1]], 0))[:2])
        for i in range(1, len(unique) - 1):
            part.indices += [first, first + i, first + i + 1]

    def quad(self, material, centre, size, axis, sign, transform=IDENTITY):
        """A rectangle facing along +/- `axis` (0, 1, 2), `size` its extent on the other two
        axes in x, y, z order."""
        other = [i for i in range(3) if i != axis]
        points = []
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = list(centre)
            p[other[0]] += a * size[0] / 2
            p[other[1]] += b * size[1] / 2
            points.append(tuple(p))
        out = [0, 0, 0]
        out[axis] = sign
        self.polygon(material, points, tuple(out), transform)

    def box(self, material, centre, size, transform=IDENTITY, faces=None, skip=()):
        """A box; `faces` gives some faces other materials ("+y", "-z", ...), `skip` leaves
        faces out (those that lie on another surface)."""
        self.bevel_box(material, centre, size, 0.0, transform, faces, skip)

    def bevel_box(self, material, centre, size, bevel, transform=IDENTITY, faces=None, skip=()):
        """A box whose edges and corners are cut off by `bevel` metres (a chamfer)."""
        faces = faces or {}
        h = [s / 2 for s in size]
        b = min(bevel, *[x * 0.49 for x in h])
        names = "xyz"

        def at(signs, inset):
            return add(centre, tuple(signs[i] * (h[i] - (b if inset[i] else 0)) for i in range(3)))

        for axis in range(3):
            for sign in (-1, 1):
                key = ("+" if sign > 0 else "-") + names[axis]
                if key in skip:
                    continue
                pts = []
                for s1 in (-1, 1):
                    for s2 in (-1, 1):
                        signs = [0, 0, 0]
                        inset = [True, True, True]
                        signs[axis], inset[axis] = sign, False
                        o = [i for i in range(3) if i != axis]
                        signs[o[0]], signs[o[1]] = s1, s2
                        pts.append(at(signs, inset))
                out = [0, 0, 0]
                out[axis] = sign
                self.polygon(faces.get(key, material), pts, tuple(out), transform)
        if b <= 0:
            return
        # The chamfers along the twelve edges and the triangles at the eight corners.
        for e in range(3):
            a, c = [i for i in range(3) if i != e]
            for sa in (-1, 1):
                for sc in (-1, 1):
                    pts = []
                    for se in (-1, 1):
                        for flat in (a, c):
                            signs = [0, 0, 0]
                            signs[a], signs[c], signs[e] = sa, sc, se
                            inset = [True, True, True]
                            inset[flat] = False
                            pts.append(at(signs, inset))
                    out = [0, 0, 0]
                    out[a], out[c] = sa, sc
                    self.polygon(material, pts, tuple(out), transform)
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    signs = (sx, sy, sz)
                    pts = [at(signs, [i != flat for i in range(3)]) for flat in range(3)]
                    self.polygon(material, pts, signs, transform)

    def prism(self, materials, bottom, top, transform=IDENTITY):
        """A solid between two horizontal quads (four points each, in the same order around),
        e.g. a cabin narrower at its roof. `materials` maps "top", "bottom" and "side0".."side3"
        (the side from point i to i+1) to materials; "side" is the default for the sides."""
        inside = centroid(list(bottom) + list(top))
        faces = [("bottom", list(bottom)), ("top", list(top))]
        for i in range(4):
            j = (i + 1) % 4
            faces.append((f"side{i}", [bottom[i], bottom[j], top[j], top[i]]))
        for key, pts in faces:
            material = materials.get(key) or materials.get("side")
            if material is None:
                continue
            self.polygon(material, pts, sub(centroid(pts), inside), transform)

    def lathe(self, materials, profile, segments, axis="y", transform=IDENTITY, phase=0.0):
        """Turns a profile of (along, radius) points about `axis`. The outside lies to the left
        of the profile's direction in the (along, radius) plane, so walk it from one end to the
        other with the solid on your right. `materials` has one material per profile step, or
        one for all."""
        if not isinstance(materials, list):
            materials = [materials] * (len(profile) - 1)
        angles = [phase + 2 * math.pi * k / segments for k in range(segments + 1)]

        def point(along, radius, angle):
            c, s = math.cos(angle) * radius, math.sin(angle) * radius
            return (along, c, s) if axis == "x" else (c, along, s)

        for step in range(len(profile) - 1):
            (x0, r0), (x1, r1) = profile[step], profile[step + 1]
            nx, nr = -(r1 - r0), x1 - x0
            for k in range(segments):
                mid = (angles[k] + angles[k + 1]) / 2
                pts = [point(x0, r0, angles[k]), point(x0, r0, angles[k + 1]),
                       point(x1, r1, angles[k + 1]), point(x1, r1, angles[k])]
                self.polygon(materials[step], pts, point(nx, nr, mid), transform)

    def cylinder(self, material, centre, radius, length, segments, axis="y", caps=(True, True),
                 phase=0.0):
        h = length / 2
        profile = [(-h, radius), (h, radius)]
        if caps[0]:
            profile.insert(0, (-h, 0))
        if caps[1]:
            profile.append((h, 0))
        self.lathe(material, profile, segments, axis, Transform(offset=centre), phase)
