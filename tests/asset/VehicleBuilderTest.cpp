// The vehicle builder: a vehicle template built from a part choice, down the hierarchy, with
// the places and paints the catalogue cannot fill left empty.
#include <gtest/gtest.h>

#include "asset/Builder.h"
#include "asset/BuilderColor.h"
#include "asset/MnAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/CatalogueFixture.h"

namespace Quarn::Builder {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::LogType;
using Engine::MeshRenderer;
using PartChoice = xDictionary::StringByte::MapType;

// A body: a paint renderer of glass and paint (the paint second) and two wheel places.
const char* const kBodyChildren = R"(
    {"name": "Paint", "components": [
      {"type": "MeshRenderer", "mesh": {"box": [1.8, 0.8, 4]},
       "materials": ["materials/BuilderTestGlass.json", "materials/BuilderTestPaint.json"]},
      {"type": "BuilderColor", "key": "Color", "materialNo": 1}]},
    {"name": "WheelL", "position": [-0.8, -0.3, 1.2], "rotation": [0, 0, 90],
     "components": [{"type": "BuilderPart", "key": "Wheel"}]},
    {"name": "WheelR", "position": [0.8, -0.3, 1.2],
     "components": [{"type": "BuilderPart", "key": "Wheel"}]})";

// Each test starts from a catalogue written to content files and a scene loaded from them. Tests
// that rewrite a file afterwards reset the world and load a scene again before they build.
class VehicleBuilderTest : public Testing::CatalogueTest {
protected:
    VehicleBuilderTest() {
        WriteContent("materials/BuilderTestPaint.json",
                     R"({"shader": "Standard", "colors": {"_Color": [1, 1, 1, 1]}})");
        WriteContent("materials/BuilderTestGlass.json",
                     R"({"shader": "Standard", "colors": {"_Color": [0, 0, 0, 0.5]}})");
        // Both bodies get the same children, so a test tells them apart by the name of the clone
        // alone.
        WriteBody(0, kBodyChildren);
        WriteBody(2, kBodyChildren);
        // No wheel and no colour has id 0, so a choice that leaves them out has to fall back on
        // the first entry of the table.
        WriteWheel(4);
        WriteWheel(1);
        WriteColor(3, "[1, 0, 0, 1]");
        WriteColor(5, "[0, 0, 1, 1]");
        // The order of the names matters: Wheel4 stands before Wheel1, so "the first entry" (4)
        // and "the lowest id" (1) give different wheels.
        WriteParts({{"Body", {"Body0", "Body2"}},
                    {"Wheel", {"Wheel4", "Wheel1"}},
                    {"Color", {"Color3", "Color5"}}});
        WriteAvatar("");
        // The scene comes last because it names the files written above. Showroom wears the same
        // paint asset as the bodies, so a colour that leaked into the shared material would show
        // there.
        LoadText(R"({"objects": [
            {"name": "Managers", "components": [
              {"type": "MnAsset", "dbPart": "catalogue/Parts.json",
               "avatarBase": "templates/Avatar.json"}]},
            {"name": "Showroom", "components": [
              {"type": "MeshRenderer", "materials": ["materials/BuilderTestPaint.json"]}]}]})");
    }

    // The pairs are pasted as JSON text into the array of the template's key map, so an empty
    // string gives an empty array and several pairs need commas between them. The data and the
    // "Body" place sit on the same root object, which is why a built body becomes a direct child
    // of the vehicle.
    void WriteAvatar(const std::string& designerPairs) {
        WriteContent("templates/Avatar.json", R"({"objects": [{"name": "Avatar", "components": [
            {"type": "BuilderData", "keyPart": {"_dictionary": [)" +
                                                  designerPairs + R"(]}},
            {"type": "BuilderPart", "key": "Body"}]}]})");
    }

    // A clone of the vehicle template with the part choice in its map.
    GameObject& Vehicle(const PartChoice& choice) {
        // The map has to be filled before the build, since the places are filled from it.
        // Assigning it replaces the clone's whole map, and the template's designer pairs join it
        // only during the build.
        GameObject& v = Engine::Instantiate(*MnAsset::ins->avatarBase);
        v.GetComponent<BuilderData>()->keyPart.dictionary = choice;
        return v;
    }
    // The path is a chain of child names split by slashes, and clones carry their "(Clone)" suffix
    // in it. A missing child gives null, so tests either check for that or dereference a child
    // their scene is sure to have.
    static GameObject* Child(const GameObject& g, const std::string& path) {
        Engine::Transform* t = g.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Slot 0 is the glass and slot 1 the paint, in the order of the material list in
    // kBodyChildren.
    static Color PaintOf(const GameObject& body, int slot) {
        auto* r = Child(body, "Paint")->GetComponent<MeshRenderer>();
        return r->materials()[static_cast<std::size_t>(slot)]->color();
    }
};

TEST_F(VehicleBuilderTest, AVehicleIsBuiltDownTheHierarchyFromItsPartChoice) {
    // Each id here is the second entry of its table, so a build that ignored the choice and took
    // first entries would yield Body0, Wheel4 and Color3 and fail.
    GameObject& v = Vehicle({{"Body", 2}, {"Wheel", 1}, {"Color", 5}});
    // Moving the root off the origin separates the two position checks below: the body must sit at
    // local zero and yet be at x = 10 in the world.
    v.transform().SetPosition({10, 0, 0});
    v.GetComponent<BuilderData>()->TryBuildBase();

    ASSERT_EQ(v.transform().childCount(), 1);
    GameObject& body = v.transform().GetChild(0).gameObject();
    EXPECT_EQ(body.name, "Body2(Clone)");
    EXPECT_EQ(v.GetComponent<BuilderPart>()->Temp(), &body);
    EXPECT_EQ(v.GetComponent<BuilderPart>()->Value(), 2);
    EXPECT_EQ(body.transform().localPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(body.transform().position(), Engine::Vector3(10, 0, 0));
    // WheelL is turned by 90 degrees and both places are offset, so a wheel with a zero local
    // position and no local rotation has taken over the pose of its place.
    for (const char* place : {"WheelL", "WheelR"}) {
        GameObject* wheel = Child(body, std::string(place) + "/Wheel1(Clone)");
        ASSERT_NE(wheel, nullptr) << place;
        EXPECT_EQ(wheel->transform().localPosition(), Engine::Vector3(0, 0, 0));
        EXPECT_EQ(wheel->transform().localRotation(), Engine::Quaternion::identity());
        EXPECT_TRUE(wheel->activeInHierarchy());
    }
    EXPECT_EQ(PaintOf(body, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(PaintOf(body, 0), Color(0, 0, 0, 0.5f));  // the glass is left alone
    // The paint is the renderer's own copy: the shared asset and its other users keep white.
    EXPECT_EQ(Engine::Material::Load("materials/BuilderTestPaint.json")->color(), Color::white());
    // Read through sharedMaterial, which yields the asset in use rather than a copy made for this
    // renderer.
    auto* showroom = world.FindByName("Showroom")->GetComponent<MeshRenderer>();
    EXPECT_EQ(showroom->sharedMaterial()->color(), Color::white());
    auto* paint = Child(body, "Paint")->GetComponent<MeshRenderer>();
    EXPECT_NE(paint->sharedMaterials()[1],
              Engine::Material::Load("materials/BuilderTestPaint.json"));

    // A second build does nothing.
    v.GetComponent<BuilderData>()->TryBuildBase();
    // Both ways in are tried again, through the data and through the place itself. One child under
    // the vehicle and one under WheelL show that neither level was filled twice.
    v.GetComponent<BuilderPart>()->TryBuildBase();
    EXPECT_EQ(v.transform().childCount(), 1);
    EXPECT_EQ(Child(body, "WheelL")->transform().childCount(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(VehicleBuilderTest, MissingPartsOfTheChoiceTakeIdZeroOrTheTablesFirstEntry) {
    // No "Wheel" (no wheel has id 0: the first, Wheel4) and no "Color" (none of id 0: Color3).
    GameObject& v = Vehicle({{"Body", 2}});
    // The lookup goes from the chosen id to id 0 and then to the table's first entry. For "Wheel"
    // there is no choice and no id 0 among 4 and 1, so Wheel4 is placed.
    v.GetComponent<BuilderData>()->TryBuildBase();
    GameObject& body = v.transform().GetChild(0).gameObject();
    EXPECT_EQ(body.name, "Body2(Clone)");
    EXPECT_NE(Child(body, "WheelL/Wheel4(Clone)"), nullptr);
    EXPECT_EQ(PaintOf(body, 1), Color(1, 0, 0, 1));
    // An empty choice: body 0, the first of its table.
    GameObject& empty = Vehicle({});
    empty.GetComponent<BuilderData>()->TryBuildBase();
    EXPECT_EQ(empty.transform().GetChild(0).gameObject().name, "Body0(Clone)");
    // A body id no entry has: the first body.
    GameObject& unknown = Vehicle({{"Body", 9}});
    unknown.GetComponent<BuilderData>()->TryBuildBase();
    EXPECT_EQ(unknown.transform().GetChild(0).gameObject().name, "Body0(Clone)");
}

// One scene gathers the gaps: a place without data above it, a key with no table, an inactive
// place, a colour without a renderer and a material number past the end of the list. The last
// object, Custom, is a working case that paints another property.
TEST_F(VehicleBuilderTest, PlacesThatTheCatalogueCannotFillStayEmpty) {
    LoadText(R"({"objects": [
        {"name": "Loose", "components": [{"type": "BuilderPart", "key": "Body"}]},
        {"name": "Car", "components": [
          {"type": "BuilderData", "keyPart": {"_dictionary": [{"key": "Color", "value": 5}]}}],
         "children": [
          {"name": "Spoiler", "components": [{"type": "BuilderPart", "key": "Spoiler"}]},
          {"name": "Off", "active": false, "components": [
            {"type": "BuilderPart", "key": "Wheel"}]},
          {"name": "NoRenderer", "components": [{"type": "BuilderColor", "key": "Color"}]},
          {"name": "OneMaterial", "components": [
            {"type": "MeshRenderer", "materials": ["materials/BuilderTestPaint.json"]},
            {"type": "BuilderColor", "key": "Color", "materialNo": 1}]},
          {"name": "Custom", "components": [
            {"type": "MeshRenderer", "materials": ["materials/BuilderTestGlass.json"]},
            {"type": "BuilderColor", "key": "Color", "propertyName": "_EmissionColor"}]}]}]})",
             "levels/Places.json");
    // "Body" does have a table, but no BuilderData stands on or above Loose, so there is no choice
    // to build from and nothing is placed.
    GameObject& loose = *world.FindByName("Loose");
    loose.GetComponent<BuilderPart>()->TryBuildBase();
    EXPECT_EQ(loose.transform().childCount(), 0);

    GameObject& car = *world.FindByName("Car");
    // Car has no place of its own; the build goes on to the children, and an unfillable Spoiler
    // does not keep the later ones from being built.
    car.GetComponent<BuilderData>()->TryBuildBase();
    EXPECT_EQ(Child(car, "Spoiler")->transform().childCount(), 0);
    // An inactive place is built too, and its clone waits inactive with it.
    ASSERT_EQ(Child(car, "Off")->transform().childCount(), 1);
    EXPECT_FALSE(Child(car, "Off/Wheel4(Clone)")->activeInHierarchy());
    // The list has one material, index 0, while the colour asks for index 1. The renderer must
    // keep the very same shared asset, so not even an unpainted copy may be made.
    auto* one = Child(car, "OneMaterial")->GetComponent<MeshRenderer>();
    EXPECT_EQ(one->sharedMaterial(), Engine::Material::Load("materials/BuilderTestPaint.json"));
    EXPECT_EQ(one->sharedMaterial()->color(), Color::white());
    // Colour 5 is blue and goes to the named property only; the main colour keeps the
    // half-transparent black of the glass.
    auto* custom = Child(car, "Custom")->GetComponent<MeshRenderer>();
    EXPECT_EQ(custom->material()->GetColor("_EmissionColor"), Color(0, 0, 1, 1));
    EXPECT_EQ(custom->material()->color(), Color(0, 0, 0, 0.5f));
    // Gaps like these are ordinary data, so none of them may log an error.
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(VehicleBuilderTest, AVehicleBuildsItselfBeforeItsFirstFrame) {
    GameObject& v = Vehicle({{"Body", 0}, {"Wheel", 1}, {"Color", 3}});
    // Cloning the template builds nothing yet, which leaves time to set the choice; the frame
    // below does the build without a call from the test.
    EXPECT_EQ(v.transform().childCount(), 0);
    world.Frame();
    EXPECT_TRUE(v.GetComponent<BuilderData>()->IsBuilded());
    ASSERT_EQ(v.transform().childCount(), 1);
    EXPECT_NE(Child(v, "Body0(Clone)/WheelR/Wheel1(Clone)"), nullptr);
}

TEST_F(VehicleBuilderTest, ADesignerPairThatRepeatsAKeyOfTheChoiceIsAnErrorInTheData) {
    // The order of the pairs carries the test. Wheel 4 is new to the choice and is added; Body 0
    // then meets the chosen Body 2 and stops the setup with an error, leaving 2 in place.
    WriteAvatar(R"({"key": "Wheel", "value": 4}, {"key": "Body", "value": 0})");
    world.Reset();  // the template is loaded anew
    LoadText(R"({"objects": [{"name": "Managers", "components": [
        {"type": "MnAsset", "dbPart": "catalogue/Parts.json",
         "avatarBase": "templates/Avatar.json"}]}]})");
    GameObject& v = Vehicle({{"Body", 2}, {"Color", 5}});
    v.GetComponent<BuilderData>()->TryBuildBase();
    EXPECT_TRUE(log.Has(LogType::Error, "StringByte.Setup: key already present: Body"));
    GameObject& body = v.transform().GetChild(0).gameObject();
    EXPECT_EQ(body.name, "Body2(Clone)");                     // the choice holds
    EXPECT_NE(Child(body, "WheelL/Wheel4(Clone)"), nullptr);  // added before the fault
}

TEST_F(VehicleBuilderTest, APartThatBringsAPlaceOfItsOwnKeyIsLeftEmptyThere) {
    // Body0 now holds a place that asks for a body, and the choice for that key is Body0 again.
    // Filling it would nest bodies without end, so the inner place must stay empty and say why.
    WriteBody(0, R"({"name": "Trailer", "components": [{"type": "BuilderPart", "key": "Body"}]})");
    // The first scene was loaded from the old files, so the world is cleared before the rewritten
    // body is used.
    world.Reset();
    LoadText(R"({"objects": [{"name": "Managers", "components": [
        {"type": "MnAsset", "dbPart": "catalogue/Parts.json",
         "avatarBase": "templates/Avatar.json"}]}]})");
    GameObject& v = Vehicle({{"Body", 0}});
    v.GetComponent<BuilderData>()->TryBuildBase();
    GameObject& body = v.transform().GetChild(0).gameObject();
    EXPECT_EQ(body.name, "Body0(Clone)");
    EXPECT_EQ(Child(body, "Trailer")->transform().childCount(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "BuilderPart \"Body\" on \"Trailer\": it stands inside "
                             "a part of its own key"));
}

TEST_F(VehicleBuilderTest, BuildingAgainDirectlyReplacesThePlacedClone) {
    GameObject& v = Vehicle({{"Body", 0}});
    auto* part = v.GetComponent<BuilderPart>();
    v.GetComponent<BuilderData>()->TryBuildBase();
    // Kept for comparison by address only; after the rebuild it must not be dereferenced, as the
    // clone it points to has been replaced.
    GameObject* first = part->Temp();
    // Unlike TryBuildBase, which does nothing once built, Build places a new clone each time it is
    // called here.
    part->Build();
    EXPECT_NE(part->Temp(), first);
    // The children are counted after a frame, which gives the replaced clone time to leave the
    // hierarchy.
    world.Frame();
    EXPECT_EQ(v.transform().childCount(), 1);
    EXPECT_EQ(&v.transform().GetChild(0).gameObject(), part->Temp());
}

}  // namespace
}  // namespace Quarn::Builder
