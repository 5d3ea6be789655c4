"""The body models fit their templates: the wheel places the templates build the wheels at sit
in the models' arches, and every node a template names (the paint it adds components to) and
every lamp is in the model, with one material each."""

import json
import os
import re
import struct
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bodies  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TYRE_RADIUS, TYRE_HALF_WIDTH = 0.31, 0.11
LAMPS = ("HeadLamps", "TailLamps", "BrakeLamps", "IndicatorsLeft", "IndicatorsRight", "ReverseLamps")


def template(name):
    with open(os.path.join(ROOT, "content", "templates", "bodies", name + ".json")) as f:
        text = f.read()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def model_doc(name):
    writer, roots = dict(bodies.all_bodies())[name + "Body.glb"]
    data = writer.to_bytes(roots)
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


class BodiesTest(unittest.TestCase):
    def test_each_body_fits_its_template(self):
        for spec in (bodies.HATCH, bodies.SEDAN, bodies.PICKUP, bodies.COUPE):
            with self.subTest(spec.name):
                root = template(spec.name)["objects"][0]
                children = root["children"]
                places = {c["name"]: c["position"] for c in children
                          if c.get("name", "").startswith("Wheel")}
                self.assertEqual(len(places), 4)
                for place, (x, y, z) in places.items():
                    self.assertAlmostEqual(abs(x), spec.wheel_x, places=4, msg=place)
                    self.assertAlmostEqual(y, bodies.WHEEL_Y, places=4, msg=place)
                    # The tyre turns inside its arch with room to rise on its spring.
                    zw = min(spec.wheel_z, key=lambda w: abs(w - z))
                    self.assertAlmostEqual(zw, z, places=4, msg=place)
                    self.assertGreater(spec.arch, TYRE_RADIUS + 0.05, place)
                    self.assertLessEqual(abs(x) + TYRE_HALF_WIDTH, spec.half + 0.03, place)

                doc = model_doc(spec.name)
                roots = {doc["nodes"][n]["name"]: doc["nodes"][n]
                         for n in doc["scenes"][0]["nodes"]}
                model = next(c for c in children if c.get("name") == "Model")
                self.assertEqual(model["template"], f"models/{spec.name}Body.glb")
                for path in list(model["addComponents"]) + list(LAMPS) + ["Glass"]:
                    self.assertIn(path, roots)
                    mesh = doc["meshes"][roots[path]["mesh"]]
                    self.assertEqual(len(mesh["primitives"]), 1, path)
                for path in model["addComponents"]:
                    material = doc["materials"][
                        doc["meshes"][roots[path]["mesh"]]["primitives"][0]["material"]]
                    self.assertEqual(material["name"], bodies.PAINT.name, path)


if __name__ == "__main__":
    unittest.main()
