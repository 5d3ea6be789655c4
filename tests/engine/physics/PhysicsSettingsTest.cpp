// Layer names, the collision matrix and gravity from the content's physics settings, and tags.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Checks that layer names, ignored layer pairs and gravity load from a content file, that a faulty
// file is refused as a whole, and that objects can be looked up by tag. Tests write a settings
// file, load it, and read the outcome back through LayerMask and Physics; one also steps the world
// to see which objects collide. Names and gravity are shared static state, so the fixture puts
// them back when a test ends.
class PhysicsSettingsTest : public WorldTest {
protected:
    PhysicsSettingsTest() {
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    }
    // Without this, a later test in the same process would see the names and gravity loaded here.
    ~PhysicsSettingsTest() override {
        LayerMask::Reset();
        Physics::SetGravity({0, -9.81f, 0});
    }

    static GameObject& Box(const char* name, Vector3 position, Vector3 size, int layer) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        g.layer = layer;
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }
};

TEST_F(PhysicsSettingsTest, LayersNamedInContentPickWhatMeets) {
    // The text opens with a comment line, which the loader has to accept, and the ignored pair is
    // given by layer names instead of numbers.
    WriteContent("physics.json", R"(// settings
      {"layers": {"8": "Ground", "9": "Vehicle", "11": "Ghost"},
       "ignore": [["Ghost", "Ground"]],
       "gravity": [0, -5, 0]})");
    Physics::LoadSettings();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::LayerToName(9), "Vehicle");
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    // An unknown name adds no bit, so the mask is 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Vehicle", "Nowhere"}), (1 << 8) | (1 << 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 8));
    // The file lists the pair once, as Ghost then Ground, yet it holds in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 11));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Physics::gravity().y, -5);

    // Scene data names layers; a ghost falls through the ground, a car does not.
    auto roots = LoadText(R"({"objects": [
      {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Car", "layer": "Vehicle", "position": [0, 1, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
      {"name": "Ghost", "layer": 11, "position": [3, 1, 0],
       "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}
    ]})");
    // The ground's top is at -0.5 + 0.5 = 0, so the car's box comes to rest with its centre at
    // 0.5. The ghost starts at x = 3, also above the ground, and gets below it only because the
    // pair is ignored.
    world.Run(60);
    EXPECT_NEAR(roots[1]->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(roots[2]->transform().position().y, -1);

    // The car moved to the ghost's layer falls through too.
    roots[1]->layer = 11;
    // Changing the layer of an object already resting on the ground has to take effect in the
    // running world.
    world.Run(30);
    EXPECT_LT(roots[1]->transform().position().y, 0);
    // Turns the pair back on, so this test does not end with the two layers still ignoring each
    // other.
    Physics::IgnoreLayerCollision(11, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 8));
}

TEST_F(PhysicsSettingsTest, AFaultInTheSettingsNamesFileAndLineAndChangesNothing) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"{\n\"layers\": {\"32\": \"Far\"}}", 2, "\"32\" is not a layer (0..31)"},
        {"{\n\"layers\": {\"x\": \"Far\"}}", 2, "\"x\" is not a layer"},
        {"{\"layers\": {\n\"8\": \"\"}}", 2, "layer 8 needs a name"},
        {"{\"layers\": {\"8\": \"A\",\n \"9\": \"A\"}}", 2, "layers 8 and 9 are both named \"A\""},
        {"{\"layers\": {\"8\": \"A\"},\n \"ignore\": [[\"A\",\n \"B\"]]}", 3,
         "no layer is named B"},
        {"{\"ignore\": [\n[\"Default\"]]}", 2, "names two layers"},
        {"{\n\"gravity\": [0, \"down\", 0]}", 2, "three finite numbers"},
        {"{\n\"gravity\": [0, 1e39, 0]}", 2, "three finite numbers"},
        {"{\n\"wind\": 3}", 2, "unknown setting \"wind\""},
        {"[1, 2]", 1, "expected an object of settings"},
    };
    for (const auto& c : cases) {
        WriteContent("physics.json", c.text);
        try {
            Physics::LoadSettings();
            ADD_FAILURE() << c.text << " loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, "physics.json") << c.text;
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Some rows give layer 8 the valid name "A" before the fault appears, so settings applied
        // while reading would show up here.
        EXPECT_EQ(LayerMask::NameToLayer("A"), -1);
        EXPECT_EQ(LayerMask::LayerToName(8), "");
        EXPECT_EQ(Physics::gravity().y, -9.81f);
    }
    // No file keeps the defaults; a layer name that no layer has is a load error in a level.
    Physics::LoadSettings("missing.json");
    try {
        LoadText(R"({"objects": [
          {"name": "A", "layer": "Ground"}]})");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.line, 2);
        EXPECT_NE(std::string(e.what()).find("no layer is named \"Ground\""), std::string::npos);
    }
}

TEST_F(PhysicsSettingsTest, ObjectsAreFoundByTag) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    GameObject& c = GameObject::Create("C");
    c.transform().SetParent(&a.transform());
    b.tag = c.tag = "Player";
    EXPECT_TRUE(b.CompareTag("Player"));
    EXPECT_FALSE(a.CompareTag("Player"));
    // C was created last, but as A's child it is visited before B.
    EXPECT_EQ(world.FindWithTag("Player"), &c);  // hierarchy order: A's child before B
    std::vector<GameObject*> found;
    world.FindGameObjectsWithTag("Player", found);
    EXPECT_EQ(found, (std::vector<GameObject*>{&c, &b}));
    // Deactivating A also hides its child C from the search, although C's own flag was not
    // touched, which leaves B as the first match.
    a.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), &b);
    EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
