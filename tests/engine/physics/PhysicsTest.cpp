// Real Bullet bodies in the running world, stepped by the frame's fixed steps: one physics
// step per frame on a virtual clock of the step's length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// NaN compares false with every number, so a range check written as "value <= 0" lets it pass; the
// refusal tests feed it in to prove that finiteness is checked as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The helpers build objects in the running world that the base fixture supplies. An object made by
// Box alone is static; adding Body makes it dynamic. Tests that need a different frame length
// replace the clock again in their own body.
class PhysicsTest : public WorldTest {
protected:
    PhysicsTest() {
        // The length comes from Time, so a frame and a step cannot drift apart. The expected
        // numbers below assume 0.02 s: 50 frames are 1 s, and one step of gravity adds 9.81 * 0.02
        // = 0.196 m/s.
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    }

    // Size holds full edge lengths about the centre, so a 1 m cube resting on y = 0 has its
    // position at y = 0.5. The place is set before the collider is added, so the collider starts
    // out where the test wants it.
    static GameObject& Box(const char* name, Vector3 position, Vector3 size) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }
    static Rigidbody& Body(GameObject& g) { return g.AddComponent<Rigidbody>(); }
    // A 20 x 1 x 20 static floor whose top is at y = 0.
    static GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

// Each shape must rest with its centre half its own height above the floor's top: 0.5 for the box,
// the radius 0.25 for the ball, 1.5 for the capsule. They stand 4 m apart so that none can lean on
// another.
TEST_F(PhysicsTest, DroppedShapesComeToRestOnAStaticBox) {
    Floor();
    GameObject& box = Box("Box", {0, 3, 0}, {1, 1, 1});
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({4, 2, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    GameObject& pill = GameObject::Create("Pill");
    pill.transform().SetPosition({-4, 4, 0});
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    // The height counts the round ends: 3 m with a radius of 0.5 is a 2 m cylinder and two caps,
    // which puts the resting centre at 1.5.
    capsule.SetHeight(3);
    Rigidbody* bodies[] = {&Body(box), &Body(ball), &Body(pill)};

    // The longest drop is 2.5 m and takes about 0.7 s, so over 2 s are left for bounces and
    // rocking to die out before the poses are compared.
    world.Run(150);  // 3 s
    ExpectNear(box.transform().position(), {0, 0.5f, 0}, 0.02f);
    ExpectNear(ball.transform().position(), {4, 0.25f, 0}, 0.02f);
    ExpectNear(pill.transform().position(), {-4, 1.5f, 0}, 0.02f);
    for (Rigidbody* b : bodies) {
        EXPECT_LT(b->velocity().Magnitude(), 0.05f) << b->gameObject().name;
        // w is the cosine of half the angle turned, so 0.999 allows about 5 degrees of tilt. The
        // absolute value is taken because q and -q are the same rotation.
        EXPECT_GT(std::fabs(b->transform().rotation().w), 0.999f) << b->gameObject().name;
    }
    // At rest long enough, bodies fall asleep; a push wakes them.
    world.Run(150);
    EXPECT_TRUE(bodies[0]->IsSleeping());
    // A sleeping body is not moved by the solver, so the setter has to wake it. Rising at 3 m/s
    // against gravity for 5 steps lifts it about 0.24 m, from 0.5 to about 0.74, well clear of the
    // 0.6 asked for below.
    bodies[0]->SetVelocity({0, 3, 0});
    EXPECT_FALSE(bodies[0]->IsSleeping());
    world.Run(5);
    EXPECT_GT(box.transform().position().y, 0.6f);
}

// The data flows in opposite directions here: the lift's transform drives its body, while the
// crate's body, pushed by contact, drives its transform. The crate starts exactly on the lift's
// top at y = 0.
TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndCarryDynamicOnes) {
    GameObject& lift = Box("Lift", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& liftBody = Body(lift);
    liftBody.SetIsKinematic(true);
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Body(crate);

    // These frames let the contact settle and give gravity time to show itself on the lift if it
    // acted there; the position must still be equal to the last bit.
    world.Run(10);
    EXPECT_EQ(lift.transform().position(), (Vector3{0, -0.5f, 0})) << "gravity moves no kinematic";
    for (int i = 0; i < 100; ++i) {
        // One centimetre per step is 0.5 m/s. After 100 frames the lift has gone from -0.5 to 0.5
        // and the crate, carried along, from 0.5 to 1.5. The crate's bound is looser because it
        // rests on a solved contact.
        lift.transform().Translate({0, 0.01f, 0}, Space::World);
        world.Frame();
    }
    EXPECT_NEAR(lift.transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, GravityOffAndFrozenAxes) {
    GameObject& drifter = Box("Drifter", {0, 10, 0}, {1, 1, 1});
    Rigidbody& d = Body(drifter);
    d.SetUseGravity(false);
    d.SetVelocity({1, 0, 0});

    GameObject& rail = Box("Rail", {5, 10, 0}, {1, 1, 1});
    Rigidbody& r = Body(rail);
    // Freezing y holds the rail against gravity while z stays free to slide. The spin is set after
    // the constraints and must still come to nothing, since all three rotation axes are frozen.
    r.SetConstraints(kFreezePositionY | kFreezeRotation);
    r.SetVelocity({0, 0, 2});
    r.SetAngularVelocity({1, 2, 3});

    GameObject& faller = Box("Faller", {-5, 10, 0}, {1, 1, 1});
    // Only the sideways axes are held, so this body shows that freezing some axes leaves the fall
    // along y untouched.
    Body(faller).SetConstraints(kFreezePositionX | kFreezePositionZ);

    world.Run(50);  // 1 s
    // Exact equality is meant: with gravity off no speed along y ever arises, so not even rounding
    // may move it. The same holds for the frozen axes below.
    EXPECT_EQ(drifter.transform().position().y, 10.0f);
    // 1 m/s for 1 s gives 1 m to within a millimetre, which also shows that a new body has no
    // noticeable drag.
    EXPECT_NEAR(drifter.transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(rail.transform().position().y, 10.0f);
    EXPECT_NEAR(rail.transform().position().z, 2.0f, 1e-3f);
    EXPECT_EQ(rail.transform().rotation(), Quaternion::identity());
    EXPECT_EQ(faller.transform().position().x, -5.0f);
    EXPECT_EQ(faller.transform().position().z, 0.0f);
    EXPECT_LT(faller.transform().position().y, 6.0f);  // fell about 4.9 m

    // Gravity back on: it falls.
    d.SetUseGravity(true);
    // Ten steps of falling from rest add up to 9.81 * 0.02 * 0.02 * 55, about 0.22 m, so the
    // height is near 9.78.
    world.Run(10);
    EXPECT_LT(drifter.transform().position().y, 9.9f);
}

// The wall's near face is at z = 9 (centre 10, half depth 1), and the trigger sphere stands in
// front of it. Every distance and limit below follows from these two.
TEST_F(PhysicsTest, RaysHitTheNearestColliderInTheMaskAndSkipTriggersUnlessAsked) {
    GameObject& wall = Box("Wall", {0, 0, 10}, {4, 4, 2});
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition({0, 0, 5});
    auto& sensor = gate.AddComponent<SphereCollider>();
    sensor.SetIsTrigger(true);

    RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 9 m: lengths are measured in
    // world units, not in multiples of the direction vector.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    ExpectNear(hit.point, {0, 0, 9});
    ExpectNear(hit.normal, {0, 0, -1});

    // The last argument lets triggers count. The sphere keeps its default radius of 0.5, so its
    // surface is met at 5 - 0.5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider, &sensor);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit)) << "pointing away";
    // The struct still held the sphere from the call before; a miss must clear it, or a caller
    // that reads it without testing the result would act on an old hit.
    EXPECT_EQ(hit.collider, nullptr);
    // 8.5 stops short of the wall at 9, and 9.5 reaches it. The trigger at 4.5 is within both, so
    // the miss also shows that this overload skips triggers by default.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.5f)) << "too short";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.5f));

    // The mask has one bit per layer: layer 8 is 1 << 8. No frame runs between the change and the
    // rays, so a new layer has to count for the very next query.
    wall.layer = 8;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1 << 8)));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 8));

    // A nearer collider out of the mask does not hide a farther one in it.
    GameObject& screen = Box("Screen", {0, 0, 7}, {4, 4, 0.2f});
    screen.layer = 3;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());

    // The misses so far were ordinary answers and logged nothing. The next three calls are
    // unusable questions (no direction, a NaN origin, a negative length), and each returns false
    // with one error line.
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({kNaN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST_F(PhysicsTest, ABodyGathersTheCollidersOfItsChildren) {
    GameObject& car = Box("Car", {0, 0, 10}, {2, 1, 4});
    GameObject& roof = Box("Roof", {0, 0, 0}, {2, 1, 2});
    roof.transform().SetParent(&car.transform(), false);
    roof.transform().SetLocalPosition({0, 3, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr) << "static before it has a body";
    Rigidbody& body = Body(car);
    body.SetUseGravity(false);
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, roof.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), &body);
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, car.GetComponent<BoxCollider>());

    // Moved out of the body's hierarchy the roof is static; moved back it is a part again.
    roof.transform().SetParent(nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    roof.transform().SetParent(&car.transform());
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), &body);
    // So is a collider whose parent is moved in and out.
    GameObject& rack = GameObject::Create("Rack");
    GameObject& box = Box("Box", {0, 6, 10}, {1, 1, 1});
    box.transform().SetParent(&rack.transform());
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    rack.transform().SetParent(&car.transform());
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), &body);
    rack.transform().SetParent(nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    DestroyImmediate(rack);

    // The centre of mass lies between the two boxes by their volumes (8 and 4 cubic metres):
    // turning the body turns both about it.
    world.Run(1);
    ExpectNear(body.centerOfMass(), {0, 1, 0}, 1e-5f);
    body.SetAngularDrag(0);
    body.SetAngularVelocity({0, 0, 3.14159265f});  // half a turn about z in 1 s
    world.Run(50);
    ExpectNear(body.worldCenterOfMass(), {0, 1, 10}, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, 100));
    ASSERT_TRUE(Physics::Raycast({0, -1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, roof.GetComponent<BoxCollider>());
    ExpectNear(car.transform().position(), {0, 2, 10}, 1e-3f);

    // A centre of mass set by code stays: at the origin, the next turn is about the car's box.
    body.SetCenterOfMass({});
    body.SetAngularVelocity({0, 0, 3.14159265f});
    world.Run(50);
    ExpectNear(car.transform().position(), {0, 2, 10}, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, roof.GetComponent<BoxCollider>());

    // Without the body the colliders are static again; destroying everything empties the world.
    DestroyImmediate(body);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 0u);
    DestroyImmediate(car);
    EXPECT_FALSE(PhysicsWorld::Get().Running());
}

TEST_F(PhysicsTest, ATransformMovedByCodeMovesItsBody) {
    Floor();
    GameObject& box = Box("Box", {0, 5, 0}, {1, 1, 1});
    Rigidbody& body = Body(box);
    world.Run(10);
    Vector3 v = body.velocity();
    // Ten steps give about -1.96 m/s. Without a real speed at this point the check that a teleport
    // keeps it would prove nothing.
    ASSERT_LT(v.y, -1.0f);

    box.transform().SetPosition({8, 20, 0});  // a teleport keeps the velocity
    world.Frame();
    Vector3 p = box.transform().position();
    EXPECT_NEAR(p.x, 8, 1e-4f);
    // The step adds gravity to the speed first and then moves by the new speed: from -1.96 m/s
    // that is 20 - 2.16 * 0.02, about 19.957.
    EXPECT_NEAR(p.y, 20 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f);

    // A static collider moved by code is met at its new place from the next step on (or once
    // transforms are synced); a new one is met at once.
    GameObject& post = Box("Post", {0, 1, 30}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
    post.transform().SetPosition({0, 1, -30});
    // The transform already says -30, but queries see the pose last handed to physics, so the old
    // place is still hit.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
    world.Frame();
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, -1}, 100));
    post.transform().SetPosition({0, 1, 30});
    // This hands changed transforms over without a step, for code that moves something and has to
    // query it in the same frame.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirParentsAndCodeAfterEveryKindOfChange) {
    // A post below two empty parents, with a trigger ring above it on a child; a row of boxes
    // further on stands still.
    for (int i = 0; i < 50; ++i) Box("Still", {4.0f * static_cast<float>(i), 1, 40}, {1, 1, 1});
    GameObject& lot = GameObject::Create("Lot");
    GameObject& row = GameObject::Create("Row");
    row.transform().SetParent(&lot.transform(), false);
    GameObject& post = Box("Post", {0, 1, 10}, {1, 2, 1});
    post.transform().SetParent(&row.transform());
    GameObject& ring = GameObject::Create("Ring");
    ring.transform().SetParent(&post.transform(), false);
    ring.transform().SetLocalPosition({0, 3, 0});
    ring.AddComponent<SphereCollider>().SetIsTrigger(true);
    world.Frame();

    // Where a ray along z at height y first meets the post (or the ring, with triggers).
    auto meets = [](float x, float y, bool triggers = false) {
        RaycastHit hit;
        if (!Physics::Raycast({x, y, 0}, {0, 0, 1}, hit, 30, Physics::kAllLayers, triggers))
            return kNaN;
        return hit.point.z;
    };
    ASSERT_NEAR(meets(0, 1), 9.5f, 1e-4f);
    ASSERT_NEAR(meets(0, 4, true), 9.5f, 1e-4f);

    const struct {
        const char* what;
        std::function<void()> change;
        float x;  // where the post and its ring stand after it
        float z;  // where the post's near face is after it
    } cases[] = {
        {"the grandparent moves",
         [&] {
             lot.transform().SetPosition({5, 0, 0});
         },
         5, 9.5f},
        // The parent's local z runs along the world's x from here on.
        {"the parent turns",
         [&] {
             row.transform().SetLocalPosition({0, 0, 10});
             post.transform().SetLocalPosition({0, 1, 1});
             post.transform().SetLocalScale({1, 1, 0.5f});
             row.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
         },
         6, 9.5f},
        {"the parent grows along its z",
         [&] {
             row.transform().SetLocalScale({1, 1, 2});
         },
         7, 9.5f},
        {"the post is moved to another parent, keeping its local place",
         [&] {
             post.transform().SetLocalScale({1, 1, 1});
             post.transform().SetParent(&lot.transform(), false);
         },
         5, 0.5f},
        {"the post is moved while out of the world",
         [&] {
             post.SetActive(false);
             post.transform().SetLocalPosition({-8, 1, 7});
             post.SetActive(true);
         },
         -3, 6.5f},
        {"the collider is off while the grandparent moves",
         [&] {
             post.GetComponent<BoxCollider>()->SetEnabled(false);
             lot.transform().SetPosition({-2, 0, 0});
             post.GetComponent<BoxCollider>()->SetEnabled(true);
         },
         -10, 6.5f},
        {"the post is moved to the root and then by code",
         [&] {
             post.transform().SetParent(nullptr);
             post.transform().SetPosition({1, 1, 12});
         },
         1, 11.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        world.Frame();
        EXPECT_NEAR(meets(c.x, 1), c.z, 1e-4f);
        EXPECT_NEAR(meets(c.x, 4, true), c.z, 1e-4f);
        EXPECT_TRUE(std::isnan(meets(c.x + 2, 1, true)));
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PhysicsTest, ASleepingBodyMovedByCodeWakesWhereItWasPut) {
    Floor();
    GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& body = Body(box);
    world.Run(200);
    ASSERT_TRUE(body.IsSleeping());
    // A static collider moved by code elsewhere leaves it asleep.
    GameObject& post = Box("Post", {5, 1, 5}, {1, 1, 1});
    world.Frame();
    post.transform().SetPosition({6, 1, 6});
    world.Frame();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(box.transform().position().y, 0.5f, 1e-2f);

    box.transform().SetPosition({3, 4, 0});
    world.Frame();
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(box.transform().position().x, 3, 1e-4f);
    EXPECT_LT(box.transform().position().y, 4);
    world.Run(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 1e-2f) << "fell back onto the floor";
}

TEST_F(PhysicsTest, BadValuesAreRefusedAndTheBodyKeepsItsState) {
    Floor();
    GameObject& box = Box("Box", {0, 3, 0}, {1, 1, 1});
    Rigidbody& body = Body(box);
    // Values other than the defaults, so the checks below can tell a refused call that leaves the
    // field alone from one that puts the default back.
    body.SetMass(2);
    body.SetDrag(0.5f);
    auto& shape = *box.GetComponent<BoxCollider>();

    body.SetMass(kNaN);
    body.SetMass(-1);
    body.SetMass(0);
    body.SetDrag(-0.1f);
    body.SetAngularDrag(std::numeric_limits<float>::infinity());
    body.SetVelocity({0, kNaN, 0});
    shape.SetSize({kNaN, 1, 1});
    shape.SetSize({1, -2, 1});
    shape.SetFriction(-1);
    // One line for each refused call: three masses, two drags, a velocity, two sizes and a
    // friction.
    EXPECT_EQ(log.Count(LogType::Error), 9);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Rigidbody.mass on \"Box\": refused nan (must be finite, "
                        "above 0)"))
        << (log.lines().empty() ? "" : log.lines()[0].text);
    // The text gives the one bad axis, -2, and not the whole vector.
    EXPECT_TRUE(log.Contains(LogType::Error, "BoxCollider.size on \"Box\": refused -2"));
    EXPECT_EQ(body.mass(), 2);
    EXPECT_EQ(body.drag(), 0.5f);
    // Angular drag and friction were given only bad values, so these are the defaults, 0.05 and
    // 0.6.
    EXPECT_EQ(body.angularDrag(), 0.05f);
    EXPECT_EQ(shape.size(), (Vector3{1, 1, 1}));
    EXPECT_EQ(shape.friction(), 0.6f);

    // A non-finite pose put on the transform is one error line; the body keeps its own.
    world.Run(5);
    // Five steps have the box about 6 cm into its fall and still far above the floor, so any
    // further step must take it lower.
    Vector3 before = box.transform().position();
    box.transform().SetPosition({0, kNaN, 0});
    world.Run(1);
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "Physics: refused a non-finite pose on \"Box\"; it keeps its last good one"));
    // Nine from the setters and this one. The step then writes the body's own pose back over the
    // NaN, which is why the transform is finite again and the fall has gone on.
    EXPECT_EQ(log.Count(LogType::Error), 10);
    EXPECT_TRUE(std::isfinite(box.transform().position().y));
    EXPECT_LT(box.transform().position().y, before.y);

    // The box lands and rests as if nothing had happened: the bad pose left nothing behind in the
    // simulation.
    world.Run(150);
    ExpectNear(box.transform().position(), {0, 0.5f, 0}, 0.02f);
}

TEST_F(PhysicsTest, SceneDataSetsTheFields) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Crate", "position": [0, 4, 0], "components": [
        {"type": "Rigidbody", "mass": 3, "drag": 0.2, "useGravity": false, "constraints": 14,
         "velocity": [1, 0, 0]},
        {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0], "friction": 0.3,
         "bounciness": 0.1}]},
      {"name": "Zone", "components": [
        {"type": "CapsuleCollider", "radius": 1, "height": 4, "direction": 2, "isTrigger": true}]}
    ]})");
    // The lines below index into the list, so a wrong count has to end the test here.
    ASSERT_EQ(roots.size(), 2u);
    Rigidbody& body = *roots[0]->GetComponent<Rigidbody>();
    EXPECT_EQ(body.mass(), 3);
    EXPECT_FLOAT_EQ(body.drag(), 0.2f);
    EXPECT_FALSE(body.useGravity());
    // Scene files store the constraints as a plain number, here 14. The check ties that number to
    // the enum's bits; giving the flags other values would change what existing scenes mean.
    EXPECT_EQ(body.constraints(), kFreezePosition);
    auto& box = *roots[0]->GetComponent<BoxCollider>();
    EXPECT_EQ(box.size(), (Vector3{2, 1, 1}));
    EXPECT_FLOAT_EQ(box.friction(), 0.3f);
    auto& zone = *roots[1]->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(zone.isTrigger());
    EXPECT_EQ(zone.direction(), 2);

    // Frozen in position, the crate stays put; its box sits half a unit above its origin.
    world.Run(20);
    EXPECT_EQ(roots[0]->transform().position(), (Vector3{0, 4, 0}));
    RaycastHit hit;
    // The box's top is at 4 for the origin, 0.5 for the centre offset and 0.5 for half its height,
    // so 5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5, 1e-4f);
    // The capsule lies along z: 4 long.
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 100, Physics::kAllLayers, true));
    EXPECT_EQ(hit.collider, &zone);
    // The near tip is at z = -2, 8 m from the start at -10. Standing along y, the capsule would be
    // met at its radius instead, after 9 m.
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
}

TEST_F(PhysicsTest, BadValuesInSceneDataAreLoadErrorsNamingFileAndLine) {
    // Each row holds one bad component and a part of the rule its error must quote. 1e39 is valid
    // JSON but beyond the range of a float, about 3.4e38, so it counts as not finite.
    const struct {
        const char* component;
        const char* rule;
    } cases[] = {
        {R"({"type": "Rigidbody", "mass": 0})", "must be finite, above 0"},
        {R"({"type": "Rigidbody", "drag": -1})", "must be finite, not below 0"},
        {R"({"type": "Rigidbody", "angularDrag": -0.5})", "must be finite, not below 0"},
        {R"({"type": "Rigidbody", "velocity": [0, 1e39, 0]})", "every axis must be finite"},
        {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "not below 0"},
        {R"({"type": "SphereCollider", "radius": -1})", "must be finite, not below 0"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "must be 0 (x), 1 (y) or 2 (z)"},
        {R"({"type": "BoxCollider", "bounciness": 2})", "must lie in 0..1"},
        {R"({"type": "BoxCollider", "center": [0, 0, 1e39]})", "every axis must be finite"},
    };
    for (const auto& c : cases) {
        std::string text =
            std::string("{\"objects\": [\n  {\"name\": \"Crate\", \"components\": [\n    ") +
            c.component + "]}]}";
        try {
            LoadText(text, "levels/Bad.json");
            ADD_FAILURE() << c.component << " loaded";
        } catch (const SceneError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("levels/Bad.json:3"), std::string::npos) << what;
            EXPECT_NE(what.find(c.rule), std::string::npos) << what;
        }
    }
    // A load that throws must take back what it had already built. One object left over from the
    // nine loads would make this sum differ from 0.
    EXPECT_EQ(PhysicsWorld::Get().BodyCount() + PhysicsWorld::Get().ColliderCount(), 0u);
}

// Hashes every bit of the poses of a pile of tumbling bodies after 200 steps.
std::uint64_t RunPile(World& world) {
    // Built by hand because the fixture's helpers are protected and this is a free function. Both
    // runs must create the same objects in the same order, or their results could not be compared.
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<GameObject*> pile;
    for (int i = 0; i < 12; ++i) {
        GameObject& g = GameObject::Create("Piece");
        // Pieces start 1.2 m apart, from y = 1 up to 14.2, with small sideways offsets that repeat
        // every 3 and every 2 pieces, so the column topples and many contacts arise.
        g.transform().SetPosition({0.3f * static_cast<float>(i % 3),
                                   1.0f + 1.2f * static_cast<float>(i),
                                   0.2f * static_cast<float>(i % 2)});
        g.transform().SetEulerAngles(
            {17.0f * static_cast<float>(i), 31.0f * static_cast<float>(i), 0});
        // The shapes take turns, four of each, so contacts between different kinds of shape take
        // part in the comparison.
        if (i % 3 == 0) {
            g.AddComponent<SphereCollider>().SetRadius(0.4f);
        } else if (i % 3 == 1) {
            g.AddComponent<BoxCollider>().SetSize({1, 0.5f, 0.8f});
        } else {
            g.AddComponent<CapsuleCollider>().SetHeight(1.5f);
        }
        g.AddComponent<Rigidbody>().SetMass(1.0f + 0.5f * static_cast<float>(i));
        pile.push_back(&g);
    }
    world.Run(200);
    // The last piece started at 14.2. Without this check a simulation that did nothing would give
    // equal hashes and pass.
    EXPECT_LT(pile.back()->transform().position().y, 5.0f) << "the pile fell";
    std::uint64_t hash = 1469598103934665603ull;
    // Works on the bits and not on the value, so even 0 and -0 count as different. Multiplying
    // after each byte makes the result depend on the order of the bytes too.
    auto mix = [&hash](float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int b = 0; b < 4; ++b) {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (GameObject* g : pile) {
        Vector3 p = g->transform().position();
        Quaternion q = g->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return hash;
}

TEST_F(PhysicsTest, EachPartOfABodyRubsWithItsOwnFriction) {
    // Friction is the mean of the two colliders': the skid's 0 and the floor's 0.5 give 0.25,
    // whatever the roof's is; from 5 m/s that stops in 5.1 m (the roof's 1 would give 1.7 m).
    GameObject& floor = Floor();
    floor.GetComponent<BoxCollider>()->SetFriction(0.5f);
    // The sled has no collider itself; roof and skid are its parts, and only the skid touches the
    // floor.
    GameObject& sled = GameObject::Create("Sled");
    sled.transform().SetPosition({-8, 0.25f, 0});
    GameObject& roof = Box("Roof", {-8, 2, 0}, {1, 0.5f, 1});
    // The world pose is kept when parenting, so the positions given with x = -8 stay true; taken
    // as local they would put the parts at -16, off the floor.
    roof.transform().SetParent(&sled.transform());
    roof.GetComponent<BoxCollider>()->SetFriction(1);
    GameObject& skid = Box("Skid", {-8, 0.25f, 0}, {1, 0.5f, 1});
    skid.transform().SetParent(&sled.transform());
    skid.GetComponent<BoxCollider>()->SetFriction(0);
    Rigidbody& body = Body(sled);
    // Braking at the bottom would tip the sled; held upright, the skid stays flat and the distance
    // depends on friction alone.
    body.SetConstraints(kFreezeRotation);
    world.Run(5);
    body.SetVelocity({5, 0, 0});
    // At 0.25 * 9.81 = 2.45 m/s² the sled stops after about 2 s, so these 3 s cover the whole
    // slide, and it ends near x = -2.9, still on the floor.
    world.Run(150);
    EXPECT_NEAR(sled.transform().position().x + 8, 5.1f, 0.4f);
}

TEST_F(PhysicsTest, InterpolationBlendsTheLastTwoStepsPoses) {
    // Frames of half a physics step: every other frame runs a step.
    Time::SetClock(std::make_unique<VirtualClock>(0.01));
    GameObject& box = Box("Box", {0, 10, 0}, {1, 1, 1});
    Rigidbody& body = Body(box);
    body.SetVelocity({2, 0, 0});
    body.SetUseGravity(false);
    EXPECT_EQ(body.interpolation(), RigidbodyInterpolation::None);
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
    world.Run(1);
    // Right after a step the drawn pose is the one before it, half a step later halfway on.
    float x = box.transform().position().x;
    for (int i = 0; i < 4; ++i) {
        world.Run(1);
        float now = box.transform().position().x;
        float drawn = body.RenderPosition().x;
        // A changed position tells that this frame ran a step. At 2 m/s a step covers 0.04 m:
        // going from 0.04 to 0.08 it is drawn at 0.04, and in the next frame, with the position
        // still 0.08, at 0.06.
        if (now != x) {
            EXPECT_NEAR(drawn, x, 1e-5f);
        } else {
            EXPECT_NEAR(drawn, x - 0.02f, 1e-4f);
        }
        x = now;
    }
    // Teleported, it is drawn where it was put, not smeared from where it was.
    box.transform().SetPosition({0, 10, 5});
    // Two frames of 0.01 s contain exactly one step, whichever half the clock is at.
    world.Run(1);
    world.Run(1);
    // Blending across the jump would draw it anywhere from z = 0 to halfway, 2.5.
    EXPECT_GT(body.RenderPosition().z, 4.99f);
    body.SetInterpolation(RigidbodyInterpolation::None);
    EXPECT_EQ(body.RenderPosition(), box.transform().position());
}

// An action pushing its body upwards inside each step, as a vehicle's wheels do.
struct Lift final : PhysicsBullet::Action {
    explicit Lift(Rigidbody& b) : body(b) {}
    void StepAction(float seconds) override {
        // Counted before the body is looked up, so the count tells how often the action was
        // called, whatever the lookup gives.
        ++steps;
        // Looked up in each step and not stored, because the physics world can end and begin again
        // while the action stays registered.
        btRigidBody* bullet = PhysicsBullet::BodyOf(body);
        ASSERT_NE(bullet, nullptr);
        // Mass times 9.81 times the step length is the momentum gravity gives in one step, so the
        // two cancel whatever the mass.
        bullet->applyCentralImpulse(btVector3(0, 9.81f * body.mass() * seconds, 0));
    }
    Rigidbody& body;
    int steps = 0;
};

TEST_F(PhysicsTest, ActionsRunInsideEachStepAcrossWorlds) {
    GameObject& box = Box("Box", {0, 3, 0}, {1, 1, 1});
    Lift lift(Body(box));
    PhysicsBullet::AddAction(lift);
    // If the second call registered it again, the count after 50 steps would be 100.
    PhysicsBullet::AddAction(lift);  // once only
    world.Run(50);
    EXPECT_EQ(lift.steps, 50);
    // Gravity moved it in the step; the action took the speed away again for the next one.
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->velocity().y, 0, 1e-4f);

    // The world ends with its last member and a new one begins with the next: the action
    // stays until removed.
    box.GetComponent<Rigidbody>()->SetEnabled(false);
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    world.Run(1);
    EXPECT_FALSE(PhysicsWorld::Get().Running());
    box.GetComponent<BoxCollider>()->SetEnabled(true);
    box.GetComponent<Rigidbody>()->SetEnabled(true);
    world.Run(10);
    // 50 and 10: the frame without a world ran no step and did not call the action.
    EXPECT_EQ(lift.steps, 60);
    // The action is a local object and registration lasts until removed, so it must be taken out
    // before the test returns or later steps would call a dead object.
    PhysicsBullet::RemoveAction(lift);
    world.Run(10);
    EXPECT_EQ(lift.steps, 60);
}

TEST_F(PhysicsTest, IdenticalRunsGiveBitIdenticalPoses) {
    std::uint64_t first = RunPile(world);
    // The second run needs the same start in both world and time, so both are reset and a fresh
    // clock like the constructor's is put in. The check below confirms that no physics world, with
    // its cached contacts, is carried over.
    world.Reset();
    Time::Reset();
    Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    EXPECT_FALSE(PhysicsWorld::Get().Running());
    std::uint64_t second = RunPile(world);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
