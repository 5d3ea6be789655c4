/*
 * Checks that a mesh takes its data whole or not at all, and that the generated box and cylinder
 * are closed shapes with their faces turned outward. Data goes in through SetData, which also
 * works out the bounds, and is read back through the mesh's arrays. A refused call has to log
 * exactly one line and leave the earlier data and bounds as they were. The generated shapes go
 * through a shared check of winding against normals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Mesh.h"
#include "support/LogCapture.h"

namespace Quarn::Engine {
namespace {

using Testing::LogCapture;

TEST(Mesh, SetDataKeepsTheArraysAndBoundsThem) {
    Mesh mesh;
    // The fourth vertex is in no triangle but still widens the bounds: x runs from -2 to 2, y from
    // 0 to 4 and z from 0 to 6, which gives the centre 0, 2, 3 and the size 4, 4, 6.
    ASSERT_TRUE(mesh.SetData({{0, 0, 0}, {0, 4, 0}, {2, 0, 0}, {-2, 0, 6}}, {}, {}, {0, 1, 2}));
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.bounds().center, (Vector3{0, 2, 3}));
    EXPECT_EQ(mesh.bounds().size(), (Vector3{4, 4, 6}));
    // A corner of the bounds counts as inside.
    EXPECT_TRUE(mesh.bounds().Contains({-2, 4, 6}));
    EXPECT_FALSE(mesh.bounds().Contains({0, 4.1f, 0}));
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    // Clockwise from -z: the face looks at -z.
    EXPECT_NEAR(mesh.normals()[0].z, -1, 1e-6f);
    // A vertex without faces has nothing to average and must stay zero, not become NaN from a
    // division by zero length.
    EXPECT_EQ(mesh.normals()[3], Vector3{});  // in no triangle
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.bounds(), Bounds{});
}

TEST(Mesh, BrokenDataIsRefusedWithOneLineAndTheMeshKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case has one fault, and why is the reason expected in brackets. Normals and texture
    // coordinates may be left out altogether, but if given must match the vertices in number. With
    // no vertices the allowed range of indices is empty, which the message writes as 0..-1.
    struct Case {
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<int> triangles;
        const char* why;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}}, {}, {0, 1, 2}, "1 normals for 3 vertices"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {},
         {{0, 0}, {1, 1}},
         {0, 1, 2},
         "2 texture coordinates for 3 vertices"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1}, "2 indices, not a multiple of 3"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 3}, "index 2 is 3, outside 0..2"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, -1, 2}, "index 1 is -1, outside 0..2"},
        {{{0, 0, 0}, {nan, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2}, "vertex 1 is not finite"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0, 0, 1}, {0, 0, 1}, {0, inf, 1}},
         {},
         {0, 1, 2},
         "normal 2 is not finite"},
        {{}, {}, {}, {0, 0, 0}, "index 0 is 0, outside 0..-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Mesh mesh;
        mesh.name = "Wheel";
        // One vertex and no triangles is valid data. It gives the mesh a count and a centre that
        // no case shares, so a partly applied call would show.
        ASSERT_TRUE(mesh.SetData({{5, 5, 5}}, {}, {}, {}));
        // Begun after the valid call, so that only the refused one is captured.
        LogCapture log;
        EXPECT_FALSE(mesh.SetData(c.vertices, c.normals, c.uv, c.triangles));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text,
                  std::string("Mesh.SetData on \"Wheel\": refused (") + c.why + ")");
        EXPECT_EQ(mesh.vertexCount(), 1);
        EXPECT_EQ(mesh.bounds().center, (Vector3{5, 5, 5}));
    }
}

// Every triangle of a closed shape, seen from outside, winds clockwise: its face normal points
// away from the centre and agrees with its vertices' normals.
void ExpectOutwardFaces(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        // Taken from the origin, so this check holds only for shapes centred there whose faces all
        // look away from it, as the box and the cylinder do.
        Vector3 middle = (a + b + c) / 3;
        EXPECT_GT(Vector3::Dot(face, middle), 0) << "triangle " << i / 3;
        EXPECT_GT(Vector3::Dot(face, mesh.normals()[t[i]]), 0) << "triangle " << i / 3;
    }
}

TEST(Mesh, BoxAndCylinderAreClosedOutwardShapesOfTheirSize) {
    auto box = Mesh::Box({2, 1, 4});
    // Six faces with four corners each. The corners are not shared between faces, so each face can
    // keep its own flat normal. Two triangles a face make the 36 indices.
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_EQ(box->triangles().size(), 36u);
    EXPECT_EQ(box->bounds().size(), (Vector3{2, 1, 4}));
    EXPECT_EQ(box->bounds().center, Vector3{});
    EXPECT_EQ(box->uv().size(), 24u);
    ExpectOutwardFaces(*box);

    auto wheel = Mesh::Cylinder(0.5f, 0.25f, 16);
    // Four triangles for each of the 16 segments. The radius of 0.5 gives a width of 1 in x and z,
    // and the second argument is the height.
    EXPECT_EQ(wheel->triangles().size(), 16u * 4 * 3);
    EXPECT_NEAR(wheel->bounds().size().x, 1, 1e-5f);
    EXPECT_NEAR(wheel->bounds().size().y, 0.25f, 1e-6f);
    EXPECT_NEAR(wheel->bounds().size().z, 1, 1e-2f);
    ExpectOutwardFaces(*wheel);
    // One segment cannot enclose anything, so the count is raised to 3.
    EXPECT_EQ(Mesh::Cylinder(1, 1, 1)->triangles().size(), 3u * 4 * 3);
}

}  // namespace
}  // namespace Quarn::Engine
