// A grid of buttons built from a catalogue table: one button an entry, in table order, each
// showing its entry's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "ui/GridButton.h"

namespace Quarn {
namespace {

using namespace Engine;

// Writes a small catalogue to disk: one picture, three colour templates that each cut a square
// from it, a part table and a button template. LoadGrid then builds a scene whose grid reads them.
class GridButtonTest : public Quarn::Testing::CatalogueTest {
protected:
    GridButtonTest() {
        std::filesystem::create_directories(content / "pictures");
        EXPECT_TRUE(FileSystem::WriteFileAtomic(content / "pictures/Swatches.png",
                                                Texture2D(30, 10).EncodeToPNG()));
        // The squares lie side by side in the 30 by 10 picture: id 2 starts at x = 20 and ends at
        // the right edge. Different rects let a test tell the sprites apart.
        for (int id = 0; id < 3; ++id) {
            const std::string name = "Color" + std::to_string(id);
            WriteContent("templates/" + name + ".json",
                         R"({"objects": [{"name": ")" + name +
                             R"(", "components": [{"type": "AssetColor", "id": )" +
                             std::to_string(id) +
                             R"(, "sprite": {"texture": "pictures/Swatches.png",
                             "rect": [)" +
                             std::to_string(10 * id) + R"(, 0, 10, 10]}}]}]})");
        }
        // The order 2, 0, 1 is neither that of the ids nor of the names, so a grid that sorted its
        // entries would fail.
        WriteParts({{"Wheel", {}}, {"Color", {"Color2", "Color0", "Color1"}}});
        // The odd position and scale are there to be overwritten: a button that kept its
        // template's transform would not sit at zero with scale one.
        WriteContent("templates/Button.json", R"({"objects": [{"name": "Button",
  "position": [5, 5, 0], "scale": [2, 2, 2],
  "components": [{"type": "Image"}, {"type": "ButtonAsset", "image": "Button"}]}]})");
    }

    // The manager text goes in front of the grid and may be empty, so the grid is taken as the
    // last root, whatever its index.
    GameObject& LoadGrid(const char* key, const char* manager) {
        return *LoadText(std::string(R"({"objects": [)") + manager +
                         R"({"name": "Grid", "components": [
  {"type": "GridButton", "key": ")" +
                         key + R"(", "template": "templates/Button.json"}]}]})")
                    .back();
    }
};

// The trailing comma is part of the text, since the grid object follows it in the same JSON list.
constexpr const char* kManager =
    R"({"name": "Managers", "components": [{"type": "MnAsset", "dbPart": "catalogue/Parts.json"}]},)";

TEST_F(GridButtonTest, EachEntryGetsAButtonInTableOrder) {
    GameObject& grid = LoadGrid("Color", kManager);
    world.Run(1);
    ASSERT_EQ(grid.transform().childCount(), 3);
    const int ids[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        Transform& t = grid.transform().GetChild(i);
        auto& button = *t.gameObject().GetComponent<ButtonAsset>();
        EXPECT_EQ(button.index, i);
        ASSERT_TRUE(button.asset);
        EXPECT_EQ(button.asset->id, ids[i]);
        EXPECT_EQ(t.gameObject().GetComponent<Image>()->sprite(), button.asset->sprite);
        EXPECT_EQ(t.localPosition(), Vector3::zero());
        EXPECT_EQ(t.localScale(), Vector3::one());
    }
    EXPECT_EQ(grid.GetComponent<GridButton>()->db()->key, "Color");
}

// The first case has a manager but no table of that name; the second has no manager at all. Each
// has its own error line.
TEST_F(GridButtonTest, WithoutItsTableTheGridStaysEmptyWithAnErrorLine) {
    const struct {
        const char* key;
        const char* manager;
        const char* error;
    } cases[] = {
        {"Paint", kManager, "GridButton on \"Grid\": no part table \"Paint\""},
        {"Color", "", "GridButton on \"Grid\": no catalogue part tables"},
    };
    for (const auto& c : cases) {
        GameObject& grid = LoadGrid(c.key, c.manager);
        world.Run(1);
        EXPECT_EQ(grid.transform().childCount(), 0) << c.key;
        EXPECT_TRUE(log.Has(LogType::Error, c.error)) << c.error;
        // Without this the first case's manager would still be there in the second, and its Color
        // table would fill the grid.
        World::Get().Reset();
    }
}

}  // namespace
}  // namespace Quarn
