"""Binary glTF 2.0 files: a writer that gives the same bytes for the same scene, and a
validator that checks what a loader relies on and what the format's rules make errors: header
and chunks; views (inside their buffer, aligned, strides, targets); accessors (formats, bounds,
finite values, unit normals); indices (in range, no restart values); material factors in 0..1;
material, mesh and scene references; and the node tree (one parent each, no cycles, unit
rotations, no matrix beside translation, rotation or scale)."""

import json
import math
import struct

GLB_MAGIC = 0x46546C67  # "glTF"
CHUNK_JSON = 0x4E4F534A
CHUNK_BIN = 0x004E4942

FLOAT = 5126
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963

COMPONENT_SIZES = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
COMPONENT_FORMATS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
TYPE_COUNTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


def f32(value):
    """The value as a 32-bit float would hold it, so the JSON's bounds match the data."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def _pad(data, fill):
    return data + fill * (-len(data) % 4)


class Material:
    """A metallic-roughness material; `alpha` below 1 makes it blended (glass)."""

    def __init__(self, name, color, metallic=0.0, roughness=0.8, alpha=1.0, emissive=None):
        self.name = name
        self.color = (color[0], color[1], color[2], alpha)
        self.metallic = metallic
        self.roughness = roughness
        self.emissive = emissive

    def to_json(self):
        out = {
            "name": self.name,
            "pbrMetallicRoughness": {
                "baseColorFactor": [round(c, 4) for c in self.color],
                "metallicFactor": self.metallic,
                "roughnessFactor": self.roughness,
            },
        }
        if self.color[3] < 1.0:
            out["alphaMode"] = "BLEND"
        if self.emissive:
            out["emissiveFactor"] = [round(c, 4) for c in self.emissive]
        return out


class Writer:
    """Collects meshes and nodes into one glTF document with one binary buffer."""

    def __init__(self):
        self.bin = bytearray()
        self.views = []
        self.accessors = []
        self.meshes = []
        self.materials = []
        self.material_index = {}
        self.nodes = []

    def _view(self, data, target):
        self.bin += b"\0" * (-len(self.bin) % 4)
        self.views.append({"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data),
                           "target": target})
        self.bin += data
        return len(self.views) - 1

    def _accessor(self, values, type_name, component, target, bounds=False):
        fmt = "<" + COMPONENT_FORMATS[component] * len(values)
        view = self._view(struct.pack(fmt, *values), target)
        size = TYPE_COUNTS[type_name]
        acc = {"bufferView": view, "componentType": component, "count": len(values) // size,
               "type": type_name}
        if bounds:
            columns = [values[i::size] for i in range(size)]
            acc["min"] = [f32(min(c)) for c in columns]
            acc["max"] = [f32(max(c)) for c in columns]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def material(self, material):
        if material.name not in self.material_index:
            self.material_index[material.name] = len(self.materials)
            self.materials.append(material)
        return self.material_index[material.name]

    def mesh(self, name, mesh):
        """Adds a mesh (see `shapes.Mesh`): one primitive per material, in first-use order."""
        primitives = []
        for material, part in mesh.parts():
            positions = [c for p in part.positions for c in p]
            normals = [c for n in part.normals for c in n]
            uvs = [c for t in part.uvs for c in t]
            attributes = {
                "POSITION": self._accessor(positions, "VEC3", FLOAT, ARRAY_BUFFER, bounds=True),
                "NORMAL": self._accessor(normals, "VEC3", FLOAT, ARRAY_BUFFER),
                "TEXCOORD_0": self._accessor(uvs, "VEC2", FLOAT, ARRAY_BUFFER),
            }
            wide = len(part.positions) > 0xFFFF
            indices = self._accessor(part.indices, "SCALAR",
                                     UNSIGNED_INT if wide else UNSIGNED_SHORT,
                                     ELEMENT_ARRAY_BUFFER)
            primitives.append({"attributes": attributes, "indices": indices,
                               "material": self.material(material), "mode": 4})
        self.meshes.append({"name": name, "primitives": primitives})
        return len(self.meshes) - 1

    def node(self, name, mesh=None, translation=None, rotation=None, children=None):
        """Adds a node; `rotation` is a unit quaternion (x, y, z, w)."""
        node = {"name": name}
        if mesh is not None:
            node["mesh"] = mesh
        if translation and any(translation):
            node["translation"] = [f32(c) for c in translation]
        if rotation and tuple(rotation) != (0, 0, 0, 1):
            node["rotation"] = [f32(c) for c in rotation]
        if children:
            node["children"] = list(children)
        self.nodes.append(node)
        return len(self.nodes) - 1

    def to_bytes(self, root):
        """The file with `root` (a node, or a list of them) as the scene's roots."""
        doc = {
            "asset": {"version": "2.0", "generator": "tarnwick modelgen"},
            "scene": 0,
            "scenes": [{"nodes": list(root) if isinstance(root, list) else [root]}],
            "nodes": self.nodes,
            "meshes": self.meshes,
            "materials": [m.to_json() for m in self.materials],
            "accessors": self.accessors,
            "bufferViews": self.views,
            "buffers": [{"byteLength": len(self.bin)}],
        }
        text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode("utf-8")
        json_chunk = _pad(text, b" ")
        bin_chunk = _pad(bytes(self.bin), b"\0")
        length = 12 + 8 + len(json_chunk) + 8 + len(bin_chunk)
        return b"".join([
            struct.pack("<III", GLB_MAGIC, 2, length),
            struct.pack("<II", len(json_chunk), CHUNK_JSON), json_chunk,
            struct.pack("<II", len(bin_chunk), CHUNK_BIN), bin_chunk,
        ])


class GlbError(Exception):
    pass


def _index(doc, kind, value, where):
    items = doc.get(kind, [])
    if not isinstance(value, int) or isinstance(value, bool) or not 0 <= value < len(items):
        raise GlbError(f"{where}: {kind} index {value!r} out of range (0..{len(items) - 1})")
    return items[value]


def _accessor_values(doc, bin_chunk, index, where, target=None):
    """The elements of an accessor, after checking its format, its view (alignment, stride,
    target) and its bounds. `target` is the view's use: ARRAY_BUFFER for vertex attributes,
    ELEMENT_ARRAY_BUFFER for indices."""
    acc = _index(doc, "accessors", index, where)
    where = f"accessor {index}"
    component = acc.get("componentType")
    if component not in COMPONENT_SIZES:
        raise GlbError(f"{where}: component type {component!r} unknown")
    if acc.get("type") not in TYPE_COUNTS:
        raise GlbError(f"{where}: type {acc.get('type')!r} unknown")
    count = acc.get("count")
    if not isinstance(count, int) or count < 1:
        raise GlbError(f"{where}: count {count!r} is not a positive whole number")
    view = _index(doc, "bufferViews", acc.get("bufferView"), where)
    buffer = _index(doc, "buffers", view.get("buffer"), f"{where}'s view")
    offset, length = view.get("byteOffset", 0), view.get("byteLength", 0)
    if offset < 0 or length < 1 or offset + length > buffer.get("byteLength", 0):
        raise GlbError(f"{where}: its view ({offset}+{length}) runs past the buffer")
    if buffer.get("byteLength", 0) > len(bin_chunk):
        raise GlbError(f"{where}: the buffer is longer than the binary chunk")
    size = COMPONENT_SIZES[component]
    width = size * TYPE_COUNTS[acc["type"]]
    own = acc.get("byteOffset", 0)
    if own % size or (offset + own) % size:
        raise GlbError(f"{where}: its offset ({offset}+{own}) is not aligned to its "
                       f"{size}-byte components")
    if "byteStride" in view:
        stride = view["byteStride"]
        if target == ELEMENT_ARRAY_BUFFER:
            raise GlbError(f"{where}: the indices' view has a byteStride")
        if not isinstance(stride, int) or not 4 <= stride <= 252 or stride % 4:
            raise GlbError(f"{where}: its view's byteStride {stride!r} is not a multiple of 4 "
                           "in 4..252")
    else:
        stride = width
    if target == ARRAY_BUFFER and ((offset + own) % 4 or stride % 4):
        raise GlbError(f"{where}: a vertex attribute's offset and stride must be multiples of 4")
    if target is not None and view.get("target", target) != target:
        raise GlbError(f"{where}: its view's target {view['target']} does not match its use "
                       f"({target})")
    start = offset + own
    if stride < width or start + stride * (count - 1) + width > offset + length:
        raise GlbError(f"{where}: {count} elements of {width} bytes run past its view")
    fmt = "<" + COMPONENT_FORMATS[component] * TYPE_COUNTS[acc["type"]]
    values = [struct.unpack_from(fmt, bin_chunk, start + stride * i) for i in range(count)]
    if component == FLOAT and not all(math.isfinite(v) for e in values for v in e):
        raise GlbError(f"{where}: holds a value that is not finite")
    for key, pick in (("min", min), ("max", max)):
        if key in acc:
            bound = acc[key]
            columns = TYPE_COUNTS[acc["type"]]
            if not isinstance(bound, list) or len(bound) != columns:
                raise GlbError(f"{where}: {key} does not have {columns} components")
            if [pick(e[c] for e in values) for c in range(columns)] != bound:
                raise GlbError(f"{where}: {key} does not match its data")
    return acc, values


# The attributes the loader reads, with the format each must have.
ATTRIBUTE_FORMATS = {"POSITION": ("VEC3", FLOAT), "NORMAL": ("VEC3", FLOAT),
                     "TEXCOORD_0": ("VEC2", FLOAT)}
UNIT_TOLERANCE = 0.0005  # how far from 1 a normal's length may be


def _check_primitive(doc, bin_chunk, prim, where):
    if prim.get("mode", 4) != 4:
        raise GlbError(f"{where}: not triangles")
    if "material" in prim:
        _index(doc, "materials", prim["material"], where)
    attrs = prim.get("attributes", {})
    if "POSITION" not in attrs:
        raise GlbError(f"{where}: no POSITION")
    found = {}
    for name, index in attrs.items():
        acc, values = _accessor_values(doc, bin_chunk, index, where, ARRAY_BUFFER)
        if name in ATTRIBUTE_FORMATS and (acc["type"], acc["componentType"]) != \
                ATTRIBUTE_FORMATS[name]:
            wanted = ATTRIBUTE_FORMATS[name]
            raise GlbError(f"{where}: {name} must be {wanted[0]} of floats")
        found[name] = (acc, values)
    acc, positions = found["POSITION"]
    if "min" not in acc or "max" not in acc:
        raise GlbError(f"{where}: POSITION has no min and max")
    for name, (other, _) in found.items():
        if other["count"] != acc["count"]:
            raise GlbError(f"{where}: {name} has {other['count']} elements, "
                           f"POSITION {acc['count']}")
    if "NORMAL" in found:
        for i, n in enumerate(found["NORMAL"][1]):
            if abs(math.sqrt(sum(c * c for c in n)) - 1) > UNIT_TOLERANCE:
                raise GlbError(f"{where}: normal {i} is not unit length")
    if "indices" in prim:
        iacc, indices = _accessor_values(doc, bin_chunk, prim["indices"], where,
                                         ELEMENT_ARRAY_BUFFER)
        if iacc["type"] != "SCALAR" or iacc["componentType"] not in (5121, UNSIGNED_SHORT,
                                                                    UNSIGNED_INT):
            raise GlbError(f"{where}: indices must be unsigned whole numbers")
        if len(indices) % 3:
            raise GlbError(f"{where}: {len(indices)} indices do not make triangles")
        restart = (1 << (8 * COMPONENT_SIZES[iacc["componentType"]])) - 1
        if any(i[0] == restart for i in indices):
            raise GlbError(f"{where}: an index holds the primitive restart value {restart}")
        if max(i[0] for i in indices) >= acc["count"]:
            raise GlbError(f"{where}: an index reaches past its {acc['count']} vertices")


def _check_material(m, material):
    where = f"material {m}"
    pbr = material.get("pbrMetallicRoughness", {})
    factors = [("baseColorFactor", pbr.get("baseColorFactor", [1, 1, 1, 1]), 4),
               ("metallicFactor", [pbr.get("metallicFactor", 1)], 1),
               ("roughnessFactor", [pbr.get("roughnessFactor", 1)], 1),
               ("emissiveFactor", material.get("emissiveFactor", [0, 0, 0]), 3)]
    for name, values, size in factors:
        if not isinstance(values, list) or len(values) != size or \
                not all(isinstance(v, (int, float)) and 0 <= v <= 1 for v in values):
            raise GlbError(f"{where}: {name} must be {size} number(s) in 0..1")
    if material.get("alphaMode", "OPAQUE") not in ("OPAQUE", "MASK", "BLEND"):
        raise GlbError(f"{where}: alphaMode {material['alphaMode']!r} unknown")


def _check_node(doc, n, node):
    where = f"node {n}"
    if "mesh" in node:
        _index(doc, "meshes", node["mesh"], where)
    if "matrix" in node and any(k in node for k in ("translation", "rotation", "scale")):
        raise GlbError(f"{where}: has a matrix and translation, rotation or scale")
    if "rotation" in node:
        q = node["rotation"]
        if len(q) != 4 or abs(math.sqrt(sum(c * c for c in q)) - 1) > UNIT_TOLERANCE:
            raise GlbError(f"{where}: rotation is not a unit quaternion")
    children = node.get("children", [])
    if len(set(children)) != len(children):
        raise GlbError(f"{where}: names a child more than once")


def validate(data):
    """Checks one .glb file's bytes; raises GlbError naming what is wrong."""
    if len(data) < 20:
        raise GlbError("shorter than a header and a chunk")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != GLB_MAGIC or version != 2:
        raise GlbError("not a binary glTF 2.0 file")
    if length != len(data):
        raise GlbError(f"the header says {length} bytes, the file has {len(data)}")
    chunks, at = [], 12
    while at < len(data):
        if at + 8 > len(data):
            raise GlbError(f"a chunk header at byte {at} is cut off")
        size, kind = struct.unpack_from("<II", data, at)
        if size % 4 or at + 8 + size > len(data):
            raise GlbError(f"the chunk at byte {at} has a bad length {size}")
        chunks.append((kind, data[at + 8:at + 8 + size]))
        at += 8 + size
    if not chunks or chunks[0][0] != CHUNK_JSON:
        raise GlbError("the first chunk is not JSON")
    bin_chunk = chunks[1][1] if len(chunks) > 1 and chunks[1][0] == CHUNK_BIN else b""
    try:
        doc = json.loads(chunks[0][1])
    except ValueError as e:
        raise GlbError(f"the JSON chunk does not parse: {e}") from None
    if doc.get("asset", {}).get("version") != "2.0":
        raise GlbError("asset.version is not 2.0")

    for m, material in enumerate(doc.get("materials", [])):
        _check_material(m, material)
    for m, mesh in enumerate(doc.get("meshes", [])):
        if not mesh.get("primitives"):
            raise GlbError(f"mesh {m}: has no primitives")
        for p, prim in enumerate(mesh["primitives"]):
            _check_primitive(doc, bin_chunk, prim, f"mesh {m} primitive {p}")

    nodes = doc.get("nodes", [])
    parents = {}
    for n, node in enumerate(nodes):
        _check_node(doc, n, node)
        for child in node.get("children", []):
            _index(doc, "nodes", child, f"node {n}")
            if child in parents or child == n:
                raise GlbError(f"node {child} has more than one parent or is its own")
            parents[child] = n
    for n in range(len(nodes)):  # every chain of parents ends: no cycles
        seen, at = set(), n
        while at in parents:
            if at in seen:
                raise GlbError(f"node {n} lies on a cycle")
            seen.add(at)
            at = parents[at]
    if "scene" in doc:
        _index(doc, "scenes", doc["scene"], "the default scene")
    for s, scene in enumerate(doc.get("scenes", [])):
        roots = scene.get("nodes", [])
        if len(set(roots)) != len(roots):
            raise GlbError(f"scene {s}: names a node more than once")
        for root in roots:
            _index(doc, "nodes", root, f"scene {s}")
            if root in parents:
                raise GlbError(f"scene {s}: node {root} is a root and a child")
    return doc
