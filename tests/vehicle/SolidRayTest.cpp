// The cars' ray: the engine's ray, past the caster's own body, through triggers, through layers
// its own does not meet and through a box it starts in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldFixture.h"
#include "vehicle/SolidRay.h"

namespace Quarn::Vehicle::Testing {
namespace {

using namespace Engine;
namespace Bt = Engine::PhysicsBullet;
// Casts rays into a Bullet world with both CastSolidRay and Physics::Raycast and expects the same
// answers. The first test fires seeded random rays at a mixed scene and compares distance, object
// and normal wherever both hit. The second uses hand-placed boxes whose top faces lie at known
// heights, so each ray's stopping height is known beforehand. In both, objects are built first and
// one world step is run before the Bullet world is queried.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
class SolidRayTest : public Engine::Testing::WorldTest {
protected:
    // Each frame of the virtual clock lasts one fixed time step, which ties the frames that
    // world.Run counts to physics steps rather than to real time.
    SolidRayTest() {
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    }
};

TEST_F(SolidRayTest, MeetsWhatTheEnginesRayMeets) {
    // A tilted static box, a body of two boxes and a ball, a lone ball, and a capsule.
    GameObject& slab = GameObject::Create("Slab");
    slab.transform().SetPositionAndRotation({0, -0.5f, 0}, Quaternion::Euler(10, 30, 5));
    slab.AddComponent<BoxCollider>().SetSize({8, 1, 6});
    GameObject& cart = GameObject::Create("Cart");
    cart.transform().SetPositionAndRotation({1, 2, 0}, Quaternion::Euler(0, 45, 20));
    // Without gravity the body stays where it was placed during the step that follows.
    cart.AddComponent<Rigidbody>().SetUseGravity(false);
    cart.AddComponent<BoxCollider>().SetSize({2, 0.5f, 3});
    GameObject& top = GameObject::Create("Top");
    // Top has no Rigidbody of its own, so its box and ball belong to Cart's body, and a hit on
    // either must report that body.
    top.transform().SetParent(&cart.transform(), false);
    top.transform().SetLocalPosition({0, 0.6f, 0.5f});
    top.AddComponent<BoxCollider>().SetSize({1, 0.7f, 1});
    top.AddComponent<SphereCollider>().SetRadius(0.3f);
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({-2, 1, 1});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    GameObject& pill = GameObject::Create("Pill");
    pill.transform().SetPosition({2, 1, -2});
    pill.AddComponent<CapsuleCollider>();
    world.Run(1);
    const btDiscreteDynamicsWorld& bullet = *Bt::World();

    // Both meet boxes and spheres exactly; only a ray that grazes an edge may tell them apart.
    Random::InitState(7);
    int hits = 0;
    int grazing = 0;
    for (int i = 0; i < 400; ++i) {
        // Starts lie at y 3 to 6 and ends at -2 to 1, so a ray drops at least 2 m and its length
        // is never zero.
        Vector3 from{Random::Range(-5.0f, 5.0f), Random::Range(3.0f, 6.0f),
                     Random::Range(-5.0f, 5.0f)};
        Vector3 to{Random::Range(-5.0f, 5.0f), Random::Range(-2.0f, 1.0f),
                   Random::Range(-5.0f, 5.0f)};
        Vector3 along = to - from;
        float length = along.Magnitude();
        RaycastHit expected;
        bool engine = Physics::Raycast(from, along, expected, length);
        SolidHit hit;
        bool ours = CastSolidRay(bullet, nullptr, Bt::ToBt(from), Bt::ToBt(to), hit);
        // A ray that only one side reports is counted here and then skipped, as there is no second
        // hit to compare it with.
        if (ours != engine) ++grazing;
        if (!ours || !engine) continue;
        ++hits;
        // The fraction runs from 0 at the start to 1 at the end of the ray, so it is scaled by the
        // length to compare with the engine's distance in metres.
        EXPECT_NEAR(hit.fraction * length, expected.distance, 1e-3f) << i;
        // Colliders on a body are identified by the body's collision object; a static one has no
        // body, so its collider is looked up from the object instead.
        if (Rigidbody* body = expected.rigidbody())
            EXPECT_EQ(hit.object, Bt::BodyOf(*body)) << i;
        else
            EXPECT_EQ(Bt::ColliderOf(hit.object, -1), expected.collider) << i;
        // The dot product of two unit normals above 0.999 means they differ by less than about 2.6
        // degrees.
        EXPECT_GT(Bt::FromBt(hit.normal).x * expected.normal.x +
                      Bt::FromBt(hit.normal).y * expected.normal.y +
                      Bt::FromBt(hit.normal).z * expected.normal.z,
                  0.999f)
            << i;
    }
    // Without this floor on the count, a scene that the rays mostly missed would pass with hardly
    // anything compared.
    EXPECT_GT(hits, 150);
    EXPECT_LE(grazing, 1);
}

TEST_F(SolidRayTest, PassesItsOwnBodyTriggersAndAWallItStartsInAsTheEnginesRayDoes) {
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    GameObject& cellar = GameObject::Create("Cellar");
    // The cellar's top is at -3 + 0.5 = -2.5, below the floor's underside at -1, so a ray that
    // passes the floor has something to stop it.
    cellar.transform().SetPosition({0, -3, 0});
    cellar.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 1, 0});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    car.AddComponent<BoxCollider>().SetSize({2, 1, 4});
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition({0, 0.3f, 0});
    gate.AddComponent<BoxCollider>().SetIsTrigger(true);
    world.Run(1);
    const btDiscreteDynamicsWorld& bullet = *Bt::World();

    // The car's ray and the engine's, asked to pass the same body, meet the same.
    const struct {
        const char* what;
        Vector3 from;
        Vector3 to;
        Rigidbody* self;
        float y;  // where it stops, or NaN for no hit
    } cases[] = {
        {"through its own body and the trigger to the floor", {0, 1, 0}, {0, -2, 0}, &body, 0},
        {"others meet the body", {0, 3, 0}, {0, -2, 0}, nullptr, 1.5f},
        // A ray that starts inside a box passes it and meets what lies beyond.
        {"starting inside the floor", {0, -0.2f, 0}, {0, -4, 0}, nullptr, -2.5f},
        {"starting inside the floor, nothing beyond", {0, -0.2f, 0}, {0, -2, 0}, nullptr, kNaN},
        {"starting inside its own body", {0, 1, 0}, {0, 4, 0}, &body, kNaN},
        {"past everything", {20, 3, 0}, {20, -2, 0}, nullptr, kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SolidHit hit;
        // A null self excludes nothing, which is why the second case stops on the car's top at 1 +
        // 0.5 = 1.5.
        const btCollisionObject* self = c.self ? Bt::BodyOf(*c.self) : nullptr;
        bool ours = CastSolidRay(bullet, self, Bt::ToBt(c.from), Bt::ToBt(c.to), hit);
        RaycastHit engine;
        Vector3 along = c.to - c.from;
        bool theirs = Physics::Raycast(c.from, along, engine, along.Magnitude(),
                                       Physics::kAllLayers, false, c.self);
        // NaN compares unequal even to itself, so a case without a hit is recognised by isnan and
        // never reaches the height checks.
        ASSERT_EQ(ours, !std::isnan(c.y));
        ASSERT_EQ(theirs, ours);
        if (!ours) continue;
        EXPECT_NEAR(hit.point.y(), c.y, 1e-5f);
        EXPECT_NEAR(engine.point.y, c.y, 1e-5f);
        // Every expected hit is on the top of an unrotated box, so the normal points straight up.
        EXPECT_NEAR(hit.normal.y(), 1, 1e-5f);
        EXPECT_NEAR(engine.normal.y, 1, 1e-5f);
        // In the first case the ray is 3 m long and stops after 1 m, so a fraction of 1/3 gives a
        // distance of 1.
        EXPECT_NEAR(hit.fraction * along.Magnitude(), engine.distance, 1e-5f);
    }

    // A layer that does not meet the floor's passes it.
    floor.layer = 8;
    // The step comes after the layer change so that the rays below are cast into a world that has
    // run with it.
    world.Run(1);
    Physics::IgnoreLayerCollision(9, 8);
    SolidHit hit;
    // At z -4 the ray is clear of the car, which ends at -2, but still over the floor and cellar,
    // which reach -5. Cast as layer 9 it passes the floor.
    ASSERT_TRUE(CastSolidRay(*Bt::World(), nullptr, {0, 3, -4}, {0, -4, -4}, hit, 9));
    EXPECT_NEAR(hit.point.y(), -2.5f, 1e-5f);
    // Layer 10 still meets layer 8, so the same ray now stops on the floor's top.
    ASSERT_TRUE(CastSolidRay(*Bt::World(), nullptr, {0, 3, -4}, {0, -4, -4}, hit, 10));
    EXPECT_NEAR(hit.point.y(), 0, 1e-5f);
    // The ignored pair is set through a static call and not on an object of this test, so it is
    // undone here.
    Physics::IgnoreLayerCollision(9, 8, false);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
