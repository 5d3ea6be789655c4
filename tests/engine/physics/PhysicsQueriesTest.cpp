// Ray casts, sphere casts and overlaps against real colliders in the running world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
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
    static std::vector<const Collider*> Of(const std::vector<RaycastHit>& hits) {
        std::vector<const Collider*> out;
        out.reserve(hits.size());
        for (const RaycastHit& h : hits) out.push_back(h.collider);
        return out;
    }
    static std::vector<const Collider*> Of(const std::vector<Collider*>& colliders) {
        return {colliders.begin(), colliders.end()};
    }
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

// Numbers drawn one per call, in the order the scene asks for them.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : state_(seed * 2654435761u + 7) {}
    float operator()(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1 << 24);
    }
    Vector3 Point(float lo, float hi) {
        const float x = (*this)(lo, hi);
        const float y = (*this)(lo, hi);
        const float z = (*this)(lo, hi);
        return {x, y, z};
    }

private:
    std::uint32_t state_;
};

// How far a point lies outside a box, sphere or capsule collider (negative inside): the scene's
// shapes stand at scale one, and a capsule along its object's y axis.
float Gap(const Collider& c, Vector3 point) {
    Vector3 local =
        Quaternion::Inverse(c.transform().rotation()) * (point - c.transform().position());
    if (const auto* ball = dynamic_cast<const SphereCollider*>(&c))
        return local.Magnitude() - ball->radius();
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        float reach = std::max(capsule->height() - 2 * capsule->radius(), 0.0f) / 2;
        local.y -= std::clamp(local.y, -reach, reach);
        return local.Magnitude() - capsule->radius();
    }
    const auto& box = static_cast<const BoxCollider&>(c);
    Vector3 outside;
    float inside = -kInf;
    for (int k = 0; k < 3; ++k) {
        float d = std::fabs(local[k]) - box.size()[k] / 2;
        outside[k] = std::max(d, 0.0f);
        inside = std::max(inside, d);
    }
    return inside > 0 ? outside.Magnitude() : inside;
}

// The radius of a sphere about the collider's centre that holds it.
float Bound(const Collider& c) {
    if (const auto* ball = dynamic_cast<const SphereCollider*>(&c)) return ball->radius();
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c))
        return std::max(capsule->height() / 2, capsule->radius());
    return static_cast<const BoxCollider&>(c).size().Magnitude() / 2;
}

// Where a sphere of the radius (none for a ray) moving from `from` along the unit direction first
// touches a collider within the length, by the gap alone: along a line the gap to a convex shape
// is convex, so its least value is found by narrowing in on it, and the first touch by halving
// the way there. `least` is how near it came.
struct Touch {
    float distance = kInf;
    float least = kInf;
};
Touch FirstTouch(const Collider& c, Vector3 from, Vector3 direction, float length, float radius) {
    auto gap = [&](float t) { return Gap(c, from + direction * t) - radius; };
    float lo = 0;
    float hi = length;
    for (int i = 0; i < 100; ++i) {
        float a = lo + (hi - lo) / 3;
        float b = hi - (hi - lo) / 3;
        if (gap(a) < gap(b)) {
            hi = b;
        } else {
            lo = a;
        }
    }
    Touch touch;
    float deepest = (lo + hi) / 2;
    touch.least = std::min(gap(deepest), gap(0));
    if (touch.least > 0) return touch;
    lo = 0;
    hi = deepest;
    for (int i = 0; i < 60; ++i) {
        float mid = (lo + hi) / 2;
        (gap(mid) > 0 ? lo : hi) = mid;
    }
    touch.distance = hi;
    return touch;
}

// What a ray or a sweep must meet, worked out from the shapes alone: the nearest collider it
// clearly enters, and the nearest it comes within a hair of, either of which it may name. The
// colliders it starts in or overlaps are left out.
struct Expected {
    float clear = kInf;    // the nearest distance at which it clearly enters one
    float nearest = kInf;  // the nearest at which it touches one, grazes included
};
Expected ExpectedTouch(const std::vector<Collider*>& colliders, Vector3 from, Vector3 to,
                       float radius) {
    constexpr float kHair = 1e-3f;
    float length = (to - from).Magnitude();
    Vector3 direction = (to - from) / length;
    Expected expected;
    for (const Collider* c : colliders) {
        // Those whose bounding sphere it passes wide of are not looked at further.
        Vector3 center = c->transform().position();
        float along = std::clamp(Vector3::Dot(center - from, direction), 0.0f, length);
        if ((from + direction * along - center).Magnitude() - Bound(*c) > radius + kHair) continue;
        float start = Gap(*c, from) - radius;
        if (start <= kHair) {
            // Starting within a hair of its surface, it may meet it at once or never.
            if (start > -kHair) expected.nearest = 0;
            continue;
        }
        Touch touch = FirstTouch(*c, from, direction, length, radius);
        if (touch.least > kHair) continue;
        expected.nearest = std::min(expected.nearest, touch.distance);
        if (touch.least < -kHair) expected.clear = std::min(expected.clear, touch.distance);
    }
    return expected;
}

// The collider behind a Bullet hit, a body's child included.
struct TheirRay final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool world) override {
        collider = PhysicsBullet::ColliderOf(
            result.m_collisionObject,
            result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        return ClosestRayResultCallback::addSingleResult(result, world);
    }
    Collider* collider = nullptr;
};
struct TheirSweep final : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool world) override {
        collider = PhysicsBullet::ColliderOf(
            result.m_hitCollisionObject,
            result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        return ClosestConvexResultCallback::addSingleResult(result, world);
    }
    Collider* collider = nullptr;
};

TEST_F(PhysicsQueriesTest, RaysAndSweepsAgreeWithBulletsAndStopOnTheSurface) {
    // Turned boxes, spheres and capsules, static and on a body, and random rays and sweeps
    // among them, in scenes of many seeds. Each must meet what the shapes' own geometry says it
    // meets first. Bullet's rays and sweeps agree on whether they meet anything, bar a few
    // grazes, and on spheres within a decimetre. Elsewhere its casts' iterations stray: a box's
    // edges are rounded by its margin, a ray stops up to a few decimetres short of a thin box or
    // of a capsule (0.7 m seen), a sweep now and then passes a body's box. There the geometry
    // alone holds.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        world.Reset();
        Draw next(seed);
        GameObject& car = GameObject::Create("Car");
        Rigidbody& body = car.AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        std::vector<Collider*> shapes;
        for (int i = 0; i < 60; ++i) {
            GameObject& g = GameObject::Create("Shape");
            if (i % 4 == 0) g.transform().SetParent(&car.transform(), false);
            const Vector3 position = next.Point(-10, 10);
            const Quaternion turn = Quaternion::Euler(next.Point(0, 360));
            g.transform().SetPositionAndRotation(position, turn);
            if (i % 3 == 0) {
                auto& box = g.AddComponent<BoxCollider>();
                box.SetSize(next.Point(0.2f, 3));
                shapes.push_back(&box);
            } else if (i % 3 == 1) {
                auto& ball = g.AddComponent<SphereCollider>();
                ball.SetRadius(next(0.2f, 2));
                shapes.push_back(&ball);
            } else {
                auto& capsule = g.AddComponent<CapsuleCollider>();
                capsule.SetRadius(next(0.2f, 1));
                shapes.push_back(&capsule);
            }
        }
        Physics::SyncTransforms();
        btDiscreteDynamicsWorld* bullet = PhysicsBullet::World();
        ASSERT_NE(bullet, nullptr);
        auto tight = [](const Collider* c) { return dynamic_cast<const SphereCollider*>(c); };

        int hits = 0;
        int grazes = 0;
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE("ray " + std::to_string(i));
            const Vector3 from = next.Point(-12, 12);
            const Vector3 to = next.Point(-12, 12);
            RaycastHit hit;
            float length = (to - from).Magnitude();
            bool ours = Physics::Raycast(from, to - from, hit, length);
            Expected expected = ExpectedTouch(shapes, from, to, 0);
            EXPECT_TRUE(ours || expected.clear == kInf);
            TheirRay theirs(PhysicsBullet::ToBt(from), PhysicsBullet::ToBt(to));
            bullet->rayTest(theirs.m_rayFromWorld, theirs.m_rayToWorld, theirs);
            if (ours != theirs.hasHit()) ++grazes;
            if (!ours) continue;
            ++hits;
            constexpr float tolerance = 2e-4f;  // what is met exactly
            EXPECT_LT(hit.distance, expected.clear + 1e-3f + tolerance);
            EXPECT_GT(hit.distance, expected.nearest - 1e-3f - tolerance);
            EXPECT_NEAR(Gap(*hit.collider, hit.point), 0, tolerance);
            float distance = theirs.m_closestHitFraction * length;
            if (theirs.hasHit() && theirs.collider == hit.collider && tight(hit.collider)) {
                EXPECT_NEAR(hit.distance, distance, 0.1f);
                Vector3 normal = PhysicsBullet::FromBt(theirs.m_hitNormalWorld.normalized());
                EXPECT_GT(Vector3::Dot(hit.normal, normal), 0.95f);
            }
            // Boxes and spheres are met exactly: on the surface, with its normal.
            Vector3 center = hit.collider->transform().position();
            Quaternion turn = hit.collider->transform().rotation();
            if (dynamic_cast<SphereCollider*>(hit.collider)) {
                ExpectNear(hit.normal, (hit.point - center).Normalized());
            } else if (auto* box = dynamic_cast<BoxCollider*>(hit.collider)) {
                Vector3 local = Quaternion::Inverse(turn) * (hit.point - center);
                Vector3 axes = Quaternion::Inverse(turn) * hit.normal;
                for (int k = 0; k < 3; ++k) {
                    float gap = std::fabs(local[k]) - box->size()[k] / 2;
                    EXPECT_NEAR(std::fabs(axes[k]), std::fabs(gap) < 1e-4f ? 1 : 0, 1e-4f);
                }
            }
        }
        EXPECT_GT(hits, 40);
        EXPECT_LE(grazes, 10);  // Bullet's cast counts a ray that passes within a few millimetres

        // Spheres swept along them stop exactly one radius from the first surface they meet,
        // clear of it just before.
        constexpr float kRadius = 0.3f;
        int starts = 0;
        btSphereShape probe(kRadius);
        hits = 0;
        grazes = 0;
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE("sweep " + std::to_string(i));
            const Vector3 from = next.Point(-12, 12);
            const Vector3 to = next.Point(-12, 12);
            RaycastHit hit;
            float length = (to - from).Magnitude();
            Vector3 direction = (to - from) / length;
            bool ours = Physics::SphereCast(from, kRadius, to - from, hit, length);
            if (ours && hit.distance == 0) {
                // Overlapping where it starts: the same as an overlap there says.
                std::vector<Collider*> there;
                Physics::OverlapSphere(from, kRadius, there);
                EXPECT_NE(std::find(there.begin(), there.end(), hit.collider), there.end());
                ++starts;
                continue;
            }
            Expected expected = ExpectedTouch(shapes, from, to, kRadius);
            EXPECT_TRUE(ours || expected.clear == kInf);
            btTransform start(btQuaternion::getIdentity(), PhysicsBullet::ToBt(from));
            btTransform end(btQuaternion::getIdentity(), PhysicsBullet::ToBt(to));
            TheirSweep theirs(start.getOrigin(), end.getOrigin());
            bullet->convexSweepTest(&probe, start, end, theirs);
            if (ours != theirs.hasHit()) ++grazes;
            if (!ours) continue;
            ++hits;
            constexpr float tolerance = 2e-4f;  // what is met exactly
            EXPECT_LT(hit.distance, expected.clear + 1e-3f + tolerance);
            EXPECT_GT(hit.distance, expected.nearest - 1e-3f - tolerance);
            if (theirs.hasHit() && theirs.collider == hit.collider && tight(hit.collider)) {
                EXPECT_NEAR(hit.distance, theirs.m_closestHitFraction * length, 0.1f);
            }
            Vector3 stop = from + direction * hit.distance;
            EXPECT_NEAR(Gap(*hit.collider, stop), kRadius, tolerance);
            EXPECT_GT(Gap(*hit.collider, stop - direction * 0.01f), kRadius);
            EXPECT_NEAR((stop - hit.point).Magnitude(), kRadius, tolerance);
            EXPECT_NEAR(Gap(*hit.collider, hit.point), 0, tolerance);
            if (!dynamic_cast<CapsuleCollider*>(hit.collider))
                ExpectNear(hit.normal, (stop - hit.point).Normalized(), 1e-3f);
        }
        EXPECT_GT(hits, 40);
        EXPECT_LE(grazes, 10);  // Bullet's sweep now and then passes a body's box it should meet
        EXPECT_LT(starts, 60);

        // Overlaps of turned boxes and of spheres: what Bullet's contact test finds for a probe
        // 3 cm larger, and within it what it finds for one 3 cm smaller.
        struct Theirs final : btCollisionWorld::ContactResultCallback {
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a,
                                     int /*partA*/, int /*indexA*/,
                                     const btCollisionObjectWrapper* b, int /*partB*/,
                                     int /*indexB*/) override {
                if (point.getDistance() > 0) return 0;  // near, not touching
                for (const btCollisionObjectWrapper* w : {a, b}) {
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
        auto theirs = [bullet](Vector3 center, Vector3 half, Quaternion turn, bool box) {
            btBoxShape boxShape(PhysicsBullet::ToBt(half));
            boxShape.setMargin(std::min({boxShape.getMargin(), half.x, half.y, half.z}));
            btSphereShape sphereShape(half.x);
            btCollisionObject query;
            query.setCollisionShape(box ? static_cast<btCollisionShape*>(&boxShape) : &sphereShape);
            query.setWorldTransform(btTransform(PhysicsBullet::ToBt(box ? turn : Quaternion{}),
                                                PhysicsBullet::ToBt(center)));
            Theirs result;
            bullet->contactTest(&query, result);
            std::vector<const Collider*> found = ById(result.found);
            found.erase(std::unique(found.begin(), found.end()), found.end());
            return found;
        };
        auto byId = [](const Collider* x, const Collider* y) {
            return ById({x, y})[0] == x && x != y;
        };
        int found = 0;
        std::vector<Collider*> ours;
        for (int i = 0; i < 200; ++i) {
            SCOPED_TRACE("overlap " + std::to_string(i));
            const Vector3 center = next.Point(-11, 11);
            const Vector3 half = next.Point(0.1f, 2);
            const Quaternion turn = Quaternion::Euler(next.Point(0, 360));
            bool box = i % 2 == 0;
            if (box) {
                Physics::OverlapBox(center, half, turn, ours);
            } else {
                Physics::OverlapSphere(center, half.x, ours);
            }
            std::vector<const Collider*> mine = Of(ours);
            std::vector<const Collider*> wide =
                theirs(center, half + Vector3{0.03f, 0.03f, 0.03f}, turn, box);
            std::vector<const Collider*> narrow =
                theirs(center, half - Vector3{0.03f, 0.03f, 0.03f}, turn, box);
            EXPECT_TRUE(std::includes(wide.begin(), wide.end(), mine.begin(), mine.end(), byId));
            EXPECT_TRUE(
                std::includes(mine.begin(), mine.end(), narrow.begin(), narrow.end(), byId));
            found += static_cast<int>(ours.size());
        }
        EXPECT_GT(found, 20);
    }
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
