/*
 * Checks a component that remembers an object's local pose and moves the object relative to it,
 * and the free functions that blend or reset transforms. The pose is remembered when the component
 * is created, so the fixtures place the object first and add the component afterwards. Offset
 * calls start from the remembered pose and can be repeated without building up, while Add calls
 * start from the present pose and do build up. The last tests drive the same operations by name,
 * through messages and through hooks set up in scene data.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/Value.h"
#include "engine/world/World.h"
#include "motion/ExtTransform.h"
#include "motion/xTransform.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using Engine::GameObject;
using Engine::Transform;

using Engine::Testing::ExpectNear;

// A quaternion and its negative are the same rotation, with a dot product of 1 or -1, so the sign
// is dropped.
void ExpectSameRotation(Quaternion a, Quaternion b, float eps = 1e-5f) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, eps);
}

// A fresh world, emptied at the end.
struct TransformTools : Engine::Testing::WorldTest {};

// An object posed before its xTransform is created, as a scene object is when loaded.
struct Posed : Engine::Testing::WorldTest {
    GameObject& object = GameObject::Create("Part");
    Transform& t = object.transform();
    xTransform* x = nullptr;

    void SetUp() override {
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalEulerAngles({10, 20, 30});
        t.SetLocalScale({2, 2, 2});
        // Added last, since creation reads the pose set above.
        x = &object.AddComponent<xTransform>();
    }
};

TEST_F(Posed, CreationRemembersTheActualPose) {
    ExpectNear(x->defaultLocalPosition, {1, 2, 3});
    ExpectNear(x->defaultLocalEuler, {10, 20, 30});
    ExpectNear(x->defaultLocalScale, {2, 2, 2});
}

TEST_F(TransformTools, RememberedPoseTypedInBeforeCreationDoesNotSurvive) {
    GameObject& o = GameObject::Create("Waiting");
    // Adding a component to an inactive object puts off its creation until the object is
    // activated, which leaves a gap in which the fields can be written.
    o.SetActive(false);
    o.transform().SetLocalPosition({0, 4, 0});
    auto& x = o.AddComponent<xTransform>();
    // Not created yet: the constructed values.
    EXPECT_EQ(x.defaultLocalPosition, Vector3::zero());
    EXPECT_EQ(x.defaultLocalEuler, Vector3::zero());
    EXPECT_EQ(x.defaultLocalScale, Vector3::one());
    x.defaultLocalPosition = {9, 9, 9};
    x.defaultLocalScale = {5, 5, 5};
    o.SetActive(true);
    // Activation reads the actual pose and overwrites both the 9s and the 5s typed in above.
    EXPECT_EQ(x.defaultLocalPosition, (Vector3{0, 4, 0}));
    EXPECT_EQ(x.defaultLocalScale, Vector3::one());
}

TEST_F(Posed, OffsetsStartFromTheRememberedPoseAndAddsFromThePresentOne) {
    t.SetLocalPosition({4, 2, 5});
    // Y becomes the remembered 2 plus 5. X and Z keep the present 4 and 5, not the remembered 1
    // and 3, and the second call gives the same result.
    x->LocalPositionOffsetY(5);
    EXPECT_EQ(t.localPosition(), (Vector3{4, 7, 5}));
    x->LocalPositionOffsetY(5);
    EXPECT_EQ(t.localPosition(), (Vector3{4, 7, 5}));

    t.SetLocalPosition({1, 2, 3});
    x->LocalPositionAddY(5);
    x->LocalPositionAddY(5);
    // Two adds build up: 2 + 5 + 5.
    EXPECT_EQ(t.localPosition(), (Vector3{1, 12, 3}));
    for (int i = 0; i < 3; ++i) x->LocalPositionAddZ(1);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 12, 6}));
    x->LocalPositionAddX(-1);
    EXPECT_EQ(t.localPosition(), (Vector3{0, 12, 6}));

    // The whole-vector offset puts all three axes at the remembered value plus 1, so the earlier
    // adds are gone.
    x->LocalPositionOffset({1, 1, 1});
    EXPECT_EQ(t.localPosition(), (Vector3{2, 3, 4}));
    x->LocalPositionAdd({1, 1, 1});
    EXPECT_EQ(t.localPosition(), (Vector3{3, 4, 5}));
    // An offset of 0 returns X alone to its remembered 1; Y keeps the 4 that the add left.
    x->LocalPositionOffsetX(0);
    x->LocalPositionOffsetZ(-3);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 4, 0}));
}

TEST_F(Posed, ScaleOffsetsAreSumsNotProducts) {
    x->LocalScaleOffset({1, 1, 1});
    // 2 + 1 = 3, where a product would have left 2.
    EXPECT_EQ(t.localScale(), (Vector3{3, 3, 3}));
    x->LocalScaleAdd({1, 0, 0});
    x->LocalScaleAddY(0.5f);
    x->LocalScaleAddZ(-1);
    EXPECT_EQ(t.localScale(), (Vector3{4, 3.5f, 2}));
    x->LocalScaleOffsetX(1);
    x->LocalScaleOffsetY(0);
    x->LocalScaleOffsetZ(-2);
    // The adds above are replaced axis by axis: 2 + 1, 2 + 0 and 2 - 2.
    EXPECT_EQ(t.localScale(), (Vector3{3, 2, 0}));
    x->LocalScaleAddX(1);
    EXPECT_EQ(t.localScale(), (Vector3{4, 2, 0}));
}

TEST_F(Posed, EulerOperationsPerAxisAndWhole) {
    x->LocalEulerOffsetY(5);
    ExpectNear(t.localEulerAngles(), {10, 25, 30});
    x->LocalEulerAddZ(10);
    x->LocalEulerAddX(-5);
    x->LocalEulerAddY(1);
    // X is 10 - 5 and Z is 30 + 10. Y adds 1 to the 25 that the offset set.
    ExpectNear(t.localEulerAngles(), {5, 26, 40});
    x->LocalEulerOffsetX(0);
    x->LocalEulerOffsetZ(5);
    // X is back at its remembered 10 and Z is 30 + 5, while Y is left at 26.
    ExpectNear(t.localEulerAngles(), {10, 26, 35});
    x->LocalEulerOffset({0, 0, 0});
    ExpectNear(t.localEulerAngles(), {10, 20, 30});
    x->LocalEulerAdd({5, 5, 5});
    ExpectNear(t.localEulerAngles(), {15, 25, 35});
}

TEST_F(TransformTools, PitchAddsPastAQuarterTurnKeepTurning) {
    // A pitch above 90 reads back from the rotation as another set of angles; adding to X again
    // must still turn about X by the amount asked.
    GameObject& o = GameObject::Create("Pitch");
    auto& x = o.AddComponent<xTransform>();
    // The second call reaches 100, which can read back as 80 with Y and Z turned by 180. Adding 50
    // to that reading would give a pitch of 50 instead of 150, so the angles last written have to
    // be carried on.
    for (int i = 0; i < 3; ++i) x.LocalEulerAddX(50);
    ExpectSameRotation(o.transform().localRotation(), Quaternion::Euler(150, 0, 0));
    // The offset replaces only Y, and the pitch of 150 has to come through it unchanged.
    x.LocalEulerOffsetY(10);
    ExpectSameRotation(o.transform().localRotation(), Quaternion::Euler(150, 10, 0));

    // Once something else turns the object, the present angles come from its rotation again.
    o.transform().SetLocalEulerAngles({0, 90, 0});
    // The angles carried from the calls above no longer match the rotation. Using them would bring
    // back the old pitch, where 10 and 90 are expected.
    x.LocalEulerAddX(10);
    ExpectSameRotation(o.transform().localRotation(), Quaternion::Euler(10, 90, 0));
}

TEST_F(Posed, ResetToDefaultRestoresTheRememberedPoseScaleIncluded) {
    x->LocalPositionAdd({5, 5, 5});
    x->LocalEulerAddX(120);
    x->LocalScaleOffsetY(7);
    x->ResetToDefault();
    ExpectNear(t.localPosition(), {1, 2, 3});
    // Compared as a rotation, since the same pose can be read back as different sets of angles.
    ExpectSameRotation(t.localRotation(), Quaternion::Euler(10, 20, 30));
    ExpectNear(t.localScale(), {2, 2, 2});

    t.SetLocalPosition({0, 1, 0});
    t.SetLocalScale({1, 1, 1});
    // Replaces the remembered pose with the present one, so the reset below goes here and not to
    // the pose at creation.
    x->SetDefault();
    x->LocalPositionAddY(3);
    x->LocalScaleAdd({1, 1, 1});
    x->ResetToDefault();
    ExpectNear(t.localPosition(), {0, 1, 0});
    ExpectNear(t.localScale(), {1, 1, 1});
}

// The names are put together from property, operation and axis, which covers 24 methods: three
// properties, two operations, and for each the whole vector and three single axes. A renamed
// method would break scene data that calls it by name.
TEST_F(Posed, EveryOperationCanBeCalledByName) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find("xTransform");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"defaultLocalPosition", "defaultLocalEuler", "defaultLocalScale"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    for (const char* prop : {"LocalPosition", "LocalEuler", "LocalScale"}) {
        for (const char* op : {"Offset", "Add"}) {
            std::string whole = std::string(prop) + op;
            const Engine::MethodInfo* m = type->FindMethod(whole);
            // Stops the test here, because the pointer is used on the next line.
            ASSERT_NE(m, nullptr) << whole;
            EXPECT_EQ(m->argument, Engine::ValueKind::Vector3);
            for (const char* axis : {"X", "Y", "Z"}) {
                const Engine::MethodInfo* a = type->FindMethod(whole + axis);
                ASSERT_NE(a, nullptr) << whole + axis;
                EXPECT_EQ(a->argument, Engine::ValueKind::Float);
            }
        }
    }
    // SendMessage returns how many receivers took the call; 1 means that xTransform alone
    // answered.
    EXPECT_EQ(object.SendMessage("LocalPositionAddY", Engine::Value(5.0f)), 1);
    EXPECT_EQ(object.SendMessage("LocalScaleOffset", Engine::Value(Vector3{1, 1, 1})), 1);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 7, 3}));
    EXPECT_EQ(t.localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(object.SendMessage("ResetToDefault"), 1);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 3}));
}

struct Three : Engine::Testing::WorldTest {
    Transform& a = GameObject::Create("A").transform();
    Transform& from = GameObject::Create("From").transform();
    Transform& to = GameObject::Create("To").transform();
    void SetUp() override {
        from.SetPositionAndRotation({0.1f, 0.2f, 0.3f}, Quaternion::Euler(0, 10, 0));
        to.SetPositionAndRotation({1.7f, -3.1f, 9.3f}, Quaternion::Euler(20, 100, 5));
    }
};

// A factor outside 0 to 1 is held at the nearer end, so 1.5 gives the end pose and -1 the start
// pose.
TEST_F(Three, LerpBlendsAndClampsOntoTheEnds) {
    struct Case {
        float t;
        Transform* expected;
    } ends[] = {{1.5f, &to}, {1, &to}, {-1, &from}, {0, &from}};
    for (const auto& c : ends) {
        ExtTransform::Lerp(a, from, to, c.t);
        // Compared exactly: with fractions like these, from + (to - from) * 1 can miss the end by
        // a rounding error in float.
        EXPECT_EQ(a.position(), c.expected->position()) << c.t;
        ExpectSameRotation(a.rotation(), c.expected->rotation(), 1e-6f);
    }
    ExtTransform::Lerp(a, from, to, 0.5f);
    // Halfway on each axis: (0.1 + 1.7) / 2, (0.2 - 3.1) / 2 and (0.3 + 9.3) / 2.
    ExpectNear(a.position(), {0.9f, -1.45f, 4.8f});
    ExpectSameRotation(a.rotation(), Quaternion::Slerp(from.rotation(), to.rotation(), 0.5f));
}

TEST_F(Three, LerpWorksInWorldSpaceUnderAParent) {
    Transform& parent = GameObject::Create("Parent").transform();
    parent.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    // With the parent moved, turned and scaled, world values written as local ones would land
    // somewhere else.
    parent.SetLocalScale({2, 2, 2});
    a.SetParent(&parent);
    ExtTransform::Lerp(a, from, to, 1);
    ExpectNear(a.position(), to.position());
    ExpectSameRotation(a.rotation(), to.rotation());
}

TEST_F(Three, LerpToClosesInStepByStepAndLandsOnOne) {
    a.SetPositionAndRotation(from.position(), from.rotation());
    float gap = Vector3::Distance(a.position(), to.position());
    for (int i = 0; i < 5; ++i) {
        // Each call starts from where the object is now, so the distance halves every time and is
        // 1/32 of the first after five calls.
        ExtTransform::LerpTo(a, to, 0.5f);
        float next = Vector3::Distance(a.position(), to.position());
        EXPECT_NEAR(next, gap * 0.5f, 1e-4f);
        gap = next;
    }
    EXPECT_LT(Quaternion::Angle(a.rotation(), to.rotation()),
              Quaternion::Angle(from.rotation(), to.rotation()));
    // A factor of 3 counts as 1 and lands on the target; the -2 further down counts as 0 and moves
    // nothing.
    ExtTransform::LerpTo(a, to, 3);
    EXPECT_EQ(a.position(), to.position());
    ExpectSameRotation(a.rotation(), to.rotation(), 1e-6f);
    Vector3 before = a.position();
    ExtTransform::LerpTo(a, from, -2);
    EXPECT_EQ(a.position(), before);
}

TEST_F(TransformTools, ResetZeroesThePoseAndTheScaleOnlyWhenAsked) {
    Transform& t = GameObject::Create("Spawned").transform();
    for (bool resetScale : {false, true}) {
        // Posed again in each pass, because the reset of the first pass has already cleared
        // position and rotation.
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalEulerAngles({10, 20, 30});
        t.SetLocalScale({4, 5, 6});
        ExtTransform::Reset(t, resetScale);
        EXPECT_EQ(t.localPosition(), Vector3::zero());
        EXPECT_EQ(t.localRotation(), Quaternion::identity());
        // Without the flag the uneven scale has to survive as it was.
        EXPECT_EQ(t.localScale(), resetScale ? Vector3::one() : (Vector3{4, 5, 6}));
    }
}

}  // namespace
}  // namespace Quarn

namespace Quarn {
namespace {

// A scene control with a float event, as a slider raises its value.
struct MotionSlider : Engine::Component {
    Engine::BasicHook<float> onValue;
    static void Bind(Engine::TypeBuilder<MotionSlider>& type) {
        // Makes the hook a field that scene data can fill under this name.
        type.Field("onValue", &MotionSlider::onValue);
    }
};
// Registers the type during static initialisation, before the tests run. The text has to match the
// "type" used in the scene data below.
const Engine::Registered<MotionSlider> registeredSlider("MotionSlider");

// The first hook entry has no argument of its own and passes on the raised value; the second has a
// fixed 10.0, which is used whatever is raised.
TEST_F(TransformTools, ValuesTypedIntoTheRememberedPoseGiveWayToTheLoadedPoseAndHooksDriveIt) {
    LoadText(R"({"objects": [
        {"name": "Door", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 2, 1],
         "components": [{"type": "xTransform", "defaultLocalPosition": [9, 9, 9],
                         "defaultLocalScale": [5, 5, 5]}]},
        {"name": "Slider", "components": [{"type": "MotionSlider", "onValue": [
            {"target": "Door", "component": "xTransform", "method": "LocalPositionOffsetY"},
            {"target": "Door", "component": "xTransform", "method": "LocalEulerAddY",
             "argument": 10.0}]}]}
    ]})");
    GameObject* door = world.Find("Door");
    ASSERT_NE(door, nullptr);
    auto* x = door->GetComponent<xTransform>();
    ASSERT_NE(x, nullptr);
    // The typed 9s and 5s are gone: creation came after they were loaded and took the object's own
    // pose.
    ExpectNear(x->defaultLocalPosition, {1, 2, 3});
    ExpectNear(x->defaultLocalEuler, {0, 90, 0});
    ExpectNear(x->defaultLocalScale, {1, 2, 1});

    auto* slider = world.Find("Slider")->GetComponent<MotionSlider>();
    slider->onValue.Raise(0.5f);
    slider->onValue.Raise(0.25f);
    // The offset starts from the remembered 2 each time, so only the last raise counts and gives
    // 2.25, not 2.75.
    ExpectNear(door->transform().localPosition(), {1, 2.25f, 3});
    // The add builds up instead: 90 plus two fixed turns of 10.
    ExpectNear(door->transform().localEulerAngles(), {0, 110, 0});
}

}  // namespace
}  // namespace Quarn
