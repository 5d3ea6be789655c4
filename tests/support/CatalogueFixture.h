#pragma once
// A world with a data folder of its own and a catalogue written into its content folder:
// body, wheel and colour templates by id, and the part tables the catalogue manager reads.
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {

class CatalogueTest : public Engine::Testing::WorldTest {
protected:
    CatalogueTest() {
        Engine::Storage::SetDataDir(data.path());
        Engine::PlayerPrefs::Reload();
    }

    // A body template with the entry of this id; `children` are the root's children.
    void WriteBody(int id, const std::string& children = "") {
        const std::string name = "Body" + std::to_string(id);
        WriteContent("templates/" + name + ".json",
                     R"({"objects": [{"name": ")" + name +
                         R"(", "components": [{"type": "AssetBody", "id": )" + std::to_string(id) +
                         R"(, "assetName": ")" + name + R"(", "price": 1000}], "children": [)" +
                         children + "]}]}");
    }
    void WriteWheel(int id) {
        const std::string name = "Wheel" + std::to_string(id);
        WriteContent("templates/" + name + ".json",
                     R"({"objects": [{"name": ")" + name +
                         R"(", "components": [{"type": "AssetWheel", "id": )" + std::to_string(id) +
                         R"(, "assetName": ")" + name + R"("}]}]})");
    }
    void WriteColor(int id, const std::string& rgba) {
        const std::string name = "Color" + std::to_string(id);
        WriteContent("templates/" + name + ".json",
                     R"({"objects": [{"name": ")" + name +
                         R"(", "components": [{"type": "AssetColor", "id": )" + std::to_string(id) +
                         R"(, "assetName": ")" + name + R"(", "color": )" + rgba + "}]}]}");
    }
    // The table list catalogue/Parts.json: a table per key, of the templates named.
    void WriteParts(const std::vector<std::pair<std::string, std::vector<std::string>>>& tables) {
        std::string db;
        for (const auto& [key, names] : tables) {
            std::string assets;
            for (const std::string& n : names)
                assets += (assets.empty() ? "\"templates/" : ", \"templates/") + n + ".json\"";
            db += (db.empty() ? "" : ",\n") + std::string(R"({"key": ")") + key +
                  R"(", "asset": [)" + assets + "]}";
        }
        WriteContent("catalogue/Parts.json", "{\"key\": \"Parts\", \"db\": [\n" + db + "]}");
    }

    Engine::Testing::TempDir data;
};

}  // namespace Quarn::Testing
