// The driving cameras: the switch and its wrap, the choice kept in the settings and taken up by
// the next drive, the reference objects, the inside view's name, the outside view's follow
// camera and the points a vehicle brings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "BuildPaths.h"
#include "engine/ui/PointerEvents.h"
#include "game/ButtonCamera.h"
#include "game/CustomCamera.h"
#include "game/MnCamera.h"
#include "save/MnSave.h"
#include "support/CatalogueFixture.h"
#include "vehicle/FollowCamera.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::LogType;

class DriveCameraTest : public Testing::CatalogueTest {
protected:
    // A driving level with three camera points (0 under the camera manager), a reference object
    // for cameras 0 and 2 and none for 1, and the camera button. `settings` holds the saved
    // settings' first-run values.
    void Drive(const std::string& settings = "{}") {
        LoadText(R"({"objects": [
          {"name": "Managers", "components": [
            {"type": "MnAsset", "dbPart": "catalogue/Parts.json"},
            {"type": "MnSave", "settings": )" +
                 settings + R"(}]},
          {"name": "Cameras", "components": [
            {"type": "MnCamera", "pivotCamera": "Rig", "point": ["Cameras/P0", "P1", "P2"],
             "unparent": ["Cameras/P0"], "refPoint": ["Ref0", null, "Ref2"],
             "keyCamera": {"_dictionary": [{"key": "Outer", "value": 0},
                                           {"key": "Inner", "value": 2}]}}],
           "children": [{"name": "P0", "position": [0, 2, -4]}]},
          {"name": "P1", "position": [0, 1, 1]},
          {"name": "P2", "position": [-0.3, 1, 0]},
          {"name": "Ref0"}, {"name": "Ref2"},
          {"name": "Rig", "position": [9, 9, 9]},
          {"name": "Button", "components": [{"type": "ButtonCamera"}]}]})");
        world.Frame();
        ref0 = world.FindByName("Ref0");
        ref2 = world.FindByName("Ref2");
        snaps.clear();
        MnCamera::ins->onSnap.Add(this, [this](std::uint8_t i) { snaps.push_back(i); });
    }
    void WriteCatalogue() {
        WriteBody(0);
        WriteParts({{"Body", {"Body0"}}});
    }
    static MnCamera& Cameras() { return *MnCamera::ins.Get(); }
    Engine::Transform& Rig() { return world.FindByName("Rig")->transform(); }
    void Click() { world.FindByName("Button")->GetComponent<ButtonCamera>()->OnPointerClick({}); }
    std::uint8_t Saved() const { return MnSave::ins->settings.Camera(); }

    std::vector<int> snaps;
    Engine::GameObject* ref0 = nullptr;  // found while shown
    Engine::GameObject* ref2 = nullptr;
};

TEST_F(DriveCameraTest, SetupTakesTheSavedChoiceWrappedAndTheButtonCyclesAndSavesEachSwitch) {
    WriteCatalogue();
    Drive(R"({"camera": 5})");
    EXPECT_EQ(Rig().parent(), nullptr);  // the rig stays where the scene put it until set-up
    Cameras().Setup();
    EXPECT_TRUE(log.Has(LogType::Log, "MnCamera Setup"));
    EXPECT_EQ(world.FindByName("P0")->transform().parent(), nullptr);  // detached
    EXPECT_EQ(Cameras().indexCurrent, 2);  // 5 wrapped into three points
    EXPECT_EQ(Saved(), 2);
    EXPECT_EQ(Rig().parent(), &world.FindByName("P2")->transform());
    EXPECT_EQ(Rig().localPosition(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(Rig().position(), (Engine::Vector3{-0.3f, 1, 0}));

    Click();  // from the last camera to the first
    EXPECT_TRUE(log.Has(LogType::Log, "原生调用成功"));
    EXPECT_EQ(Cameras().indexCurrent, 0);
    EXPECT_EQ(Saved(), 0);
    EXPECT_EQ(Rig().parent(), &world.FindByName("P0")->transform());
    Cameras().Next();
    Cameras().Change(-1);  // wraps backwards too
    EXPECT_EQ(snaps, (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(Saved(), 2);
}

TEST_F(DriveCameraTest, TheSavedChoiceIsTheNextDrivesFirstCamera) {
    WriteCatalogue();
    Drive();
    Cameras().Setup();
    EXPECT_EQ(Cameras().indexCurrent, 0);
    Cameras().Next();
    world.Reset();  // the drive ends; the records stay on disk

    Drive();
    EXPECT_EQ(Cameras().indexCurrent, 0);
    Cameras().Setup();
    EXPECT_EQ(Cameras().indexCurrent, 1);
    EXPECT_EQ(Rig().parent(), &world.FindByName("P1")->transform());
}

TEST_F(DriveCameraTest, OnlyTheActiveCamerasReferenceObjectShowsAndNoneForAnEmptyElement) {
    WriteCatalogue();
    Drive();
    Cameras().Setup();
    EXPECT_TRUE(ref0->activeSelf());
    EXPECT_FALSE(ref2->activeSelf());
    Cameras().Change(1);
    EXPECT_FALSE(ref0->activeSelf());
    EXPECT_FALSE(ref2->activeSelf());
    Cameras().Change(2);
    EXPECT_FALSE(ref0->activeSelf());
    EXPECT_TRUE(ref2->activeSelf());
    // A reference list shorter than the points.
    Cameras().refPoint = {Cameras().refPoint[0]};
    Cameras().Change(2);
    EXPECT_FALSE(ref0->activeSelf());
}

TEST_F(DriveCameraTest, TheInsideViewIsFoundByItsNameAndAMissingNameIsAnErrorLine) {
    WriteCatalogue();
    Drive();
    std::uint8_t index = 9;
    EXPECT_TRUE(Cameras().TryGetIndex("Inner", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(Cameras().TryGetIndex("Hood", index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(log.Has(LogType::Error, "MnCamera: no camera named \"Hood\" in keyCamera"));
}

TEST_F(DriveCameraTest, NoPointsAnEmptyPointAndNoRigAreErrorLinesNotCrashes) {
    WriteCatalogue();
    Drive(R"({"camera": 1})");
    Cameras().point[1] = nullptr;
    Cameras().Setup();
    EXPECT_TRUE(log.Has(LogType::Error, "MnCamera: camera point 1 is empty"));
    EXPECT_EQ(snaps, (std::vector<int>{1}));  // the choice still stands

    Cameras().pivotCamera = nullptr;
    Cameras().Change(0);
    EXPECT_TRUE(log.Has(LogType::Error, "MnCamera: no camera rig (pivotCamera) to move"));

    Cameras().point = Array<Engine::Handle<Engine::Transform>>::New(0);
    Click();
    Cameras().Setup();
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(log.Has(LogType::Error, "MnCamera: no camera points to switch to"));
    EXPECT_EQ(Saved(), 0);
}

TEST_F(DriveCameraTest, TheOutsideViewsDistanceAndHeightGoOnPointZerosFollowCamera) {
    WriteCatalogue();
    LoadText(R"({"objects": [
      {"name": "Cameras", "components": [{"type": "MnCamera", "point": ["Outer", "Plain"]}]},
      {"name": "Outer", "components": [{"type": "FollowCamera"}]},
      {"name": "Plain"},
      {"name": "Custom", "components": [
        {"type": "CustomCamera", "distance": 5.5, "height": 3}]}]})");
    world.Frame();
    const auto* follow = world.FindByName("Outer")->GetComponent<Vehicle::FollowCamera>();
    EXPECT_FLOAT_EQ(follow->distance, 5.5f);
    EXPECT_FLOAT_EQ(follow->height, 3);

    auto& custom = *world.FindByName("Custom")->GetComponent<CustomCamera>();
    std::swap(Cameras().point[0], Cameras().point[1]);
    custom.SetOuterCam();
    EXPECT_TRUE(log.Has(LogType::Error, "CustomCamera: camera point 0 has no FollowCamera"));
    Cameras().point = nullptr;
    custom.SetOuterCam();
    EXPECT_TRUE(log.Has(LogType::Error, "CustomCamera: no camera point 0 (the outside view)"));
}

// The points a vehicle brings, from the template vehicles include: the camera manager rides on
// the car, and the follow view is given the car, leaves it and trails it from there.
TEST_F(DriveCameraTest, TheVehiclesPointsTemplateGivesThreeViewsAndTheFollowViewTrailsTheCar) {
    WriteCatalogue();
    std::ifstream file(std::filesystem::path(TARNWICK_SOURCE_DIR) /
                       "content/templates/drive/CameraPoints.json");
    std::stringstream text;
    text << file.rdbuf();
    WriteContent("templates/drive/CameraPoints.json", text.str());
    WriteContent("materials/Trim.json", R"({"shader": "Standard"})");
    LoadText(R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "MnAsset", "dbPart": "catalogue/Parts.json"}, {"type": "MnSave"}]},
      {"name": "Car", "position": [10, 0.5, 20], "children": [
        {"template": "templates/drive/CameraPoints.json"}]},
      {"name": "Cameras", "components": [{"type": "MnCamera", "pivotCamera": "Cameras/Rig"}],
       "children": [{"name": "Rig"}]}]})");
    world.Frame();
    Engine::Transform& car = world.FindByName("Car")->transform();
    Engine::Transform& cameras = Cameras().transform();
    // What the player's vehicle marker does with its camera map.
    cameras.SetParent(&car, false);
    Cameras().point = {car.Find("CameraPoints/Outer"), car.Find("CameraPoints/Hood"),
                       car.Find("CameraPoints/Inner")};
    ASSERT_TRUE(Cameras().point[0] && Cameras().point[1] && Cameras().point[2]);
    EXPECT_NE(car.Find("CameraPoints/Inner/Dashboard"), nullptr);
    Cameras().Setup();
    Engine::Transform& outer = *Cameras().point[0].Get();
    EXPECT_EQ(outer.parent(), nullptr);
    EXPECT_EQ(outer.gameObject().GetComponent<Vehicle::FollowCamera>()->target.Get(),
              &car.gameObject());
    EXPECT_EQ(Rig().parent(), &outer);
    // 4 m behind the car and 2.5 m above it.
    EXPECT_NEAR(outer.position().z, 16, 1e-4);
    EXPECT_NEAR(outer.position().y, 3, 1e-4);
    car.SetPosition({10, 0.5, 40});
    world.Frame();
    EXPECT_GT(outer.position().z, 16.5f);  // it follows

    // The driving-only part sets the outside view once switched on, after the points are in.
    Engine::GameObject& drive = car.Find("CameraPoints/Drive")->gameObject();
    drive.GetComponent<CustomCamera>()->distance = 6;
    drive.SetActive(true);
    world.Frame();
    EXPECT_FLOAT_EQ(outer.gameObject().GetComponent<Vehicle::FollowCamera>()->distance, 6);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Tarnwick
