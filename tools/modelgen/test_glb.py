"""The validator catches what a loader would trip on; each case breaks one thing in a valid
model."""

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
     "bounds do not match"),
    ("a node its own child", edit_json(lambda doc: doc["nodes"][0].update(children=[0])),
     "its own"),
    ("points, not triangles",
     edit_json(lambda doc: doc["meshes"][0]["primitives"][0].update(mode=0)), "not triangles"),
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
