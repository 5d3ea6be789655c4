// Materials as shared assets with per-object copies, the renderers and lights read from scene
// data, and the checks on their values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/PictureAssets.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Writes two material files before each test. Paint has colours and a number, while Glass has a
// shader and nothing more, so it serves as the material whose properties are missing.
class RendererTest : public WorldTest {
protected:
    RendererTest() {
        // "_Color" lists three numbers and so gets an alpha of 1, while "_EmissionColor" gives its
        // own alpha of 0.5 as a fourth.
        WriteContent("materials/Paint.json", R"({
  "shader": "Standard",
  "colors": {"_Color": [0.8, 0.1, 0.1], "_EmissionColor": [0, 0, 0, 0.5]},
  "floats": {"_Glossiness": 0.6}
})");
        WriteContent("materials/Glass.json", R"({"shader": "Transparent"})");
    }

    // The text of the load error of a level, or empty when it loads.
    std::string LoadError(const std::string& text) {
        // Callers search the returned text for a message and a place such as "levels/Bad.json:3".
        // A level that loads by mistake gives an empty string, in which neither is found, so the
        // caller's checks fail. Exceptions other than SceneError pass through and fail the test.
        try {
            LoadText(text, "levels/Bad.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        return {};
    }

    // The roots come back in file order, Car at 0 and Other at 1. Both name Paint in their first
    // slot, which lets the tests tell a shared material from a copy. Only Car sets the shadow
    // members, so Other shows their defaults.
    std::vector<GameObject*> LoadCar() {
        return LoadText(R"({"objects": [
  {"name": "Car", "components": [
    {"type": "MeshRenderer", "mesh": {"box": [2, 1, 4]},
     "materials": ["materials/Paint.json", "materials/Glass.json"],
     "shadowCastingMode": 0, "receiveShadows": false}]},
  {"name": "Other", "components": [
    {"type": "MeshRenderer", "mesh": {"cylinder": [0.4, 0.3], "segments": 12},
     "materials": ["materials/Paint.json"]}]}
]})");
    }
};

TEST_F(RendererTest, MaterialFilesLoadOnceAndAreShared) {
    auto roots = LoadCar();
    auto& car = *roots[0]->GetComponent<MeshRenderer>();
    auto& other = *roots[1]->GetComponent<MeshRenderer>();
    ASSERT_EQ(car.sharedMaterials().size(), 2u);
    const auto paint = car.sharedMaterial();
    // These compare pointers: both renderers and a direct Load must hold the very same object, not
    // equal ones.
    EXPECT_EQ(paint, other.sharedMaterial());
    EXPECT_EQ(paint, Material::Load("materials/Paint.json"));
    EXPECT_EQ(paint->name, "Paint");
    EXPECT_EQ(paint->shader(), "Standard");
    EXPECT_EQ(paint->color(), (Color{0.8f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(paint->GetColor("_EmissionColor").a, 0.5f);
    EXPECT_EQ(paint->GetFloat("_Glossiness"), 0.6f);
    EXPECT_FALSE(paint->HasProperty("_MainTex"));
    EXPECT_EQ(car.sharedMaterials()[1]->shader(), "Transparent");

    // The car's file says 0, which is Off; the other renderer leaves the member out and gets On.
    EXPECT_EQ(car.shadowCastingMode(), ShadowCastingMode::Off);
    EXPECT_FALSE(car.receiveShadows());
    EXPECT_EQ(other.shadowCastingMode(), ShadowCastingMode::On);
    // The three box numbers are full edge lengths, not half extents, as the bounds have the same
    // size.
    EXPECT_EQ(car.mesh()->bounds().size(), (Vector3{2, 1, 4}));
    EXPECT_EQ(other.mesh()->name, "Cylinder");

    // A change to the shared asset shows in everything that draws with it.
    paint->SetColor(Color::blue());
    EXPECT_EQ(other.sharedMaterial()->color(), Color::blue());
}

TEST_F(RendererTest, OwnMaterialsAreCopiesMadeOnFirstAccess) {
    auto roots = LoadCar();
    auto& car = *roots[0]->GetComponent<MeshRenderer>();
    auto& other = *roots[1]->GetComponent<MeshRenderer>();
    const auto paint = Material::Load("materials/Paint.json");

    // This call makes the copies, for both slots at once, and puts them in the car's list. The
    // materials that Material::Load hands out stay as they were.
    const auto& own = car.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], paint);
    EXPECT_EQ(own[0]->name, "Paint (Instance)");
    own[1]->SetColor("_Color", Color::green());
    // The second access hands back the same copies, and the shared list now holds them.
    EXPECT_EQ(car.materials()[1], own[1]);
    EXPECT_EQ(car.sharedMaterials()[0], own[0]);
    EXPECT_EQ(car.material(), own[0]);
    // Green went to the car's copy of Glass; had it reached the asset, the asset would now have a
    // "_Color".
    EXPECT_FALSE(Material::Load("materials/Glass.json")->HasProperty("_Color"));
    EXPECT_EQ(other.sharedMaterial(), paint);

    // A shared material put in a slot is copied on the next access, never changed through it.
    Renderer::MaterialList list = car.materials();
    // Slot 0 still holds the car's own copy and slot 1 now holds the asset, so the next access has
    // to copy one and leave the other alone.
    list[1] = paint;
    car.SetMaterials(list);
    // Reading through sharedMaterials() makes no copy, so the asset itself is still seen in the
    // slot.
    EXPECT_EQ(car.sharedMaterials()[1], paint);
    // The access copies slot 1 before black is set, which is why Paint keeps its red below.
    car.materials()[1]->SetColor(Color::black());
    EXPECT_EQ(paint->color(), (Color{0.8f, 0.1f, 0.1f, 1}));
    // A slot that already holds the renderer's own copy is not copied a second time.
    EXPECT_EQ(car.materials()[0], own[0]);

    // A clone shares its original's materials until it asks for its own.
    GameObject& copy = Instantiate(*roots[0]);
    auto& cloned = *copy.GetComponent<MeshRenderer>();
    // The clone starts with the car's copies, not with the assets those were made from.
    EXPECT_EQ(cloned.sharedMaterials()[0], own[0]);
    // Owning a copy belongs to one renderer: what is the car's own counts as shared for the clone,
    // which copies it again on its first access.
    EXPECT_NE(cloned.materials()[0], own[0]);
    EXPECT_EQ(cloned.mesh(), car.mesh());
}

TEST_F(RendererTest, MissingPropertiesReadAsDefaultsWithAnErrorLine) {
    Material glass("Transparent");
    glass.name = "Glass";
    // A missing property does not throw. Each of these reads returns a neutral value, clear, 0 or
    // null, and writes one error line naming the material and the property.
    EXPECT_EQ(glass.GetColor("_Color"), Color::clear());
    EXPECT_EQ(glass.GetFloat("_Cutoff"), 0.0f);
    EXPECT_EQ(glass.mainTexture(), nullptr);
    EXPECT_TRUE(log.Has(LogType::Error, "Material \"Glass\" has no colour property \"_Color\""));
    EXPECT_TRUE(log.Has(LogType::Error, "Material \"Glass\" has no number property \"_Cutoff\""));
    EXPECT_TRUE(log.Has(LogType::Error, "Material \"Glass\" has no texture property \"_MainTex\""));
    // Setting a number adds the property, so the read after it logs nothing and the count of
    // errors stays at three.
    glass.SetFloat("_Cutoff", 0.5f);
    EXPECT_EQ(glass.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST_F(RendererTest, TexturesComeFromContentPictures) {
    Texture2D picture(4, 2);
    // The marked pixel sits in the last column and row of a picture that is not square, so a flip
    // or swapped sides on the way through PNG would move it and fail the check below.
    picture.SetPixel32(3, 1, {10, 20, 30, 255});
    std::filesystem::create_directories(content / "pictures");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(content / "pictures/Decal.png", picture.EncodeToPNG()));
    WriteContent("pictures/Broken.png", "not a picture");
    WriteContent("materials/Decal.json",
                 R"({"shader": "Unlit", "textures": {"_MainTex": "pictures/Decal.png",
                     "_Detail": null}})");
    auto decal = Material::Load("materials/Decal.json");
    ASSERT_TRUE(decal->mainTexture());
    EXPECT_EQ(decal->mainTexture()->name, "Decal");
    EXPECT_EQ(decal->mainTexture()->GetPixel32(3, 1), (Color32{10, 20, 30, 255}));
    // The material and a direct load by path share one texture object.
    EXPECT_EQ(decal->mainTexture(), LoadTexture("pictures/Decal.png"));
    // A texture given as null still counts as a property the material has; it just holds no
    // picture.
    EXPECT_TRUE(decal->HasProperty("_Detail"));
    EXPECT_EQ(decal->GetTexture("_Detail"), nullptr);

    WriteContent(
        "materials/BadPicture.json",
        "{\"shader\": \"Unlit\",\n \"textures\": {\"_MainTex\": \"pictures/Broken.png\"}}");
    try {
        Material::Load("materials/BadPicture.json");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file, "materials/BadPicture.json");
        EXPECT_EQ(e.line, 2);
        // The message carries two layers, the reference that failed and, behind it, the reason the
        // picture itself was refused.
        EXPECT_NE(e.message.find("broken texture reference: pictures/Broken.png"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(e.message.find("not a whole PNG or JPEG picture"), std::string::npos);
    }
}

TEST_F(RendererTest, BrokenMaterialFilesAreLoadErrorsNamingFileAndLine) {
    // The line counts from 1 and is where the faulty member stands, so the blank line in the
    // "_Glossiness" case moves its error to 3.
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"{\"colors\": {}}", 1, "a material needs a \"shader\" name"},
        {"{\"shader\": \"\"}", 1, "the shader name is empty"},
        {"{\"shader\": \"S\",\n \"colour\": {}}", 2, "unknown member \"colour\" of a material"},
        {"{\"shader\": \"S\",\n \"colors\": {\"_Color\": [1, 0]}}", 2,
         "expected a list of 3 or 4 numbers, found 2"},
        {"{\"shader\": \"S\",\n\n \"floats\": {\"_Glossiness\": \"high\"}}", 3,
         "expected a number, found a text"},
        {"{\"shader\": \"S\", \"textures\": {\"_MainTex\": \"../outside.png\"}}", 1,
         "not a path inside the content folder"},
        {"{\"shader\": \"S\", \"textures\": {\"_MainTex\": \"pictures/None.png\"}}", 1,
         "cannot read"},
        {"[\"shader\"]", 1, "expected an object, found a list"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A path of its own for each case keeps one result from answering for another. Bad0.json,
        // the material without a shader, is also needed by the level after the loop.
        const std::string path = "materials/Bad" + std::to_string(n++) + ".json";
        WriteContent(path, c.text);
        try {
            Material::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, path);
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
        }
    }
    // A level naming a broken material fails where it names it.
    const std::string error = LoadError(R"({"objects": [{"name": "Car", "components": [
  {"type": "MeshRenderer",
   "materials": ["materials/Bad0.json"]}]}]})");
    // The materials list is on the third line of the level's text, so the error points there
    // although the fault itself lies in Bad0.json.
    EXPECT_NE(error.find("levels/Bad.json:3"), std::string::npos) << error;
    EXPECT_NE(error.find("broken material reference"), std::string::npos) << error;
}

TEST_F(RendererTest, BadRendererAndLightValuesAreLoadErrors) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": {"box": [1, 0, 1]}})", "must be finite, above 0"},
        {R"({"type": "MeshRenderer", "mesh": {"box": [1, 1, 1], "cylinder": [1, 1]}})",
         "a mesh is one \"box\" or one \"cylinder\""},
        {R"({"type": "MeshRenderer", "mesh": {"sphere": 1}})", "unknown member \"sphere\""},
        {R"({"type": "MeshRenderer", "mesh": {"cylinder": [1, 1], "segments": 2}})",
         "segments must be a whole number in 3..1024"},
        {R"({"type": "MeshRenderer", "shadowCastingMode": 3})", "must be 0 (off) or 1 (on)"},
        {R"({"type": "MeshRenderer", "materials": "materials/Paint.json"})",
         "expected a list, found a text"},
        {R"({"type": "Renderer"})", "component type \"Renderer\" cannot be added"},
        {R"({"type": "SpriteRenderer", "color": [1]})", "expected a list of 3 or 4 numbers"},
        {R"({"type": "Light", "lightType": 3})", "must be 0 (spot), 1 (directional) or 2 (point)"},
        {R"({"type": "Light", "intensity": -1})", "must be finite, not below 0"},
        {R"({"type": "Light", "range": 0})", "must be finite, above 0"},
        {R"({"type": "Light", "spotAngle": 180})", "must lie in 1..179"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const std::string error =
            LoadError(std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                      c.component + "]}]}");
        // If the level loads after all, the error is empty and both searches fail, so a value
        // wrongly accepted is caught too.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("levels/Bad.json:1"), std::string::npos) << error;
    }
}

TEST_F(RendererTest, SpriteRenderersAndLightsKeepTheirValuesAndRefuseBadOnes) {
    auto roots = LoadText(R"({"objects": [
  {"name": "Marking", "components": [
    {"type": "SpriteRenderer", "color": [0, 1, 0, 0.5], "flipX": true}]},
  {"name": "Sun", "components": [
    {"type": "Light", "lightType": 1, "color": [1, 0.9, 0.8], "intensity": 1.5}]}
]})");
    auto& marking = *roots[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(marking.color(), (Color{0, 1, 0, 0.5f}));
    EXPECT_TRUE(marking.flipX());
    EXPECT_FALSE(marking.flipY());
    EXPECT_EQ(marking.sprite(), nullptr);
    // Asking for the base type finds the derived component, although "Renderer" itself cannot be
    // added from a level.
    EXPECT_EQ(roots[0]->GetComponent<Renderer>(), &marking);
    auto texture = std::make_shared<Texture2D>(8, 8);
    marking.SetSprite(Sprite::Create(texture, Rect{0, 0, 8, 8}, {0.5f, 0.5f}));
    EXPECT_EQ(marking.sprite()->texture(), texture);

    auto& sun = *roots[1]->GetComponent<Light>();
    EXPECT_EQ(sun.type(), LightType::Directional);
    EXPECT_EQ(sun.intensity(), 1.5f);
    // The file gives no range, so this is the default, as is the spot angle of 30 further down.
    EXPECT_EQ(sun.range(), 10.0f);
    // Four bad values: below 0, not a number, under the least angle of 1, and an enum value
    // outside 0..2. Where the loader throws, a setter keeps the old value and logs an error. NaN
    // needs a check of its own, since a plain "not above 0" comparison is false for it.
    sun.SetIntensity(-2);
    sun.SetRange(std::nanf(""));
    sun.SetSpotAngle(0.5f);
    sun.SetType(static_cast<LightType>(7));
    EXPECT_EQ(sun.intensity(), 1.5f);
    EXPECT_EQ(sun.range(), 10.0f);
    EXPECT_EQ(sun.spotAngle(), 30.0f);
    EXPECT_EQ(sun.type(), LightType::Directional);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Light.intensity on \"Sun\": refused -2 (must be finite, not below 0)"));
    // One line for each refused setter and none besides.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    // A refusal does not lock the light: valid values are still taken afterwards.
    sun.SetSpotAngle(45);
    sun.SetType(LightType::Spot);
    EXPECT_EQ(sun.spotAngle(), 45.0f);
    EXPECT_EQ(sun.type(), LightType::Spot);
}

// What the window client draws comes from these lists: a renderer or light is on them while it
// is enabled on an active object, in the order they were enabled, and off them once disabled,
// hidden with its object or destroyed.
TEST_F(RendererTest, EnabledRenderersAndLightsAreListedWhileTheyCanBeSeen) {
    // Compares addresses only, so it serves both lists and can still be asked about a component
    // after that component has been destroyed.
    auto count = [](const auto& list, const void* what) {
        return std::count(list.begin(), list.end(), what);
    };
    std::vector<GameObject*> roots = LoadCar();
    auto* car = roots[0]->GetComponent<MeshRenderer>();
    auto* other = roots[1]->GetComponent<MeshRenderer>();
    GameObject& lamp = GameObject::Create("Lamp");
    Light& light = lamp.AddComponent<Light>();
    // A reference to the live list, not a snapshot: the checks below watch it empty and refill
    // without asking for it again.
    const auto& renderers = Renderer::Enabled();
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0], car);
    EXPECT_EQ(renderers[1], other);
    EXPECT_EQ(count(Light::Enabled(), &light), 1);

    // Two ways off the lists: the car's component is disabled itself, while the other renderer and
    // the light go with their deactivated objects.
    car->SetEnabled(false);
    roots[1]->SetActive(false);
    lamp.SetActive(false);
    EXPECT_TRUE(renderers.empty());
    EXPECT_TRUE(Light::Enabled().empty());
    // Other comes back before the car, so the order is now other, car. A renderer enabled again
    // goes to the end and does not regain its old place.
    roots[1]->SetActive(true);
    car->SetEnabled(true);
    lamp.SetActive(true);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0], other) << "in the order enabled";
    EXPECT_EQ(count(Light::Enabled(), &light), 1);

    DestroyImmediate(*roots[0]);
    DestroyImmediate(lamp);
    // The car's pointer no longer points at a live object here; it may be compared but not
    // followed.
    EXPECT_EQ(count(renderers, car), 0);
    EXPECT_EQ(count(renderers, other), 1);
    EXPECT_TRUE(Light::Enabled().empty());
}

}  // namespace
}  // namespace Quarn::Engine::Testing
