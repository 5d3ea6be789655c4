// The transform behaviours on the virtual clock: frames of 0.02 s, one physics step each, the
// game clock stepped before the behaviours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MnTime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/world/Time.h"
#include "motion/AccelLocal.h"
#include "motion/Clamp.h"
#include "motion/Follow.h"
#include "motion/Freeze.h"
#include "motion/LookAt.h"
#include "motion/OnAccelerationLocalSmooth.h"
#include "motion/Rotate.h"
#include "motion/Spawn.h"
#include "motion/Translate.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Testing::ExpectNear;

class Behaviours : public Engine::Testing::WorldTest {
protected:
    // Runs after the member initialisers, so Part and Goal already exist here. Their behaviours
    // are added later, in the test bodies, which leaves MnTime as the first component added by
    // this fixture.
    Behaviours() {
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(0.02));
        GameObject::Create("Managers").AddComponent<MnTime>();
    }

    GameObject& object = GameObject::Create("Part");
    Transform& t = object.transform();
    GameObject& goal = GameObject::Create("Goal");
};

// The share of the gap closed in a step is lerpSpeed times the step's time, and each flag that is
// set gives one such step per frame.
TEST_F(Behaviours, FollowPositionClosesItsShareOfTheGapInEachFlaggedStep) {
    goal.transform().SetPosition({100, 0, 0});
    auto& follow = object.AddComponent<FollowPosition>();
    follow.target = &goal.transform();
    world.Run(3);
    EXPECT_EQ(t.position(), Vector3::zero()) << "no step flag: nothing by itself";

    follow.onUpdate = true;
    world.Run(1);
    EXPECT_NEAR(t.position().x, 2, 1e-4f);  // 2 % of 100
    world.Run(1);
    // The second step takes its share of what is left, 2 % of 98, so x reaches 3.96 and not 4.
    EXPECT_NEAR(t.position().x, 2 + 0.02f * 98, 1e-4f);

    follow.onUpdate = false;
    follow.onLateUpdate = follow.onFixedUpdate = true;  // both: two shares a frame
    float x = t.position().x;
    world.Run(1);
    // The late step works on the gap the fixed step left, so the shares multiply: 96.04 * 0.98 *
    // 0.98 leaves about 92.24, and x is about 7.76.
    float gap = (100 - x) * 0.98f * 0.98f;
    EXPECT_NEAR(t.position().x, 100 - gap, 1e-3f);

    // 100 * 0.02 would be a share of 2, which unclamped would carry x as far past the target as it
    // was short of it.
    follow.lerpSpeed = 100;  // a share past 1 lands on the target instead of overshooting
    world.Run(1);
    EXPECT_EQ(t.position(), (Vector3{100, 0, 0}));

    goal.transform().SetPosition({0, 5, 0});
    // Snap moves the object at once and in full: no frame runs between the call and the check.
    follow.Snap();
    EXPECT_EQ(t.position(), (Vector3{0, 5, 0}));
}

TEST_F(Behaviours, FollowEulerTurnsTheShorterWayAroundAndFollowTransformBlendsThePose) {
    t.SetEulerAngles({0, 350, 0});
    goal.transform().SetEulerAngles({0, 10, 0});
    auto& follow = object.AddComponent<FollowEuler>();
    follow.target = &goal.transform();
    // The gap from 350 to 10 is 20 the short way. The first frame turns by 10 * 0.02 * 20 = 4 to
    // 354, the next by a fifth of the remaining 16, which is 3.2, to 357.2.
    follow.lerpSpeed = 10;  // a fifth of the gap a frame
    follow.onUpdate = true;
    world.Run(1);
    EXPECT_NEAR(t.eulerAngles().y, 354, 1e-3f);
    world.Run(1);
    EXPECT_NEAR(t.eulerAngles().y, 357.2f, 1e-3f);
    world.Run(100);
    // Compared as an angle difference, so a reading a full turn away from 10 would still count as
    // equal.
    EXPECT_NEAR(Mathf::DeltaAngle(t.eulerAngles().y, 10), 0, 1e-3f);

    GameObject& other = GameObject::Create("Other");
    goal.transform().SetPosition({10, 0, 0});
    goal.transform().SetEulerAngles({0, 90, 0});
    auto& blend = other.AddComponent<FollowTransform>();
    blend.target = &goal.transform();
    // 25 * 0.02 = 0.5, applied to position and rotation alike: x goes from 0 to 5 and the turn
    // from 0 to about 45.
    blend.lerpSpeed = 25;  // half the gap a frame
    blend.onUpdate = true;
    world.Run(1);
    ExpectNear(other.transform().position(), {5, 0, 0});
    EXPECT_NEAR(other.transform().eulerAngles().y, 45, 0.5f);
}

// Angles are read back in 0 to 360 while bounds may be negative or lie past 360, so an angle has
// to be matched to the turn its bounds are on before it is compared with them.
TEST_F(Behaviours, AngleClampsTakeAnglesAsTheEngineReportsThem) {
    auto& clamp = object.AddComponent<ClampLocalEuler>();
    clamp.min = {-30, -30, -30};
    clamp.max = {30, 30, 30};
    struct Case {
        float angle, reported;
    } cases[] = {{40, 30}, {330, 330}, {200, 330}, {10, 10}, {350, 350}, {90, 30}};
    for (const Case& k : cases) {
        t.SetLocalEulerAngles({0, k.angle, 0});
        // Called directly, so the clamp acts without a frame and without any step flag.
        clamp.Work();
        EXPECT_NEAR(t.localEulerAngles().y, k.reported, 1e-3f) << "angle " << k.angle;
    }

    // The world angles under a turned parent; bounds past 360 accept 20 as 380.
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetEulerAngles({0, 100, 0});
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalEulerAngles({0, 180, 0});  // 280 in the world
    auto& worldClamp = child.AddComponent<ClampEuler>();
    // X and Z have equal bounds of 0, which pins them; only Y has room, from 300 to 420.
    worldClamp.min = {0, 300, 0};
    worldClamp.max = {0, 420, 0};
    worldClamp.onLateUpdate = true;
    world.Run(1);
    // 280 lies below 300 and is raised to it, although the child's own local angle of 180 is
    // nowhere near the bounds: the world angle is what counts.
    EXPECT_NEAR(child.transform().eulerAngles().y, 300, 1e-3f);
    parent.transform().SetEulerAngles({0, 0, 0});
    child.transform().SetEulerAngles({0, 20, 0});
    world.Run(1);
    // 20 is taken as 380, which lies between 300 and 420, so the child keeps its angle.
    EXPECT_NEAR(child.transform().eulerAngles().y, 20, 1e-3f);
}

TEST_F(Behaviours, ClampLocalPositionHoldsEachAxisInItsBounds) {
    auto& clamp = object.AddComponent<ClampLocalPosition>();
    // Equal bounds on Y and Z fix those axes: 2 and -3 both become 0, while X is only cut from 5
    // to 1.
    clamp.min = {-1, 0, 0};
    clamp.max = {1, 0, 0};
    clamp.onFixedUpdate = true;
    t.SetLocalPosition({5, 2, -3});
    world.Run(1);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 0, 0}));
}

// The entries of freezeAxis stand for X, Y and Z in that order. The target's value is used only on
// axes whose entry is true; on the others it is ignored.
TEST_F(Behaviours, FreezesHoldTheChosenAxesAndLeaveTheOthersFree) {
    auto& freeze = object.AddComponent<FreezePosition>();
    freeze.freezeAxis[1] = true;
    freeze.target = {0, 2, 0};
    freeze.onUpdate = true;
    for (int i = 1; i <= 3; ++i) {
        // The object is moved anew before each frame, so Y has to be pulled back from 10, 20 and
        // 30 in turn, while X and Z keep what was set here.
        t.SetPosition({static_cast<float>(i), 10.0f * static_cast<float>(i), -1});
        world.Run(1);
        EXPECT_EQ(t.position(), (Vector3{static_cast<float>(i), 2, -1}));
    }

    GameObject& turned = GameObject::Create("Turned");
    turned.transform().SetEulerAngles({0, 200, 10});
    auto& angles = turned.AddComponent<FreezeEuler>();
    angles.freezeAxis[1] = true;
    // Y goes from 200 to 45. The zeros for X and Z have no effect, so the roll of 10 survives.
    angles.target = {0, 45, 0};
    angles.onFixedUpdate = true;
    world.Run(1);
    ExpectNear(turned.transform().eulerAngles(), {0, 45, 10}, 1e-3f);

    // A list that scene data wrote short freezes only what it names.
    angles.freezeAxis = Engine::Array<bool>::New(1);
    // The single entry stands for X, which goes to 20. Y and Z have no entry and count as free, so
    // they keep the 45 and 10 they already had.
    angles.freezeAxis[0] = true;
    angles.target = {20, 45, 0};
    world.Run(1);
    ExpectNear(turned.transform().eulerAngles(), {20, 45, 10}, 1e-3f);
}

// Two objects share the same quarter turn and the same speed, so only the space setting can make
// them move along different world axes.
TEST_F(Behaviours, RotateAndTranslateFollowGameTimeAndStopWhilePaused) {
    auto& spin = object.AddComponent<Rotate>();
    spin.speed = {0, 90, 0};
    GameObject& slider = GameObject::Create("Slider");
    slider.transform().SetEulerAngles({0, 90, 0});
    auto& own = slider.AddComponent<Translate>();
    own.speed = {0, 0, 1};  // its own forward: world +X
    auto& worldwise = goal.AddComponent<Translate>();
    goal.transform().SetEulerAngles({0, 90, 0});
    worldwise.speed = {0, 0, 1};
    // Without this the speed would be taken along the object's own axes, as it is for the slider,
    // and the turned goal would move along world X.
    worldwise.space = Engine::Space::World;

    // 50 frames of 0.02 s: a turn of 90 degrees and a path of 1 unit.
    world.Run(50);  // one second of game time
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-2f);
    ExpectNear(slider.transform().position(), {1, 0, 0}, 1e-4f);
    ExpectNear(goal.transform().position(), {0, 0, 1}, 1e-4f);

    MnTime::SetPause(true);
    // The engine still runs its 50 frames here; only game time stands still, so the turn stays at
    // 90.
    world.Run(50);
    EXPECT_NEAR(t.eulerAngles().y, 90, 1e-2f);
    ExpectNear(slider.transform().position(), {1, 0, 0}, 1e-4f);
    MnTime::SetPause(false);
    world.Run(50);
    // 180 and not 270: the second spent paused is not made up for after resuming.
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-2f);
}

TEST_F(Behaviours, LookAtFacesItsTargetAndLookAtMainCamTheMainCamera) {
    goal.transform().SetPosition({10, 0, 10});
    object.AddComponent<LookAt>().target = &goal.transform();
    world.Run(1);
    // The offset to the goal is (10, 0, 10), so the forward axis has X and Z of about 0.707 each.
    ExpectNear(t.forward(), Vector3{1, 0, 1}.Normalized());
    // Facing alone would leave the roll open; the object also has to stay upright.
    ExpectNear(t.up(), {0, 1, 0});

    GameObject& sign = GameObject::Create("Sign");
    sign.transform().SetPosition({0, 0, 5});
    sign.AddComponent<LookAtMainCam>();
    world.Run(1);
    ExpectNear(sign.transform().forward(), {0, 0, 1});  // no main camera: left alone

    GameObject& eye = GameObject::Create("Eye");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0, 0, -5});
    eye.AddComponent<Engine::Camera>();
    // The sign has already run a frame without a camera, so this passes only if the camera is
    // looked for again later and not just once at the start.
    world.Run(1);
    // From z = 5 towards the camera at z = -5 the direction is -Z, the opposite of how the sign
    // stood before.
    ExpectNear(sign.transform().forward(), {0, 0, -1});
}

// An xTransform on a parent, an xRigidTransform whose smoothed acceleration the test sets.
class Swaying : public Behaviours {
protected:
    // The members below are built before this body runs. Placing object under body is what lets a
    // search that starts at object reach pose.
    Swaying() {
        object.transform().SetParent(&body.transform(), false);
        meter.SetEnabled(false);  // keeps the value set here
        meter.accelerationLocalSmooth = {10, 20, 30};
    }
    // Has to stay above pose, which is added to it: members are initialised in the order they are
    // declared.
    GameObject& body = GameObject::Create("Body");
    xTransform& pose = body.AddComponent<xTransform>();
    xRigidTransform& meter = object.AddComponent<xRigidTransform>();
};

TEST_F(Swaying, AccelerationMembersFindTheirReferencesAndOffsetThePose) {
    body.transform().SetLocalEulerAngles({1, 2, 3});
    body.transform().SetLocalPosition({0, 1, 0});
    // pose was created with body still at the origin. The pose set above has to be remembered anew
    // here, since the offsets start from the remembered one.
    pose.SetDefault();
    auto& euler = object.AddComponent<AccelLocalEuler>();
    // The references are already set when AddComponent returns; no frame has run yet.
    EXPECT_EQ(euler.xTransform.Get(), &pose);  // the nearest, on a parent
    EXPECT_EQ(euler.xRigidTransform.Get(), &meter);
    euler.valueMultiplier = {0.5f, 1, 0};
    world.Run(1);
    // Each axis is the remembered angle plus acceleration times multiplier: 1 + 10 * 0.5 = 6, 2 +
    // 20 * 1 = 22, 3 + 30 * 0 = 3.
    ExpectNear(body.transform().localEulerAngles(), {6, 22, 3}, 1e-3f);

    // Leaves the position member as the only one at work in the next frame.
    euler.SetEnabled(false);
    auto& position = object.AddComponent<AccelLocalPosition>();
    position.valueMultiplier = {0.1f, 0.1f, 0.1f};
    world.Run(1);
    // A tenth of (10, 20, 30) added to the remembered (0, 1, 0).
    ExpectNear(body.transform().localPosition(), {1, 3, 3}, 1e-4f);
}

// The references are looked up on creation and again on each enabling, and a member that lacks one
// turns itself off. Adding the missing component is therefore followed by an explicit
// SetEnabled(true).
TEST_F(Swaying, MembersWithoutTheirReferencesDisableThemselves) {
    GameObject& loose = GameObject::Create("Loose");
    auto& euler = loose.AddComponent<AccelLocalEuler>();
    EXPECT_FALSE(euler.enabled());
    loose.AddComponent<xTransform>();
    euler.SetEnabled(true);  // looked up again: still no meter
    EXPECT_FALSE(euler.enabled());
    auto& events = loose.AddComponent<OnAccelerationLocalSmooth>();
    // This one needs only the meter, so the xTransform already on the object does not help it.
    EXPECT_FALSE(events.enabled());
    loose.AddComponent<xRigidTransform>();
    euler.SetEnabled(true);
    events.SetEnabled(true);
    EXPECT_TRUE(euler.enabled());
    EXPECT_TRUE(events.enabled());
    // Both members now run with the references they found; a lookup that left one empty would be
    // expected to show up as an exception in the log.
    world.Run(2);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);
}

TEST_F(Swaying, OnAccelerationLocalSmoothRaisesXThenYThenZ) {
    auto& events = object.AddComponent<OnAccelerationLocalSmooth>();
    EXPECT_EQ(events.xRigidTransform.Get(), &meter);
    events.valueMultiplier = {1, -1, 0.5f};
    std::vector<std::string> heard;
    // Builds a listener that records its axis and the value cut to a whole number. It holds heard
    // by reference, so it may be raised only while heard exists.
    auto note = [&heard](const char* axis) {
        return [&heard, axis](float v) { heard.push_back(axis + std::to_string(int(v))); };
    };
    events.onValueX.AddListener(this, note("x"));
    events.onValueY.AddListener(this, note("y"));
    events.onValueZ.AddListener(this, note("z"));
    events.onFixedUpdate = true;
    world.Run(1);
    // The acceleration (10, 20, 30) times (1, -1, 0.5). The vector keeps the order of the calls,
    // so a different order of the axes fails as well as a wrong value.
    EXPECT_EQ(heard, (std::vector<std::string>{"x10", "y-20", "z15"}));

    events.SetEnabled(false);
    events.Work();  // a control's call while disabled does nothing
    // Still the three entries of the frame above; a call that got through would have made them
    // six.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Behaviours, SpawnedCopiesSitUnderTheirParentsWithTheirPoses) {
    // Written before the scene is loaded, because the spawners read it while loading. Its pose
    // differs from the hook's in every part, so a copy that kept the template's own pose would be
    // noticed.
    WriteContent("templates/Cone.json", R"({"objects": [
      {"name": "Cone", "position": [7, 7, 7], "rotation": [0, 30, 0], "scale": [3, 3, 3]}]})");
    LoadText(R"({"objects": [
      {"name": "Rack", "children": [
        {"name": "Hook", "position": [2, 0, 0], "rotation": [0, 90, 0], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "SpawnSibling", "template": "templates/Cone.json"},
                        {"type": "SpawnChild", "template": "templates/Cone.json"}]}]}]})");
    Transform& rack = world.Find("Rack")->transform();
    Transform& hook = world.Find("Rack/Hook")->transform();

    // The hook and the copy made beside it, which comes after it.
    ASSERT_EQ(rack.childCount(), 2);
    Transform& sibling = rack.GetChild(1);
    EXPECT_EQ(sibling.gameObject().name, "Cone(Clone)");
    // The sibling shares the hook's parent, so taking over the hook's local values puts it exactly
    // where the hook is.
    ExpectNear(sibling.localPosition(), {2, 0, 0});
    ExpectNear(sibling.localEulerAngles(), {0, 90, 0});
    ExpectNear(sibling.localScale(), {0.5f, 0.5f, 0.5f});

    ASSERT_EQ(hook.childCount(), 1);
    Transform& child = hook.GetChild(0);
    // The child reaches the same place the other way: a neutral local pose under the hook, with
    // the template's pose dropped.
    EXPECT_EQ(child.localPosition(), Vector3::zero());
    EXPECT_EQ(child.localEulerAngles(), Vector3::zero());
    EXPECT_EQ(child.localScale(), Vector3::one());

    // Spawning again replaces the copy at once.
    Engine::Handle<GameObject> first = &child.gameObject();
    // child refers to the copy that this call destroys, so it must not be used afterwards. The
    // handle was taken beforehand and reads as false once its object is gone.
    hook.gameObject().GetComponent<SpawnChild>()->Spawn();
    EXPECT_FALSE(first);
    // Checked without running a frame: one child, so the old copy has already left the hook and
    // the new one has taken its place.
    ASSERT_EQ(hook.childCount(), 1);

    GameObject& empty = GameObject::Create("Empty");
    // With no template set, adding the component logs an error that names the object.
    empty.AddComponent<SpawnChild>();
    EXPECT_TRUE(log.Has(Engine::LogType::Error, "SpawnChild on \"Empty\": no template to spawn"));
}

TEST_F(Behaviours, SceneDataSetsTheFlagsAndFields) {
    LoadText(R"({"objects": [
      {"name": "Pole", "components": [
        {"type": "FreezePosition", "onUpdate": true, "target": [0, 2, 0],
         "freezeAxis": [false, true, false]},
        {"type": "FollowPosition", "onLateUpdate": true, "lerpSpeed": 3, "target": "Flag"},
        {"type": "Rotate", "speed": [0, 45, 0], "space": 1},
        {"type": "SpaceOrigin", "distance": 500}]},
      {"name": "Flag"}]})");
    // Loaded by name: the FollowPosition target names an object that comes later in the same data,
    // so names have to be resolved after all objects exist.
    GameObject& pole = *world.Find("Pole");
    EXPECT_TRUE(pole.GetComponent<FreezePosition>()->freezeAxis[1]);
    EXPECT_EQ(pole.GetComponent<FollowPosition>()->target.Get(), &world.Find("Flag")->transform());
    EXPECT_EQ(pole.GetComponent<Rotate>()->space, Engine::Space::World);
    pole.transform().SetPosition({0, 9, 0});
    world.Run(1);
    // The freeze acts in the update and takes Y from 9 to 2; the follow acts in the late update
    // and closes 3 * 0.02 = 0.06 of the gap to 0, leaving 1.88. The other way round Y would end at
    // 2.
    EXPECT_NEAR(pole.transform().position().y, 2 * (1 - 0.06f), 1e-5f);  // frozen, then followed
}

}  // namespace
}  // namespace Quarn
