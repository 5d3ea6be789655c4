// Triangle mesh colliders: roads and ramps that bodies roll on and rays hit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// About 5.77, the height of the ramp's far edge at z = 10. The surface height at any z on the ramp
// is z * kRise / 10.
const float kRise = 10 * std::tan(30 * Mathf::Deg2Rad);

// A ramp 10 wide that rises 30 degrees over 10 along z, as two triangles; the mesh a model
// would hand over.
std::shared_ptr<const TriangleMesh> Ramp() {
    // The triangles share the diagonal from corner 0 to corner 2, which is the line x = z - 5. A
    // ray down at x = 0, z = 5 meets exactly that seam, while one at x = 2, z = 5 lands inside a
    // triangle.
    return TriangleMesh::Create({{-5, 0, 0}, {-5, kRise, 10}, {5, kRise, 10}, {5, 0, 0}},
                                {0, 1, 2, 0, 2, 3});
}

class MeshColliderTest : public WorldTest {
protected:
    MeshColliderTest() {
        // The clock moves on by one fixed step a frame, so Run(25) means 25 physics steps however
        // fast the machine is.
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    }
    // The object gets no Rigidbody, so the collider is static until a test says otherwise. The
    // mesh is shared, not copied, by the collider that receives it.
    static MeshCollider& Mesh(const char* name, std::shared_ptr<const TriangleMesh> mesh) {
        auto& c = GameObject::Create(name).AddComponent<MeshCollider>();
        c.SetMesh(std::move(mesh));
        return c;
    }
};

TEST_F(MeshColliderTest, ABoxDroppedOnARampSlidesDownIt) {
    Mesh("Ramp", Ramp());
    GameObject& crate = GameObject::Create("Crate");
    // Square to the slope, beside the seam between the triangles.
    crate.transform().SetPositionAndRotation({2, 4, 5}, Quaternion::AngleAxis(-30, {1, 0, 0}));
    // A box slides when the friction of the contact is below tan 30, about 0.58, so the crate gets
    // a low value.
    crate.AddComponent<BoxCollider>().SetFriction(0.2f);
    crate.AddComponent<Rigidbody>();

    world.Run(25);  // landed
    Vector3 landed = crate.transform().position();
    EXPECT_LT(landed.y, 4.5f);
    world.Run(50);
    Vector3 later = crate.transform().position();
    EXPECT_LT(later.z, landed.z - 1) << "slid down the slope";
    EXPECT_NEAR(later.x, 2, 0.15f);
    // It rides on the surface: its centre half a box above the slope (sunk a little, as a box
    // sliding on triangles is), not through it.
    float surface = later.z * kRise / 10;
    // The height difference is measured straight down. Multiplying by cos 30 turns it into the
    // distance at right angles to the slope, which is half an edge for a unit box lying flat on
    // it.
    EXPECT_NEAR((later.y - surface) * std::cos(30 * Mathf::Deg2Rad), 0.5f, 0.1f);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(MeshColliderTest, RaysCastsAndOverlapsMeetTheTriangles) {
    MeshCollider& ramp = Mesh("Ramp", Ramp());
    // The slope runs along (0, sin 30, cos 30), and this is the unit vector at right angles to it
    // that points upwards.
    Vector3 up{0, std::cos(30 * Mathf::Deg2Rad), -std::sin(30 * Mathf::Deg2Rad)};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &ramp);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    ExpectNear(hit.point, {2, kRise / 2, 5});
    ExpectNear(hit.normal, up);
    // Either side is hit, the normal facing the ray.
    ASSERT_TRUE(Physics::Raycast({-2, -5, 2}, {0, 1, 0}, hit));
    ExpectNear(hit.point, {-2, kRise / 5, 2});
    ExpectNear(hit.normal, -up);
    EXPECT_FALSE(Physics::Raycast({6, 10, 5}, {0, -1, 0}, 100)) << "beside the mesh";

    std::vector<RaycastHit> hits;
    // The ray goes down on the seam, where both triangles can report it, yet RaycastAll must list
    // the collider a single time.
    EXPECT_EQ(Physics::RaycastAll({0, 10, 5}, {0, -1, 0}, hits), 1) << "the collider once";
    ASSERT_TRUE(Physics::SphereCast({0, 10, 5}, 1, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &ramp);
    ExpectNear(hit.normal, up, 1e-3f);
    // The sphere stops with its centre 1 from the plane, which is 1 / cos 30, about 1.15, measured
    // vertically. From 10 down to the surface at 2.89 that leaves about 5.96 of travel.
    EXPECT_NEAR(hit.distance, 10 - kRise / 2 - 1 / up.y, 1e-3f);
    std::vector<Collider*> found;
    // Half a unit above the surface is 0.43 from the plane, within the radius of 1. Two units
    // above is 1.73, out of reach.
    EXPECT_EQ(Physics::OverlapSphere({0, kRise / 2 + 0.5f, 5}, 1, found), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, kRise / 2 + 2, 5}, 1, found), 0);
    // The mesh is a surface with no filled inside. At z = 4 the slope is about 2.31 high, so the
    // box fits below it and touches nothing.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 5}, {1, 1, 1}, {}, found), 0) << "under the slope";

    // Scaled by its object, moved by its centre.
    ramp.transform().SetLocalScale({2, 1, 1});
    ramp.SetCenter({0, 1, 0});
    // No frame runs between the new scale and the ray, so the changed transform has to be handed
    // to physics here.
    Physics::SyncTransforms();
    // x = 8 lies beyond the unscaled edge at 5 but inside the doubled one at 10.
    ASSERT_TRUE(Physics::Raycast({8, 10, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, kRise / 2 + 1, 1e-4f);

    // A mesh taken away meets nothing.
    ramp.SetMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 100));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(MeshColliderTest, BadMeshDataIsRefusedNamingTheObject) {
    MeshCollider& road = Mesh("Road", Ramp());
    // Each case breaks one rule: no triangles, an incomplete triangle, an index past the last
    // vertex, a NaN coordinate. The message gives the position of the first bad entry, as in
    // "index 5 is 3" for the sixth index.
    const struct {
        std::vector<Vector3> vertices;
        std::vector<std::uint32_t> indices;
        const char* line;
    } cases[] = {
        {{}, {}, "MeshCollider.mesh on \"Road\": refused (the mesh has no triangles)"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
         {0, 1, 2, 0},
         "MeshCollider.mesh on \"Road\": refused (its 4 indices are not a multiple of 3)"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
         {0, 1, 2, 2, 1, 3},
         "MeshCollider.mesh on \"Road\": refused (index 5 is 3, past its 3 vertices)"},
        {{{0, 0, 0}, {1, kNaN, 0}, {0, 0, 1}},
         {0, 1, 2},
         "MeshCollider.mesh on \"Road\": refused (vertex 1 is not finite)"},
    };
    for (const auto& c : cases) {
        // Clearing the log for each case lets the count of 1 prove that this refusal wrote its own
        // single line.
        log.Clear();
        // Create is not told about the object, so a line that names "Road" can be written only
        // once the mesh reaches the collider.
        road.SetMesh(TriangleMesh::Create(c.vertices, c.indices));
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.line;
        EXPECT_TRUE(log.Has(LogType::Error, c.line)) << c.line;
    }
    // The ramp stands.
    EXPECT_EQ(road.mesh()->triangleCount(), 2u);
    EXPECT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 100));
}

TEST_F(MeshColliderTest, AMeshRidesAKinematicBodyButNotADynamicOne) {
    GameObject& lift = GameObject::Create("Lift");
    lift.transform().SetPosition({0, 0, 0});
    auto& deck = lift.AddComponent<BoxCollider>();
    deck.SetSize({1, 0.2f, 1});
    // The deck sits around x = 20, far from the ramp between -5 and 5, so a ray can test either
    // part of the body on its own.
    deck.SetCenter({20, 0, 0});
    GameObject& slope = GameObject::Create("Slope");
    slope.transform().SetParent(&lift.transform(), false);
    MeshCollider& ramp = slope.AddComponent<MeshCollider>();
    ramp.SetMesh(Ramp());
    Rigidbody& body = lift.AddComponent<Rigidbody>();
    // Until this call the body is dynamic, a kind the mesh cannot belong to. Made kinematic before
    // a query or a frame comes, it leaves no error in the log, which the zero count further down
    // relies on.
    body.SetIsKinematic(true);

    // On a kinematic body the mesh is part of it, and rays name it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &ramp);
    EXPECT_EQ(hit.rigidbody(), &body);
    ExpectNear(hit.point, {2, kRise / 2, 5});
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &deck);
    std::vector<Collider*> found;
    ASSERT_EQ(Physics::OverlapSphere({2, kRise / 2, 5}, 0.5f, found), 1);
    EXPECT_EQ(found[0], &ramp);
    ASSERT_TRUE(Physics::SphereCast({2, 10, 5}, 0.5f, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &ramp);

    GameObject& crate = GameObject::Create("Crate");
    // The crate starts near the top edge and lies level, not tilted to the slope. At z = 9.5 the
    // surface is about 5.48 high, so there is room to land and settle.
    crate.transform().SetPosition({0, kRise + 1, 9.5f});
    crate.AddComponent<BoxCollider>().SetFriction(0.2f);
    crate.AddComponent<Rigidbody>();
    world.Run(60);
    EXPECT_LT(crate.transform().position().z, 8.0f) << "slid down the lift's slope";
    EXPECT_GT(crate.transform().position().y, -0.5f);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // A dynamic body cannot carry it: left out, with one line; the rest of the body stays.
    body.SetIsKinematic(false);
    body.SetUseGravity(false);
    // The change of kind takes effect for the next query without a frame between. The deck, a box,
    // goes on being hit as part of the same body.
    EXPECT_FALSE(Physics::Raycast({2, 10, 5}, {0, -1, 0}, 100));
    EXPECT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 100));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "MeshCollider on \"Slope\": left out of the dynamic body on \"Lift\" (a "
                        "mesh can only be static or part of a kinematic body)"));
    // Without the body it is static again.
    DestroyImmediate(body);
    EXPECT_TRUE(Physics::Raycast({2, 10, 5}, {0, -1, 0}, 100));
}

TEST_F(MeshColliderTest, SceneDataSetsTheFieldsAndCodeGivesTheMesh) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Road", "components": [
        {"type": "MeshCollider", "friction": 0.9, "isTrigger": true}]}
    ]})");
    ASSERT_EQ(roots.size(), 1u);
    auto& road = *roots[0]->GetComponent<MeshCollider>();
    EXPECT_FLOAT_EQ(road.friction(), 0.9f);
    EXPECT_TRUE(road.isTrigger());
    EXPECT_EQ(road.mesh(), nullptr);
    // The last argument asks for triggers too, so the miss here is due to the absent mesh and not
    // to the trigger flag.
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 100, Physics::kAllLayers, true));
    road.SetMesh(Ramp());
    // Without that argument a ray passes through triggers, and the next line shows that the mesh
    // is really there.
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 100)) << "a trigger";
    EXPECT_TRUE(Physics::Raycast({0, 10, 5}, {0, -1, 0}, 100, Physics::kAllLayers, true));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
