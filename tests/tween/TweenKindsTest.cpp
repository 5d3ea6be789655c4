// What each tween kind does with a ratio, set up from scene data as levels set it up.
#include <gtest/gtest.h>

#include <string>

#include "core/MnTime.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"
#include "tween/AudioTweens.h"
#include "tween/TransformTweens.h"
#include "tween/TweenBase.h"
#include "tween/TweenGameObject.h"
#include "tween/TweenMotor.h"
#include "tween/TweenPath.h"
#include "tween/UiTweens.h"

namespace Quarn::Tween {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Testing::ExpectNear;

// Feeds ratios straight to the tween components and reads back what they changed, mostly with no
// motor and no frame involved. Each test loads a small level, calls Apply with an object's path
// and a ratio, and checks the object at once. Expected values follow from + (to - from) * ratio
// unless a kind clamps, adds, compares with a threshold or starts from the present state. Apply
// reaches every tween on the object, so tweens that share an object are driven together. State
// carries over between calls, which matters for the kinds that accumulate and for errors that are
// logged once.
class KindsTest : public Engine::Testing::WorldTest {
protected:
    GameObject& Object(const char* path) {
        GameObject* g = world.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    // Hands the ratio to every tween on the object, as a motor would.
    void Apply(const char* path, float ratio) {
        // The base-class cast picks out the tweens of whatever kind and passes over renderers,
        // groups and motors on the same object.
        for (const auto& c : Object(path).Components()) {
            if (auto* t = dynamic_cast<TweenBase*>(c.get())) t->SetBaseRatio(ratio);
        }
    }
};

TEST_F(KindsTest, UiKindsBlendRectanglesGroupsAndGraphicsWithoutClamping) {
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "Image"},
        {"type": "TweenAnchor", "canWork": true, "fromMin": [0, 0], "fromMax": [0.5, 0.5],
         "toMin": [0.5, 0], "toMax": [1, 1]},
        {"type": "TweenAnchoredPosition", "canWork": true, "to": [100, -50, 10]},
        {"type": "TweenCanvasAlpha", "canWork": true, "from": 0.2, "to": 0.6},
        {"type": "TweenGraphicColor", "canWork": true, "from": [1, 0, 0, 0], "to": [0, 0, 1, 1]}
      ]},
      {"name": "Shade", "components": [{"type": "Image"}, {"type": "CanvasGroup"},
        {"type": "TweenGraphicRaycast", "canWork": true, "threshold": 0.5},
        {"type": "TweenCanvasAlpha", "canWork": true, "to": 1, "canvas": "Canvas/Panel"}]}
    ]}]})");
    auto& rect = *Object("Canvas/Panel").GetComponent<Engine::RectTransform>();
    auto& group = *Object("Canvas/Panel").GetComponent<Engine::CanvasGroup>();
    auto& image = *Object("Canvas/Panel").GetComponent<Engine::Graphic>();

    Apply("Canvas/Panel", 0.5f);
    // Between the corners given in the level: the minimum goes from 0 to 0.5 in x, so half way is
    // 0.25, and the maximum from 0.5 to 1, so half way is 0.75.
    EXPECT_EQ(rect.anchorMin(), (Vector2{0.25f, 0}));
    EXPECT_EQ(rect.anchorMax(), (Vector2{0.75f, 0.75f}));
    // The level gives no start, so the blend begins at the default of zero.
    ExpectNear(rect.anchoredPosition3D(), Vector3{50, -25, 5});
    EXPECT_FLOAT_EQ(group.alpha(), 0.4f);
    EXPECT_EQ(image.color(), (Color{0.5f, 0, 0.5f, 0.5f}));

    Apply("Canvas/Panel", 1.2f);  // beyond `to` by a fifth of the way
    ExpectNear(rect.anchoredPosition3D(), Vector3{120, -60, 12});
    EXPECT_NEAR(rect.anchorMin().x, 0.6f, 1e-6f);
    // 0.2 + 0.4 * 1.2 is 0.68, which is past the end value of 0.6 but still a valid alpha.
    EXPECT_FLOAT_EQ(group.alpha(), 0.68f);
    Apply("Canvas/Panel", -0.1f);
    ExpectNear(rect.anchoredPosition3D(), Vector3{-10, 5, -1});

    // A group named in scene data is the one driven, not the object's own.
    auto& own = *Object("Canvas/Shade").GetComponent<Engine::CanvasGroup>();
    auto& shade = *Object("Canvas/Shade").GetComponent<Engine::Graphic>();
    struct Step {
        float ratio;
        bool hits;
    } steps[] = {{0, false}, {0.4f, false}, {0.6f, true}, {0.5f, false}, {1, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ratio);
        Apply("Canvas/Shade", s.ratio);
        EXPECT_EQ(shade.raycastTarget(), s.hits) << "hits only above the threshold";
    }
    // The last step's ratio of 1 arrived at the panel's group, because Shade's alpha tween names
    // Canvas/Panel.
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    EXPECT_FLOAT_EQ(own.alpha(), 1) << "untouched";
}

TEST_F(KindsTest, TransformKindsSetTheLocalPoseOrAddToIt) {
    LoadText(R"({"objects": [
      {"name": "Mover", "components": [
        {"type": "TweenLocalPosition", "canWork": true, "to": [0, 10, 0]}]},
      {"name": "Held", "components": [
        {"type": "TweenLocalPosition", "canWork": true, "isClamped": true, "to": [0, 10, 0]}]},
      {"name": "Turner", "components": [
        {"type": "TweenLocalEuler", "canWork": true, "from": [0, 0, 0], "to": [0, 90, 0]}]},
      {"name": "Grower", "components": [
        {"type": "TweenLocalScale", "canWork": true, "to": [3, 3, 1]}]},
      {"name": "Spinner", "components": [
        {"type": "TweenLocalEulerAdd", "canWork": true, "min": [0, 0, 5], "max": [0, 0, 5]}]}
    ]})");
    Apply("Mover", 0.5f);
    Apply("Held", 0.5f);
    EXPECT_EQ(Object("Mover").transform().localPosition(), (Vector3{0, 5, 0}));
    EXPECT_EQ(Object("Held").transform().localPosition(), (Vector3{0, 5, 0}));
    // The same ratio for both: 10 * 1.1 gives 11 for the open tween, while the clamped one treats
    // it as 1 and stops at 10.
    Apply("Mover", 1.1f);
    Apply("Held", 1.1f);
    ExpectNear(Object("Mover").transform().localPosition(), Vector3{0, 11, 0});
    EXPECT_EQ(Object("Held").transform().localPosition(), (Vector3{0, 10, 0})) << "clamped";

    Apply("Turner", 0.5f);
    ExpectNear(Object("Turner").transform().localEulerAngles(), Vector3{0, 45, 0}, 1e-3f);
    // 1 + (3 - 1) * 0.5 is 2 in x and y. The end value for z is 1, so z does not move.
    Apply("Grower", 0.5f);  // from the default, unit scale
    ExpectNear(Object("Grower").transform().localScale(), Vector3{2, 2, 1});

    // The same 5 degrees added on every ratio, whatever the ratio.
    for (float r : {0.0f, 0.3f, 1.0f, -2.0f}) Apply("Spinner", r);
    ExpectNear(Object("Spinner").transform().localEulerAngles(), Vector3{0, 0, 20}, 1e-3f);
}

TEST_F(KindsTest, SetParentMovesUnderItsTargetOnlyAtTheThreshold) {
    LoadText(R"({"objects": [
      {"name": "Dock", "position": [5, 0, 0], "rotation": [0, 90, 0]},
      {"name": "Boat", "position": [1, 2, 3], "scale": [2, 2, 2], "components": [
        {"type": "TweenSetParent", "canWork": true, "to": "Dock"}]},
      {"name": "Raft", "children": [{"name": "Log", "position": [1, 1, 1], "components": [
        {"type": "TweenSetParent", "canWork": true, "threshold": 0.5}]}]}
    ]})");
    // Kept as a reference because reparenting changes the path by which the object could be found.
    GameObject& boat = Object("Boat");
    Apply("Boat", 0.99f);
    EXPECT_EQ(boat.transform().parent(), nullptr) << "below the default threshold of 1";
    EXPECT_EQ(boat.transform().position(), (Vector3{1, 2, 3}));
    Apply("Boat", 1);
    EXPECT_EQ(boat.transform().parent(), &Object("Dock").transform());
    // The local pose is reset after the move: the boat's own position of (1, 2, 3) and scale of 2
    // are dropped, so it lands exactly on the dock.
    EXPECT_EQ(boat.transform().localPosition(), Vector3::zero());
    EXPECT_EQ(boat.transform().localScale(), Vector3::one());
    ExpectNear(boat.transform().position(), Vector3{5, 0, 0});

    // Without a target: to the scene's root, at the origin.
    GameObject& drifter = Object("Raft/Log");
    // A ratio equal to the threshold is enough here, unlike the raycast kind, which needs more
    // than its threshold.
    Apply("Raft/Log", 0.5f);
    EXPECT_EQ(drifter.transform().parent(), nullptr);
    EXPECT_EQ(drifter.transform().position(), Vector3::zero());
}

TEST_F(KindsTest, TransformBlendsClampTheirRatioAndCloseInStepByStep) {
    LoadText(R"({"objects": [
      {"name": "Start", "position": [0, 0, 0]},
      {"name": "End", "position": [8, 0, 0], "rotation": [0, 90, 0]},
      {"name": "Between", "components": [
        {"type": "TweenTransform", "canWork": true, "from": "Start", "to": "End"}]},
      {"name": "Chaser", "components": [
        {"type": "TweenTransformTo", "canWork": true, "to": "End"}]}
    ]})");
    Apply("Between", 1.5f);
    EXPECT_EQ(Object("Between").transform().position(), (Vector3{8, 0, 0})) << "clamped to 1";
    // Measured from Start and not from where the object was left: it stood at 8 and goes back to 8
    // * 0.25 = 2.
    Apply("Between", 0.25f);
    ExpectNear(Object("Between").transform().position(), Vector3{2, 0, 0});

    // Here the ratio is a share of the distance that remains, so equal ratios give shrinking
    // steps: 0 to 4, 4 to 6, 6 to 7.
    for (float expected : {4.0f, 6.0f, 7.0f}) {
        Apply("Chaser", 0.5f);
        EXPECT_NEAR(Object("Chaser").transform().position().x, expected, 1e-5f);
    }
    // A ratio of 1 covers the whole remainder, so position and rotation both arrive however far
    // the chase had come.
    Apply("Chaser", 1);
    EXPECT_EQ(Object("Chaser").transform().position(), (Vector3{8, 0, 0}));
    ExpectNear(Object("Chaser").transform().eulerAngles(), Vector3{0, 90, 0}, 1e-3f);
}

TEST_F(KindsTest, TheObjectKindShowsItsObjectAboveTheThresholdAndPausesItsOwnMotor) {
    LoadText(R"({"objects": [
      {"name": "Flag", "components": [
        {"type": "TweenGameObject", "canWork": true},
        {"type": "TweenMotor", "iteration": 0, "targets": ["Flag"], "enabled": false}]}
    ]})");
    GameObject& flag = Object("Flag");
    // The order hides and shows in turn, so the object must still be found and its tween still act
    // while it is inactive. A ratio of 0.01 shows it, so the default threshold lies below that.
    for (float r : {0.0f, 0.01f, -0.5f, 1.0f}) {
        Apply("Flag", r);
        EXPECT_EQ(flag.activeSelf(), r > 0) << r;
    }
    // Its endless motor, run back from the end, hides the object at 0 and is paused with it.
    auto& motor = *flag.GetComponent<TweenMotor>();
    // Set by hand, as the level has no MnTime component. Two steps of 0.5 s cover the motor's
    // default leg of 1 s.
    MnTime::unscaledDeltaTime = 0.5f;
    motor.PlayForcedReverse();
    // Back from 1 s to 0.5 s, a ratio above 0, so the object stays visible and the motor goes on
    // running.
    world.Run(1);
    EXPECT_TRUE(flag.activeSelf());
    world.Run(1);
    EXPECT_FALSE(flag.activeSelf());
    // The motor's own flag is untouched. It stands still because its object is inactive, which is
    // why the two checks differ.
    EXPECT_TRUE(motor.enabled());
    EXPECT_FALSE(motor.isActiveAndEnabled());
}

TEST_F(KindsTest, AKindWithNothingToActOnSaysSoOnceAndAppliesNothing) {
    LoadText(R"({"objects": [
      {"name": "Bare", "components": [
        {"type": "TweenCanvasAlpha", "canWork": true, "to": 1},
        {"type": "TweenGraphicColor", "canWork": true},
        {"type": "TweenTransformTo", "canWork": true},
        {"type": "TweenMaterialColor", "canWork": true}]}
    ]})");
    Apply("Bare", 0.5f);
    // Ratios go to four tweens twice, so a count of four means one message for each tween and not
    // one for each ratio.
    Apply("Bare", 0.7f);
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "TweenCanvasAlpha on Bare: no CanvasGroup on its object; the ratio is not "
                        "applied"));
    EXPECT_TRUE(log.Contains(LogType::Error, "TweenGraphicColor on Bare: no Graphic"));
    EXPECT_TRUE(log.Contains(LogType::Error, "TweenTransformTo on Bare: scene data names no"));
    EXPECT_TRUE(log.Contains(LogType::Error, "TweenMaterialColor on Bare: scene data names no"));

    // A component that turns up later is found and driven.
    auto& group = Object("Bare").AddComponent<Engine::CanvasGroup>();
    // The alpha runs from the default 0 to 1, so the ratio comes through as 0.25. The count below
    // stays at four, since the other three tweens still have nothing to drive but have already
    // said so.
    Apply("Bare", 0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
    EXPECT_EQ(log.Count(LogType::Error), 4);
}

TEST_F(KindsTest, ColoursOfMaterialsSpritesAndVolumesBlend) {
    // Written before the level is loaded, because the renderers and the tween name this file.
    WriteContent("materials/Paint.json",
                 R"({"shader": "Standard", "colors": {"_Color": [1, 1, 1]}})");
    LoadText(R"({"objects": [
      {"name": "Sign", "components": [{"type": "SpriteRenderer"},
        {"type": "TweenRendererSpriteColor", "canWork": true, "from": [0, 0, 0, 1], "to": [1, 1, 0, 1]}]},
      {"name": "Car A", "components": [{"type": "MeshRenderer", "materials": ["materials/Paint.json"]}]},
      {"name": "Car B", "components": [{"type": "MeshRenderer", "materials": ["materials/Paint.json"]}]},
      {"name": "Painter", "components": [{"type": "TweenMaterialColor", "canWork": true,
        "material": "materials/Paint.json", "propertyName": "_Tint", "to": [0, 0, 1, 1]}]},
      {"name": "Radio", "components": [{"type": "AudioSource", "volume": 0.5},
        {"type": "TweenAudioVolume", "canWork": true, "from": 0.2, "to": 0.8}]}
    ]})");
    Apply("Sign", 0.5f);
    EXPECT_EQ(Object("Sign").GetComponent<Engine::SpriteRenderer>()->color(),
              (Color{0.5f, 0.5f, 0, 1}));
    Apply("Painter", 0.5f);
    // Both cars load the same path and see the colour, so the tween changes the one shared
    // material. The file defines no _Tint; the tween adds it, blending from the default of zero in
    // all four channels.
    for (const char* car : {"Car A", "Car B"}) {
        const auto material = Object(car).GetComponent<Engine::Renderer>()->sharedMaterial();
        EXPECT_EQ(material->GetColor("_Tint"), (Color{0, 0, 0.5f, 0.5f})) << car;
    }
    Apply("Radio", 0.5f);
    EXPECT_FLOAT_EQ(Object("Radio").GetComponent<Engine::AudioSource>()->volume(), 0.5f);
    // The first ratio gave 0.5, the volume the source already had. This one gives 0.2 + 0.6 * 0.25
    // = 0.35 and so shows that the tween really writes.
    Apply("Radio", 0.25f);
    EXPECT_FLOAT_EQ(Object("Radio").GetComponent<Engine::AudioSource>()->volume(), 0.35f);
}

TEST_F(KindsTest, PathsPointsAndPivotsAreSceneDataThatDoesNothing) {
    // Route names A and B before they appear in the level, so references must be resolved after
    // the objects exist.
    LoadText(R"({"objects": [
      {"name": "Route", "position": [1, 2, 3], "components": [{"type": "TweenPivot"},
        {"type": "TweenPath", "canWork": true, "tweenPoints": ["A", "B"]}]},
      {"name": "A", "components": [{"type": "TweenPoint", "speed": 2}]},
      {"name": "B", "components": [{"type": "TweenPoint"}]}
    ]})");
    auto& path = *Object("Route").GetComponent<TweenPath>();
    // Asserted, as the lines below index both points.
    ASSERT_EQ(path.tweenPoints.Length(), 2);
    EXPECT_EQ(path.tweenPoints[0]->speed, 2);
    EXPECT_EQ(path.tweenPoints[1]->speed, 1);
    Apply("Route", 0.5f);
    EXPECT_EQ(Object("Route").transform().position(), (Vector3{1, 2, 3}));
}

TEST_F(KindsTest, TheMixerKindFadesTheGameMixersParameterFromWhereItStands) {
    WriteContent("mixers/Main.json", R"({"groups": [{"name": "Music", "volume": -6}],
        "exposed": [{"name": "refMasterMusic", "group": "Music"}]})");
    LoadText(R"({"objects": [
      {"name": "Fader", "components": [
        {"type": "TweenAudioMixerFloat", "canWork": true, "key": "refMasterMusic", "to": -40},
        {"type": "TweenAudioMixerFloat", "canWork": true, "key": "refMissing"}]},
      {"name": "Managers", "components": [{"type": "MnMixer", "audioMixer": "mixers/Main.json"}]}
    ]})");
    // Loading the path again gives access to the mixer that the MnMixer component uses, so what
    // the tween writes can be read here.
    auto mixer = Engine::AudioMixer::Load("mixers/Main.json");
    auto level = [&mixer] {
        // Starts at a value that no check expects, so a failed read cannot pass for a result.
        float v = 99;
        mixer->GetFloat("refMasterMusic", v);
        return v;
    };
    Apply("Fader", 0.25f);
    // 0 + (-40) * 0.25 is -10: the start is the tween's default of 0 and not the group's own
    // volume of -6.
    EXPECT_FLOAT_EQ(level(), -10);
    // With the call above these are six ratios for the tween whose key is missing, against one
    // logged error. They also leave the level at -40 * 0.5 = -20 for SetTarget to start from.
    for (int i = 0; i < 5; ++i) Apply("Fader", 0.5f);
    EXPECT_EQ(log.Count(LogType::Error), 1) << "the missing parameter is named once";
    EXPECT_TRUE(log.Contains(LogType::Error, "no exposed parameter \"refMissing\""));

    auto& fader = *Object("Fader").GetComponent<TweenAudioMixerFloat>();
    fader.SetTarget(0);  // from wherever it stands: -20 now
    EXPECT_FLOAT_EQ(fader.from, -20);
    Apply("Fader", 0.5f);
    // Half way from the captured -20 to the new target of 0.
    EXPECT_FLOAT_EQ(level(), -10);
    // -20 + 20 * 2 works out at 20.
    Apply("Fader", 2);  // beyond the loudest the mixer allows
    EXPECT_FLOAT_EQ(level(), 20);

    Engine::DestroyImmediate(Object("Managers"));
    // With a mixer to write to, this ratio would have set -10. The level staying at 20 shows that
    // nothing was applied.
    Apply("Fader", 0.5f);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "TweenAudioMixerFloat on Fader: no MnMixer in the scene"));
    EXPECT_FLOAT_EQ(level(), 20);
}

}  // namespace
}  // namespace Quarn::Tween
