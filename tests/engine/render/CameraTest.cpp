// The camera model: the main camera, the mapping between world and screen, and its checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/world/World.h"
#include "support/ExpectNear.h"
#include "support/ScreenSize.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Fixes the screen at 800 by 400 for each test, which every pixel position and the aspect of 2
// below rest on.
class CameraTest : public WorldTest {
protected:
    ScreenSize screen{800, 400};

    // Cameras are untagged unless a test asks for a tag, so Camera::main() passes over them by
    // default.
    static Camera& Make(const char* name, const char* tag = "Untagged") {
        GameObject& g = GameObject::Create(name);
        g.tag = tag;
        return g.AddComponent<Camera>();
    }

    std::string LoadError(const std::string& components) {
        try {
            LoadText(R"({"objects": [
  {"name": "Eye",
   "components": [)" + components +
                         R"(]}
]})",
                     "levels/Cam.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Make("Overlay");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = Make("First", "MainCamera");
    Camera& second = Make("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);  // enabled again: now behind the second
    EXPECT_EQ(Camera::main(), &second);
    // Deactivating the object takes its camera out of the choice just as disabling the camera
    // does.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    // The tag is changed with no enabling or disabling in between, so main() has to go by the tag
    // as it is at the time of the call.
    first.gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    first.gameObject().tag = "MainCamera";
    // The second camera is still inactive, so with the first destroyed none is left.
    DestroyImmediate(first.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, DefaultsAndAspectFromTheScreen) {
    Camera& c = Make("Eye");
    EXPECT_EQ(c.fieldOfView(), 60);
    EXPECT_FLOAT_EQ(c.nearClipPlane(), 0.3f);
    EXPECT_EQ(c.farClipPlane(), 1000);
    // The aspect belongs to the screen and not to one camera, hence the static call: 800 / 400 =
    // 2.
    EXPECT_FLOAT_EQ(Camera::aspect(), 2.0f);
}

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
    Camera& c = Make("Eye");
    c.SetFieldOfView(90);  // half the screen's height spans one metre at one metre
    Transform& t = c.transform();
    t.SetPosition({1, 2, 3});

    // The z of a screen point is the distance ahead of the camera in metres. For the last case, z
    // 8 is 5 m ahead of the camera's 3, where the view reaches 5 m up and down and 10 m to each
    // side. The point lies 5 m left, half of that reach, so x is 400 - 200 = 200, and 5 m down, so
    // y is 0.
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{1, 2, 13}, {400, 200, 10}},   // straight ahead: the centre
        {{1, 12, 13}, {400, 400, 10}},  // top edge
        {{1, -8, 13}, {400, 0, 10}},    // bottom edge: the origin is at the bottom
        {{21, 2, 13}, {800, 200, 10}},  // right edge: aspect 2
        {{-4, -3, 8}, {200, 0, 5}},     // left quarter, bottom, nearer
    };
    // The two mappings must undo each other as long as the depth is carried along in z.
    for (const Case& k : cases) {
        ExpectNear(c.WorldToScreenPoint(k.world), k.screen, 1e-3f);
        ExpectNear(c.ScreenToWorldPoint(k.screen), k.world, 1e-4f);
    }

    // Turned to face world +X: screen right is world -Z.
    t.SetEulerAngles({0, 90, 0});
    // Depth now runs along world X: 11 - 1 = 10. In the next check z is 20 m below the camera's 3,
    // which at that depth is the full half width, so the point sits on the right edge.
    ExpectNear(c.WorldToScreenPoint({11, 2, 3}), {400, 200, 10}, 1e-3f);
    ExpectNear(c.WorldToScreenPoint({11, 2, -17}), {800, 200, 10}, 1e-3f);
    ExpectNear(c.ScreenToWorldPoint({800, 400, 10}), {11, 12, -17}, 1e-3f);
}

TEST_F(CameraTest, ARayStartsOnTheNearPlaneAndRunsThroughThePixel) {
    Camera& c = Make("Eye");
    c.transform().SetPosition({0, 1, 0});
    // The z of 123 has no effect: the ray still starts on the near plane, 0.3 ahead.
    Ray centre = c.ScreenPointToRay({400, 200, 123});
    ExpectNear(centre.origin, {0, 1, 0.3f});
    ExpectNear(centre.direction, {0, 0, 1});

    // Away from the centre the origin is 0.3 ahead measured along the view axis, not 0.3 from the
    // eye along the ray. The direction is still of length 1.
    Ray corner = c.ScreenPointToRay({800, 400, 0});
    EXPECT_NEAR(corner.direction.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(corner.origin.z, 0.3f, 1e-5f);
    // Any point along it lands on the same pixel.
    Vector3 far = c.WorldToScreenPoint(corner.GetPoint(50));
    EXPECT_NEAR(far.x, 800, 1e-2f);
    EXPECT_NEAR(far.y, 400, 1e-2f);
}

TEST_F(CameraTest, BadValuesFromCodeAreRefusedWithOneErrorLine) {
    Camera& c = Make("Eye");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limits themselves are refused: 0 and 180 for the angle, and a near plane equal to the
    // far plane or the reverse. NaN needs care in such checks, as every ordered comparison with it
    // is false.
    c.SetFieldOfView(0);
    c.SetFieldOfView(-5);
    c.SetFieldOfView(180);
    c.SetFieldOfView(nan);
    c.SetNearClipPlane(0);
    c.SetNearClipPlane(1000);
    c.SetFarClipPlane(0.3f);
    c.SetFarClipPlane(std::numeric_limits<float>::infinity());
    // Eight refused calls, eight errors: one for each.
    EXPECT_EQ(log.Count(LogType::Error), 8);
    EXPECT_TRUE(log.Has(
        LogType::Error,
        "Camera.fieldOfView on \"Eye\": refused 0 (must be finite, above 0 and below 180)"));
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Camera.nearClipPlane on \"Eye\": refused 1000 (must be "
                        "below farClipPlane 1000)"));
    EXPECT_EQ(c.fieldOfView(), 60);
    EXPECT_FLOAT_EQ(c.nearClipPlane(), 0.3f);
    EXPECT_EQ(c.farClipPlane(), 1000);

    // The far plane has to move first. With it still at 1000, a near plane of 2000 would be
    // refused.
    c.SetFarClipPlane(5000);
    c.SetNearClipPlane(2000);
    c.SetFieldOfView(35);
    EXPECT_EQ(c.farClipPlane(), 5000);
    EXPECT_EQ(c.nearClipPlane(), 2000);
    EXPECT_EQ(c.fieldOfView(), 35);
    EXPECT_EQ(log.Count(LogType::Error), 8);
}

TEST_F(CameraTest, SceneDataSetsTheFieldsAndBadOnesAreLoadErrors) {
    EXPECT_EQ(
        LoadError(
            R"({"type": "Camera", "farClipPlane": 50, "nearClipPlane": 40, "fieldOfView": 30})"),
        "");
    // The successful load above left this object in the world.
    Camera& c = *world.Find("Eye")->GetComponent<Camera>();
    EXPECT_EQ(c.fieldOfView(), 30);
    EXPECT_EQ(c.nearClipPlane(), 40);
    EXPECT_EQ(c.farClipPlane(), 50);

    // The fields to load, the one the error must name and a part of the message. 1e39 is too large
    // for a float, so it counts as not finite. In the two cases that give both planes, the error
    // names the one written second, since it is the one that clashes with a value already taken.
    struct Case {
        const char* fields;
        const char* field;
        const char* message;
    } cases[] = {
        {R"("fieldOfView": 0)", "fieldOfView", "must be finite, above 0 and below 180"},
        {R"("fieldOfView": 180)", "fieldOfView", "must be finite, above 0 and below 180"},
        {R"("fieldOfView": 1e39)", "fieldOfView", "must be finite, above 0 and below 180"},
        {R"("nearClipPlane": -1)", "nearClipPlane", "must be finite, above 0"},
        {R"("farClipPlane": 10, "nearClipPlane": 10)", "nearClipPlane",
         "must be below farClipPlane 10"},
        {R"("nearClipPlane": 5, "farClipPlane": 2)", "farClipPlane",
         "must be above nearClipPlane 5"},
        {R"("farClipPlane": 1e39)", "farClipPlane", "must be finite"},
    };
    // The level's path, the line, the field and the reason must all be in the one message, so that
    // whoever wrote the level can find the value.
    for (const Case& k : cases) {
        std::string what = LoadError(std::string(R"({"type": "Camera", )") + k.fields + "}");
        EXPECT_NE(what.find("levels/Cam.json"), std::string::npos) << what;
        EXPECT_NE(what.find(":3"), std::string::npos) << what;  // the component's line
        EXPECT_NE(what.find(k.field), std::string::npos) << what;
        EXPECT_NE(what.find(k.message), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
