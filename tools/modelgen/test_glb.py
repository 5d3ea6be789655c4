"""The validator catches what a loader would trip on and what the format's rules make errors;
each case breaks one thing in a valid model."""

import json
import math
import os
import struct
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import glb  # noqa: E402
import models  # noqa: E402


def split(data):
    json_len = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + json_len])
    return doc, bytearray(data[20 + json_len + 8:])


def join(doc, bin_chunk):
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    length = 12 + 8 + len(text) + 8 + len(bin_chunk)
    return (struct.pack("<III", glb.GLB_MAGIC, 2, length) + struct.pack("<II", len(text),
            glb.CHUNK_JSON) + text + struct.pack("<II", len(bin_chunk), glb.CHUNK_BIN) +
            bytes(bin_chunk))


def first_index_offset(doc):
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["indices"]]
    return doc["bufferViews"][acc["bufferView"]]["byteOffset"]


def first_position_offset(doc):
    acc = doc["accessors"][doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]
    return doc["bufferViews"][acc["bufferView"]]["byteOffset"]


def normal_index(doc):
    return doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"]


def indices_index(doc):
    return doc["meshes"][0]["primitives"][0]["indices"]


def view_of(doc, accessor):
    return doc["accessors"][accessor]["bufferView"]


def offset_of(doc, accessor):
    return doc["bufferViews"][view_of(doc, accessor)]["byteOffset"]


def edit_json(change):
    def mutate(data):
        doc, bin_chunk = split(data)
        change(doc)
        return join(doc, bin_chunk)
    return mutate


def edit_bin(change):
    def mutate(data):
        doc, bin_chunk = split(data)
        change(doc, bin_chunk)
        return join(doc, bin_chunk)
    return mutate


CASES = [
    ("cut short", lambda d: d[:-8], "the header says"),
    ("not glTF", lambda d: b"GLTF" + d[4:], "not a binary glTF 2.0"),
    ("chunk longer than the file",
     lambda d: d[:12] + struct.pack("<I", len(d)) + d[16:], "bad length"),
    ("broken JSON", lambda d: d[:20] + b"x" + d[21:], "does not parse"),
    ("no asset version", edit_json(lambda doc: doc.pop("asset")), "asset.version"),
    ("mesh index out of range", edit_json(lambda doc: doc["nodes"][0].update(mesh=7)),
     "meshes index 7 out of range"),
    ("material index out of range",
     edit_json(lambda doc: doc["meshes"][0]["primitives"][0].update(material=-1)),
     "materials index -1"),
    ("view index out of range", edit_json(lambda doc: doc["accessors"][0].update(bufferView=99)),
     "bufferViews index 99"),
    ("count past the view", edit_json(lambda doc: doc["accessors"][0].update(count=10 ** 6)),
     "run past its view"),
    ("view past the buffer",
     edit_json(lambda doc: doc["bufferViews"][0].update(byteLength=10 ** 7)),
     "runs past the buffer"),
    ("vertex index past the vertices",
     edit_bin(lambda doc, b: struct.pack_into("<H", b, first_index_offset(doc), 60000)),
     "an index reaches past"),
    ("not finite", edit_bin(lambda doc, b: struct.pack_into("<f", b, first_position_offset(doc),
                                                          math.nan)),
     "not finite"),
    ("bounds that do not hold",
     edit_json(lambda doc: doc["accessors"][0].update(max=[1000.0, 1000.0, 1000.0])),
     "accessor 0: max does not match its data"),
    ("a node its own child", edit_json(lambda doc: doc["nodes"][0].update(children=[0])),
     "its own"),
    ("points, not triangles",
     edit_json(lambda doc: doc["meshes"][0]["primitives"][0].update(mode=0)), "not triangles"),
    # Accessors: bounds, formats, unit normals.
    ("positions without bounds",
     edit_json(lambda doc: [doc["accessors"][0].pop(k) for k in ("min", "max")]),
     "POSITION has no min and max"),
    ("bounds of a normal that do not hold",
     edit_json(lambda doc: doc["accessors"][normal_index(doc)].update(min=[5.0, 5.0, 5.0])),
     "min does not match its data"),
    ("bounds of the wrong size", edit_json(lambda doc: doc["accessors"][0].update(min=[0.0])),
     "min does not have 3 components"),
    ("a normal that is not unit length",
     edit_bin(lambda doc, b: struct.pack_into("<3f", b, offset_of(doc, normal_index(doc)),
                                              0.0, 2.0, 0.0)),
     "normal 0 is not unit length"),
    ("normals of the wrong type",
     edit_json(lambda doc: doc["accessors"][normal_index(doc)].update(type="VEC2",
                                                                       count=1)),
     "NORMAL must be VEC3 of floats"),
    ("indices that are floats",
     edit_json(lambda doc: doc["accessors"][indices_index(doc)].update(componentType=glb.FLOAT,
                                                                       count=3)),
     "indices must be unsigned whole numbers"),
    ("an index at the restart value",
     edit_bin(lambda doc, b: struct.pack_into("<H", b, first_index_offset(doc), 0xFFFF)),
     "primitive restart value 65535"),
    # Views: alignment, strides, targets.
    ("an accessor offset off its components",
     edit_json(lambda doc: doc["accessors"][0].update(byteOffset=2)), "is not aligned"),
    ("a view offset off its components",
     edit_json(lambda doc: doc["bufferViews"][0].update(byteOffset=first_position_offset(doc)
                                                        + 2)),
     "is not aligned"),
    ("a stride out of range", edit_json(lambda doc: doc["bufferViews"][0].update(byteStride=2)),
     "byteStride 2 is not a multiple of 4"),
    ("a stride on the indices' view",
     edit_json(lambda doc: doc["bufferViews"][view_of(doc, indices_index(doc))].update(
         byteStride=4)),
     "the indices' view has a byteStride"),
    ("indices in a vertex view",
     edit_json(lambda doc: doc["bufferViews"][view_of(doc, indices_index(doc))].update(
         target=glb.ARRAY_BUFFER)),
     "does not match its use"),
    ("a colour above one", edit_json(lambda doc: doc["materials"][0]["pbrMetallicRoughness"]
                                     .update(baseColorFactor=[1.5, 0, 0, 1])),
     "baseColorFactor must be 4 number(s) in 0..1"),
    ("an unknown alpha mode", edit_json(lambda doc: doc["materials"][0].update(alphaMode="X")),
     "alphaMode 'X' unknown"),
    # References and the node tree.
    ("a mesh without primitives", edit_json(lambda doc: doc["meshes"][0].update(
        primitives=[])), "mesh 0: has no primitives"),
    ("default scene out of range", edit_json(lambda doc: doc.update(scene=5)),
     "scenes index 5 out of range"),
    ("a root named twice", edit_json(lambda doc: doc["scenes"][0].update(nodes=[0, 0])),
     "names a node more than once"),
    ("a matrix beside a translation",
     edit_json(lambda doc: doc["nodes"][0].update(matrix=[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                                          0, 0, 0, 1], translation=[1, 0, 0])),
     "has a matrix and translation"),
    ("a rotation that is not a unit quaternion",
     edit_json(lambda doc: doc["nodes"][0].update(rotation=[0, 0, 0, 2])),
     "rotation is not a unit quaternion"),
]


class ValidatorTest(unittest.TestCase):
    def setUp(self):
        writer, root = models.ground_tile()
        self.valid = writer.to_bytes(root)

    def test_generated_models_pass(self):
        for name, (writer, root) in models.all_models():
            with self.subTest(name):
                glb.validate(writer.to_bytes(root))

    def test_each_broken_file_names_its_fault(self):
        for label, mutate, message in CASES:
            with self.subTest(label):
                with self.assertRaises(glb.GlbError) as caught:
                    glb.validate(mutate(self.valid))
                self.assertIn(message, str(caught.exception))

    def test_a_cycle_of_nodes(self):
        writer = glb.Writer()
        a = writer.node("A")
        b = writer.node("B", children=[a])
        writer.nodes[a]["children"] = [b]
        with self.assertRaises(glb.GlbError) as caught:
            glb.validate(writer.to_bytes(a))
        self.assertIn("cycle", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
