// Ray casts, sphere casts and overlaps against real colliders in the running world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Checks physics queries in two ways: against hand-placed colliders whose distances can be worked
// out on paper, and against Bullet's own casts and contact tests in a scene of pseudo-random
// shapes. Tests build colliders through the fixture's helpers, call the Physics functions, and
// reduce the results to collider pointers that compare directly with an expected list. Ray results
// are compared in distance order, overlap results in collider id order. The last test feeds in bad
// arguments and expects one logged error with no result left behind.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PhysicsQueriesTest : public WorldTest {
protected:
    // The clock is swapped before a test body runs, for a virtual one built from the fixed time
    // step, so that stepping the world does not hang on real time.
    PhysicsQueriesTest() {
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    }

    // The size is the full edge length, not the half extent: a box at z = 5 with depth 2 has its
    // faces at z = 4 and z = 6. The expected distances below rest on this.
    static BoxCollider& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    static SphereCollider& Ball(const char* name, Vector3 position, float radius) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        auto& ball = g.AddComponent<SphereCollider>();
        ball.SetRadius(radius);
        return ball;
    }
    // Keeps the order of the hits, so comparing the result checks the sorting as well as the set
    // of colliders.
    static std::vector<const Collider*> Of(const std::vector<RaycastHit>& hits) {
        std::vector<const Collider*> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider);
        return out;
    }
    static std::vector<const Collider*> Of(const std::vector<Collider*>& colliders) {
        return {colliders.begin(), colliders.end()};
    }
    // Puts an expected list into the order the overlap queries must report: by id index, then by
    // generation when two ids share an index. Taking the vector by value lets callers pass a
    // braced list and leaves their own copy unsorted.
    static std::vector<const Collider*> ById(std::vector<const Collider*> colliders) {
        std::sort(colliders.begin(), colliders.end(), [](const Collider* x, const Collider* y) {
            return x->Id().index != y->Id().index ? x->Id().index < y->Id().index
                                                  : x->Id().generation < y->Id().generation;
        });
        return colliders;
    }
};

TEST_F(PhysicsQueriesTest, RaycastAllGivesEveryColliderNearestFirst) {
    // Made far to near, so the order is the distance's and not the colliders'.
    BoxCollider& far = Box("Far", {0, 0, 15}, {4, 4, 2});
    BoxCollider& screen = Box("Screen", {0, 0, 12}, {4, 4, 0.2f});
    screen.gameObject().layer = 3;
    SphereCollider& gate = Ball("Gate", {0, 0, 7}, 1);
    // The trigger spans z = 6 to 8, between the near box and the screen, so it shows up in the
    // results only where a query asks for triggers.
    gate.SetIsTrigger(true);
    BoxCollider& near = Box("Near", {0, 0, 5}, {4, 4, 2});

    std::vector<RaycastHit> hits;
    // The direction has length 3, yet the distances come out in world units, so it counts as a
    // direction only. Front faces lie at 5 - 1 = 4, 12 - 0.1 = 11.9 and 15 - 1 = 14.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 3}, hits), 3);
    EXPECT_EQ(Of(hits), (std::vector<const Collider*>{&near, &screen, &far}));
    EXPECT_NEAR(hits[0].distance, 4, 1e-4f);
    ExpectNear(hits[0].point, {0, 0, 4});
    ExpectNear(hits[0].normal, {0, 0, -1});
    EXPECT_NEAR(hits[1].distance, 11.9f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 14, 1e-4f);

    // Each row changes the start, reach, layer mask or trigger flag. A reach of 11 stops short of
    // the screen's face at 11.9 and leaves only the near box; clearing bit 3 drops the screen; a
    // ray at y = 5 passes over boxes that end at y = 2.
    const struct {
        Vector3 origin;
        float distance;
        int mask;
        bool triggers;
        std::vector<const Collider*> expected;
    } cases[] = {
        {{0, 0, 0}, kInf, Physics::kAllLayers, true, {&near, &gate, &screen, &far}},
        {{0, 0, 0}, kInf, ~(1 << 3), false, {&near, &far}},
        {{0, 0, 0}, 11, Physics::kAllLayers, false, {&near}},
        {{0, 0, 0}, 0, Physics::kAllLayers, false, {}},
        // Starting inside a collider, the ray does not meet it.
        {{0, 0, 5}, kInf, Physics::kAllLayers, false, {&screen, &far}},
        {{0, 0, 5}, kInf, Physics::kAllLayers, true, {&gate, &screen, &far}},
        {{0, 5, 0}, kInf, Physics::kAllLayers, true, {}},
    };
    for (const auto& c : cases) {
        Physics::RaycastAll(c.origin, {0, 0, 1}, hits, c.distance, c.mask, c.triggers);
        EXPECT_EQ(Of(hits), c.expected) << c.origin.z << " " << c.distance << " " << c.mask;
    }

    // A caller that keeps its vector allocates nothing more.
    Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, kInf, Physics::kAllLayers, true);
    // The call above leaves four hits in the vector, so the repeats need no more room, and an
    // unchanged data pointer shows that the storage was reused.
    const RaycastHit* storage = hits.data();
    for (int i = 0; i < 3; ++i)
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, kInf, Physics::kAllLayers, true);
    EXPECT_EQ(hits.data(), storage);

    // A direction's length does not matter, however short.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1e-7f}, hits), 3);
    EXPECT_NEAR(hits[0].distance, 4, 1e-4f);
    RaycastHit tiny;
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1e-7f}, tiny));
    // The sphere's centre stops one radius before the face: 4 - 0.5 = 3.5.
    EXPECT_NEAR(tiny.distance, 3.5f, 1e-3f);

    // The single ray agrees with the nearest of them.
    RaycastHit hit;
    // The ray starts in the middle of the near box, which is therefore skipped, and the trigger's
    // surface at z = 6 comes next.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, kInf, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider, &gate);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PhysicsQueriesTest, ABodysChildrenAreReportedAsThemselves) {
    BoxCollider& hull = Box("Hull", {0, 0, 10}, {2, 1, 4});
    BoxCollider& roof = Box("Roof", {0, 0, 0}, {2, 1, 2});
    roof.transform().SetParent(&hull.transform(), false);
    // The local offset puts the roof at world (0, 1, 10), resting on the hull: the hull spans y =
    // -0.5 to 0.5 and the roof y = 0.5 to 1.5.
    roof.transform().SetLocalPosition({0, 1, 0});
    Rigidbody& body = hull.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);

    std::vector<RaycastHit> hits;
    // Both boxes belong to one body, but each gives its own hit. From y = 2 downwards the tops lie
    // 0.5 and 1.5 away.
    ASSERT_EQ(Physics::RaycastAll({0, 2, 10}, {0, -1, 0}, hits), 2);
    EXPECT_EQ(Of(hits), (std::vector<const Collider*>{&roof, &hull}));
    EXPECT_EQ(hits[0].rigidbody(), &body);
    EXPECT_EQ(hits[1].rigidbody(), &body);
    EXPECT_NEAR(hits[0].distance, 0.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);

    RaycastHit hit;
    // At y = 1 with radius 0.25 the sphere's underside is at 0.75, clear of the hull's top at 0.5,
    // although the hull's front at z = 8 comes first. It meets the roof's front at z = 9, after 9
    // - 0.25 = 8.75.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &roof);
    EXPECT_NEAR(hit.distance, 8.75f, 1e-3f);

    std::vector<Collider*> found;
    // The centre lies on the seam at y = 0.5, so the sphere reaches into both boxes. The small box
    // in the next query spans y = 1.1 to 1.3 and touches the roof alone.
    ASSERT_EQ(Physics::OverlapSphere({0, 0.5f, 10}, 0.2f, found), 2);
    EXPECT_EQ(Of(found), ById({&hull, &roof}));
    ASSERT_EQ(Physics::OverlapBox({0, 1.2f, 10}, {0.1f, 0.1f, 0.1f}, Quaternion{}, found), 1);
    EXPECT_EQ(found[0], &roof);
}

TEST_F(PhysicsQueriesTest, ASphereCastTravelsUntilItTouches) {
    BoxCollider& wall = Box("Wall", {0, 0, 10}, {4, 4, 2});  // faces z = 9, edges x, y = +-2
    SphereCollider& gate = Ball("Gate", {0, 0, 5}, 1);
    gate.SetIsTrigger(true);

    RaycastHit hit;
    // The trigger stands in the path but is passed over by default, so the sphere travels on to
    // the wall and stops at 9 - 0.5 = 8.5. The hit point is on the wall, not at the sphere's
    // centre.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    ExpectNear(hit.point, {0, 0, 9}, 1e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);

    // With triggers asked for, the ball's near side at z = 4 stops the sphere at 4 - 0.5 = 3.5.
    ASSERT_TRUE(
        Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, kInf, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider, &gate);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // Past the wall's edge at x = 2: a sphere whose side reaches past the edge grazes it, one
    // that stays clear passes.
    ASSERT_TRUE(Physics::SphereCast({2.45f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_NEAR(hit.point.x, 2, 1e-2f);
    EXPECT_GT(hit.distance, 8.5f);
    EXPECT_LT(hit.distance, 9);
    EXPECT_FALSE(Physics::SphereCast({2.55f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    // The previous call filled this hit, so a null collider shows that a miss resets the output
    // instead of leaving the old result.
    EXPECT_EQ(hit.collider, nullptr);

    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.4f)) << "too short";
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.6f));
    // The layer is changed after the collider was created and the world is not stepped, so the
    // query has to honour the object's current layer.
    wall.gameObject().layer = 5;
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, kInf, ~(1 << 5)));

    // Starting in the wall's face, the sphere hits it at once and is pushed back out.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 8.8f}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_EQ(hit.distance, 0);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9, 1e-3f);
    // Even when it moves away, or not at all.
    EXPECT_TRUE(Physics::SphereCast({0, 0, 8.8f}, 0.5f, {0, 0, -1}, hit, 0));
    EXPECT_EQ(hit.collider, &wall);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PhysicsQueriesTest, OverlapsFindStaticAndBodyCollidersOnceByIdAndFilter) {
    BoxCollider& kerb = Box("Kerb", {0, 0, 0}, {2, 1, 1});
    SphereCollider& ball = Ball("Ball", {2, 0, -1.5f}, 0.5f);
    Rigidbody& body = ball.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    BoxCollider& zone = Box("Zone", {-3, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    BoxCollider& post = Box("Post", {0, 0, 3}, {0.2f, 3, 0.2f});
    post.gameObject().layer = 7;

    std::vector<Collider*> found;
    // The queries capture the shared result vector by reference, so each row's call overwrites
    // what the loop then checks. This also shows that results of an earlier, larger query do not
    // linger.
    const struct {
        const char* what;
        std::function<int()> query;
        std::vector<const Collider*> expected;
    } cases[] = {
        {"sphere over kerb and ball",
         [&] {
             // The kerb's nearest corner in plan, (1, -0.5), is about 0.71 from the centre, within
             // 0.8. The ball's centre is equally far, within 0.8 + 0.5.
             return Physics::OverlapSphere({1.5f, 0, -1}, 0.8f, found);
         },
         {&kerb, &ball}},
        {"triggers unasked",
         [&] {
             // The sphere reaches x = -2.5 to -0.5, so it touches both the kerb, which ends at x =
             // -1, and the trigger, which begins at x = -2. Only the flag separates this row from
             // the next.
             return Physics::OverlapSphere({-1.5f, 0, 0}, 1, found);
         },
         {&kerb}},
        {"triggers asked",
         [&] {
             return Physics::OverlapSphere({-1.5f, 0, 0}, 1, found, Physics::kAllLayers, true);
         },
         {&kerb, &zone}},
        {"everything",
         [&] {
             return Physics::OverlapSphere({0, 0, 0}, 10, found, Physics::kAllLayers, true);
         },
         {&kerb, &ball, &zone, &post}},
        {"masked",
         [&] {
             return Physics::OverlapSphere({0, 0, 0}, 10, found, ~(1 << 7));
         },
         {&kerb, &ball}},
        {"only the layer",
         [&] {
             return Physics::OverlapSphere({0, 0, 0}, 10, found, 1 << 7);
         },
         {&post}},
        {"clear of all",
         [&] {
             return Physics::OverlapSphere({0, 5, 0}, 1, found);
         },
         {}},
        {"zero radius inside",
         [&] {
             // A radius of zero is valid input and asks which colliders contain the point.
             return Physics::OverlapSphere({0.5f, 0, 0}, 0, found);
         },
         {&kerb}},
        {"box between kerb and post",
         [&] {
             // The box is given by half extents, so it covers z = 1.55 to 1.95, between the kerb's
             // end at 0.5 and the post's start at 2.9. Turned in the next row, its long side
             // covers z = 0.25 to 3.25 and reaches both.
             return Physics::OverlapBox({0, 0, 1.75f}, {1.5f, 0.5f, 0.2f}, {}, found);
         },
         {}},
        {"the box turned to reach both",
         [&] {
             // A quarter turn about y lays its long side along z.
             return Physics::OverlapBox({0, 0, 1.75f}, {1.5f, 0.5f, 0.2f},
                                        {0, std::sqrt(0.5f), 0, std::sqrt(0.5f)}, found);
         },
         {&kerb, &post}},
        {"box into the ball",
         [&] {
             // The box's nearest edge, at x = 2 and z = -1.05, is 0.45 from the ball's centre,
             // just inside its radius of 0.5.
             return Physics::OverlapBox({2.5f, 0, -0.5f}, {0.5f, 1, 0.55f}, {}, found);
         },
         {&ball}},
    };
    for (const auto& c : cases) {
        // Run first, because the query fills the vector that the checks below read.
        int n = c.query();
        EXPECT_EQ(n, static_cast<int>(found.size())) << c.what;
        EXPECT_EQ(Of(found), ById(c.expected)) << c.what;
    }

    // Moved by the physics, the ball is found where it went.
    body.SetVelocity({0, 0, 10});
    // Ten steps at speed 10 must carry the ball from z = -1.5 to between 0.2 and 1.3. Below 0.2
    // the first sphere would still touch it, and above 1.3 the second would miss it. The one
    // collider left in the first query is the kerb.
    world.Run(10);
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, -1}, 0.8f, found), 1);
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 0.5f}, 0.3f, found), 1);
    EXPECT_EQ(Of(found), (std::vector<const Collider*>{&ball}));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PhysicsQueriesTest, RaysAndSweepsAgreeWithBulletsAndStopOnTheSurface) {
    // Turned boxes, spheres and capsules, static and on a body, and random rays among them.
    std::uint32_t seed = 7;
    // A linear congruential generator: unsigned arithmetic wraps modulo 2^32 by definition, so the
    // sequence is the same on each run. The upper 24 bits fit a float exactly, and dividing by
    // 2^24 gives a fraction from 0 to just under 1.
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
    };
    GameObject& car = GameObject::Create("Car");
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // The shape kind repeats every three and the parenting every four, so boxes, spheres and
    // capsules each occur both as static colliders and as parts of the car's body.
    for (int i = 0; i < 60; ++i) {
        GameObject& g = GameObject::Create("Shape");
        if (i % 4 == 0) g.transform().SetParent(&car.transform(), false);
        // One after the other: the order in which a call's arguments are worked out differs
        // between compilers, and so would the scene.
        const Quaternion turn = Quaternion::Euler({next(0, 360), next(0, 360), next(0, 360)});
        g.transform().SetPositionAndRotation({next(-10, 10), next(-10, 10), next(-10, 10)}, turn);
        if (i % 3 == 0) {
            g.AddComponent<BoxCollider>().SetSize({next(0.2f, 3), next(0.2f, 3), next(0.2f, 3)});
        } else if (i % 3 == 1) {
            g.AddComponent<SphereCollider>().SetRadius(next(0.2f, 2));
        } else {
            g.AddComponent<CapsuleCollider>().SetRadius(next(0.2f, 1));
        }
    }
    // Bullet's world is queried directly below, so the transforms just set have to be carried over
    // to it first.
    Physics::SyncTransforms();
    btDiscreteDynamicsWorld* bullet = PhysicsBullet::World();
    ASSERT_NE(bullet, nullptr);
    int hits = 0;
    int grazes = 0;
    for (int i = 0; i < 1000; ++i) {
        // Elements of a braced list are evaluated left to right, so each vector takes its three
        // numbers in the same order with any compiler.
        Vector3 from{next(-12, 12), next(-12, 12), next(-12, 12)};
        Vector3 to{next(-12, 12), next(-12, 12), next(-12, 12)};
        btCollisionWorld::ClosestRayResultCallback theirs(PhysicsBullet::ToBt(from),
                                                          PhysicsBullet::ToBt(to));
        bullet->rayTest(theirs.m_rayFromWorld, theirs.m_rayToWorld, theirs);
        RaycastHit hit;
        float length = (to - from).Magnitude();
        // The direction is passed unnormalised, with its length as the limit, so both casts cover
        // exactly the segment between the two points.
        bool ours = Physics::Raycast(from, to - from, hit, length);
        if (ours != theirs.hasHit()) {
            ++grazes;  // Bullet's cast counts a ray that passes within a few millimetres
            continue;
        }
        if (!ours) continue;
        ++hits;
        // The same collider (a body's child: the same body), as far on within Bullet's
        // tolerance.
        const btCollisionObject* object = theirs.m_collisionObject;
        // A compound shape holds the body's children, and Bullet's closest-ray callback does not
        // record which child was struck, so only the body can be compared.
        if (object->getCollisionShape()->isCompound()) {
            EXPECT_EQ(hit.rigidbody(), &body) << i;
        } else {
            EXPECT_EQ(hit.collider, PhysicsBullet::ColliderOf(object, -1)) << i;
        }
        EXPECT_NEAR(hit.distance, theirs.m_closestHitFraction * length, 0.03f) << i;
        // A dot product above 0.95 allows about 18 degrees between the two normals.
        EXPECT_GT(
            Vector3::Dot(hit.normal, PhysicsBullet::FromBt(theirs.m_hitNormalWorld.normalized())),
            0.95f)
            << i;
        // Boxes and spheres are met exactly: on the surface, with its normal.
        Vector3 center = hit.collider->transform().position();
        Quaternion turn = hit.collider->transform().rotation();
        if (auto* ball = dynamic_cast<SphereCollider*>(hit.collider)) {
            EXPECT_NEAR((hit.point - center).Magnitude(), ball->radius(), 1e-4f) << i;
            ExpectNear(hit.normal, (hit.point - center).Normalized());
        } else if (auto* box = dynamic_cast<BoxCollider*>(hit.collider)) {
            // Undoing the rotation brings point and normal into the box's own axes, where each
            // face is a plain limit on one coordinate.
            Vector3 local = Quaternion::Inverse(turn) * (hit.point - center);
            Vector3 normal = Quaternion::Inverse(turn) * hit.normal;
            float outside = -1;
            for (int k = 0; k < 3; ++k) {
                // The gap is 0 on the struck face and negative within the other axes. For half
                // size 1 and local point (0.3, 1, -0.5) the gaps are -0.7, 0 and -0.5, so the
                // normal must lie along y.
                float gap = std::fabs(local[k]) - box->size()[k] / 2;
                EXPECT_LT(gap, 1e-4f) << i;
                if (gap > outside) outside = gap;
                EXPECT_NEAR(std::fabs(normal[k]), std::fabs(gap) < 1e-4f ? 1 : 0, 1e-4f) << i;
            }
            // The largest gap being about 0 puts the point on a face; the check in the loop alone
            // would also accept a point deep inside.
            EXPECT_NEAR(outside, 0, 1e-4f) << i;
        }
    }
    // Guards the loop against passing without testing much: enough rays must hit, and few may be
    // set aside as disagreements.
    EXPECT_GT(hits, 200);
    EXPECT_LT(grazes, 10);

    // Spheres swept along them: the same against Bullet's sweep, and exactly one radius from a
    // box's or sphere's surface where they stop.
    constexpr float kRadius = 0.3f;
    // Counts sweeps that begin in an overlap. They are checked against an overlap query instead of
    // Bullet's sweep, and the limit after the loop keeps them a small share.
    int starts = 0;
    btSphereShape probe(kRadius);
    hits = 0;
    grazes = 0;
    for (int i = 0; i < 1000; ++i) {
        Vector3 from{next(-12, 12), next(-12, 12), next(-12, 12)};
        Vector3 to{next(-12, 12), next(-12, 12), next(-12, 12)};
        RaycastHit hit;
        float length = (to - from).Magnitude();
        bool ours = Physics::SphereCast(from, kRadius, to - from, hit, length);
        if (ours && hit.distance == 0) {
            // Overlapping where it starts: the same as an overlap there says.
            std::vector<Collider*> there;
            Physics::OverlapSphere(from, kRadius, there);
            EXPECT_NE(std::find(there.begin(), there.end(), hit.collider), there.end()) << i;
            ++starts;
            continue;
        }
        btTransform start(btQuaternion::getIdentity(), PhysicsBullet::ToBt(from));
        btTransform end(btQuaternion::getIdentity(), PhysicsBullet::ToBt(to));
        btCollisionWorld::ClosestConvexResultCallback theirs(start.getOrigin(), end.getOrigin());
        bullet->convexSweepTest(&probe, start, end, theirs);
        if (ours != theirs.hasHit()) {
            ++grazes;
            continue;
        }
        if (!ours) continue;
        ++hits;
        const btCollisionObject* object = theirs.m_hitCollisionObject;
        if (object->getCollisionShape()->isCompound()) {
            EXPECT_EQ(hit.rigidbody(), &body) << i;
        } else {
            EXPECT_EQ(hit.collider, PhysicsBullet::ColliderOf(object, -1)) << i;
        }
        // Bullet's sweep stops up to a few centimetres into a box.
        EXPECT_NEAR(hit.distance, theirs.m_closestHitFraction * length, 0.1f) << i;
        // Where the sphere's centre comes to rest, as opposed to the hit point on the collider's
        // surface.
        Vector3 stop = from + (to - from) * (hit.distance / length);
        Vector3 center = hit.collider->transform().position();
        Quaternion turn = hit.collider->transform().rotation();
        if (auto* ball = dynamic_cast<SphereCollider*>(hit.collider)) {
            EXPECT_NEAR((stop - center).Magnitude(), ball->radius() + kRadius, 1e-4f) << i;
            EXPECT_NEAR((hit.point - center).Magnitude(), ball->radius(), 1e-4f) << i;
        } else if (auto* box = dynamic_cast<BoxCollider*>(hit.collider)) {
            Vector3 local = Quaternion::Inverse(turn) * (stop - center);
            Vector3 outside;
            // Clamping at zero drops the axes on which the centre lies within the box, so the
            // length left is its distance to the box, whether a face, edge or corner was met. For
            // half size 1, a local centre (1.3, 0.2, 0) gives (0.3, 0, 0).
            for (int k = 0; k < 3; ++k)
                outside[k] = std::max(std::fabs(local[k]) - box->size()[k] / 2, 0.0f);
            EXPECT_NEAR(outside.Magnitude(), kRadius, 1e-4f) << i;
            EXPECT_NEAR((stop - hit.point).Magnitude(), kRadius, 1e-4f) << i;
            ExpectNear(hit.normal, (stop - hit.point).Normalized(), 1e-3f);
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_LT(grazes, 10);
    EXPECT_LT(starts, 100);

    // Overlaps of turned boxes and of spheres: what Bullet's contact test finds for a probe 3 cm
    // larger, and within it what it finds for one 3 cm smaller.
    struct Theirs final : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                                 int /*partA*/, int /*indexA*/, const btCollisionObjectWrapper* b,
                                 int /*partB*/, int /*indexB*/) override {
            if (point.getDistance() > 0) return 0;  // near, not touching
            for (const btCollisionObjectWrapper* w : {a, b}) {
                // Climbs from a compound's child towards its parent until a shape carries a user
                // pointer, which is read as a collider. The probe's own shape has none set, so it
                // adds nothing to the list.
                for (; w; w = w->m_parent) {
                    if (void* c = w->getCollisionShape()->getUserPointer()) {
                        found.push_back(static_cast<const Collider*>(c));
                        break;
                    }
                }
            }
            return 0;
        }
        std::vector<const Collider*> found;
    };
    // Runs Bullet's contact test for one probe and returns the colliders sorted and without
    // repeats. For a sphere, the x half extent serves as the radius and the rotation is ignored.
    auto theirs = [bullet](Vector3 center, Vector3 half, Quaternion turn, bool box) {
        btBoxShape boxShape(PhysicsBullet::ToBt(half));
        // Bullet keeps a box's margin inside its dimensions, so the margin may not exceed the
        // thinnest half extent.
        boxShape.setMargin(std::min({boxShape.getMargin(), half.x, half.y, half.z}));
        btSphereShape sphereShape(half.x);
        btCollisionObject query;
        query.setCollisionShape(box ? static_cast<btCollisionShape*>(&boxShape) : &sphereShape);
        query.setWorldTransform(btTransform(PhysicsBullet::ToBt(box ? turn : Quaternion{}),
                                            PhysicsBullet::ToBt(center)));
        Theirs result;
        bullet->contactTest(&query, result);
        std::vector<const Collider*> found = ById(result.found);
        // std::unique drops only neighbouring repeats, so the list has to be sorted before this.
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    };
    // The inequality makes the order strict, as std::includes requires: without it a collider
    // would count as coming before itself.
    auto byId = [](const Collider* x, const Collider* y) { return ById({x, y})[0] == x && x != y; };
    int found = 0;
    std::vector<Collider*> ours;
    for (int i = 0; i < 500; ++i) {
        Vector3 center{next(-11, 11), next(-11, 11), next(-11, 11)};
        Vector3 half{next(0.1f, 2), next(0.1f, 2), next(0.1f, 2)};
        Quaternion turn = Quaternion::Euler({next(0, 360), next(0, 360), next(0, 360)});
        bool box = i % 2 == 0;
        if (box) {
            Physics::OverlapBox(center, half, turn, ours);
        } else {
            Physics::OverlapSphere(center, half.x, ours);
        }
        std::vector<const Collider*> mine = Of(ours);
        // Bullet's answers for the larger and smaller probe bracket ours from both sides. Since
        // these lists hold no repeats, a collider reported twice by our query would fail the first
        // inclusion. The smallest half extent, 0.1, stays positive at 0.07 after shrinking.
        std::vector<const Collider*> wide =
            theirs(center, half + Vector3{0.03f, 0.03f, 0.03f}, turn, box);
        std::vector<const Collider*> narrow =
            theirs(center, half - Vector3{0.03f, 0.03f, 0.03f}, turn, box);
        EXPECT_TRUE(std::includes(wide.begin(), wide.end(), mine.begin(), mine.end(), byId)) << i;
        EXPECT_TRUE(std::includes(mine.begin(), mine.end(), narrow.begin(), narrow.end(), byId))
            << i;
        found += static_cast<int>(ours.size());
    }
    EXPECT_GT(found, 150);
}

TEST_F(PhysicsQueriesTest, BadInputIsOneErrorLineAndNoHit) {
    Box("Wall", {0, 0, 10}, {4, 4, 2});
    // The outputs start out filled, so a refused query that returned early without clearing them
    // would be noticed where a row also inspects its output.
    std::vector<RaycastHit> hits(2);
    std::vector<Collider*> found(2);
    RaycastHit hit;
    hit.distance = 5;
    const struct {
        const char* line;
        std::function<bool()> query;  // whether anything was found
    } cases[] = {
        {"Physics.RaycastAll: refused a non-finite origin",
         [&] {
             return Physics::RaycastAll({kNaN, 0, 0}, {0, 0, 1}, hits) > 0 || !hits.empty();
         }},
        {"Physics.RaycastAll: refused a zero or non-finite direction",
         [&] { return Physics::RaycastAll({}, {}, hits) > 0 || !hits.empty(); }},
        {"Physics.RaycastAll: refused a negative or NaN distance",
         [&] {
             return Physics::RaycastAll({}, {0, 0, 1}, hits, -1) > 0 || !hits.empty();
         }},
        {"Physics.SphereCast: refused a zero or non-finite direction",
         [&] {
             return Physics::SphereCast({}, 1, {0, kInf, 1}, hit) || hit.collider;
         }},
        {"Physics.SphereCast: refused a radius that is negative or not finite",
         [&] {
             return Physics::SphereCast({}, -1, {0, 0, 1}, hit) || hit.distance != 0;
         }},
        {"Physics.SphereCast: refused a negative or NaN distance",
         [&] {
             return Physics::SphereCast({}, 1, {0, 0, 1}, hit, kNaN);
         }},
        {"Physics.OverlapBox: refused a non-finite centre",
         [&] {
             return Physics::OverlapBox({0, kInf, 0}, {1, 1, 1}, {}, found) > 0;
         }},
        {"Physics.OverlapBox: refused half extents that are negative or not finite",
         [&] {
             // Centred inside the wall, so a query that went ahead despite the bad extents could
             // find something. The rotation rows use the same place.
             return Physics::OverlapBox({0, 0, 10}, {1, -1, 1}, {}, found) > 0;
         }},
        {"Physics.OverlapBox: refused a zero or non-finite rotation",
         [&] {
             return Physics::OverlapBox({0, 0, 10}, {1, 1, 1}, {0, 0, 0, 0}, found) > 0;
         }},
        {"Physics.OverlapBox: refused a zero or non-finite rotation",
         [&] {
             return Physics::OverlapBox({0, 0, 10}, {1, 1, 1}, {kNaN, 0, 0, 1}, found) > 0;
         }},
        {"Physics.OverlapSphere: refused a radius that is negative or not finite",
         [&] {
             return Physics::OverlapSphere({0, 0, 10}, kInf, found) > 0 || !found.empty();
         }},
    };
    for (const auto& c : cases) {
        // Clearing before each query makes the count of exactly one error belong to that query
        // alone.
        log.Clear();
        EXPECT_FALSE(c.query()) << c.line;
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.line;
        EXPECT_TRUE(log.Has(LogType::Error, c.line)) << c.line;
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
