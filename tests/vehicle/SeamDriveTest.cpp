// A car driven over the seams of a road, between the triangles of a mesh or between boxes laid
// end to end, rides as smoothly as on one flat box: its wheels' rays neither drop through a
// seam nor meet its edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CarFixture.h"
#include "engine/physics/MeshCollider.h"

namespace Quarn::Vehicle::Testing {
namespace {

class SeamDriveTest : public CarTest {
protected:
    // A road 12 wide along z from -20 to 400, its top at 0, of 1 m squares whose diagonals
    // turn each other way.
    static void MeshRoad() {
        std::vector<Vector3> vertices;
        std::vector<std::uint32_t> indices;
        const int across = 12, along = 420;
        for (int z = 0; z <= along; ++z)
            for (int x = 0; x <= across; ++x)
                vertices.push_back({static_cast<float>(x) - static_cast<float>(across) / 2, 0,
                                    static_cast<float>(z - 20)});
        auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (across + 1) + x); };
        for (int z = 0; z < along; ++z)
            for (int x = 0; x < across; ++x) {
                std::uint32_t a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1),
                              d = at(x, z + 1);
                if ((x + z) % 2 == 0)
                    indices.insert(indices.end(), {a, d, c, a, c, b});
                else
                    indices.insert(indices.end(), {a, d, b, b, d, c});
            }
        GameObject& g = GameObject::Create("Road");
        g.layer = kGroundLayer;
        g.AddComponent<MeshCollider>().SetMesh(
            TriangleMesh::Create(std::move(vertices), std::move(indices)));
    }

    // The same road as 5 m boxes end to end.
    static void BoxRoad() {
        for (int z = -20; z < 400; z += 5) {
            GameObject& g = GameObject::Create("Road Piece");
            g.layer = kGroundLayer;
            g.transform().SetPosition({0, -0.5f, static_cast<float>(z) + 2.5f});
            g.AddComponent<BoxCollider>().SetSize({12, 1, 5});
        }
    }

    struct Ride {
        float lowest = 1e9f, highest = -1e9f, turned = 0, strayed = 0;
    };

    // The car at 100 km/h along the road, `offset` across it and `heading` degrees off it,
    // coasting on 150 m of it.
    Ride Drive(float offset, float heading) {
        Vehicle& car = Car({offset, 0, 0}, heading);
        Transform& t = car.transform();
        world.Run(20);  // settled on its springs
        const Vector3 forward = t.forward();
        t.gameObject().GetComponent<Rigidbody>()->SetVelocity(forward * (100 / 3.6f));
        const Vector3 start = t.position();
        Ride ride;
        while (Vector3::Dot(t.position() - start, forward) < 150) {
            world.Run(1);
            ride.lowest = std::min(ride.lowest, t.position().y);
            ride.highest = std::max(ride.highest, t.position().y);
            ride.turned = std::max(ride.turned, Vector3::Angle(t.forward(), forward));
            const Vector3 off = t.position() - start;
            ride.strayed =
                std::max(ride.strayed, (off - forward * Vector3::Dot(off, forward)).Magnitude());
        }
        return ride;
    }
};

TEST_F(SeamDriveTest, ACarRidesOverTheSeamsOfAMeshOrOfBoxesAsOverOneBox) {
    const struct {
        const char* what;
        float offset;
        float heading;
    } cases[] = {
        {"straight, its wheels on seams", 0.24f, 0},
        {"straight, between seams", 0.5f, 0},
        {"slanting across the seams", -3, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ground();
        const Ride flat = Drive(c.offset, c.heading);
        world.Reset();
        for (int road = 0; road < 2; ++road) {
            SCOPED_TRACE(road == 0 ? "a mesh" : "boxes");
            road == 0 ? MeshRoad() : BoxRoad();
            const Ride ride = Drive(c.offset, c.heading);
            EXPECT_NEAR(ride.lowest, flat.lowest, 0.01f);
            EXPECT_NEAR(ride.highest, flat.highest, 0.01f);
            EXPECT_NEAR(ride.turned, flat.turned, 0.1f);
            EXPECT_NEAR(ride.strayed, flat.strayed, 0.05f);
            world.Reset();
        }
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
