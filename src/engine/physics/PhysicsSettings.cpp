// The physics settings of the content: layer names, the layers that do not meet, gravity.
#include <array>
#include <charconv>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine::Physics {

namespace {

[[noreturn]] void Fail(const std::string& file, const SceneValue& at, const std::string& what) {
    throw SceneError(file, at.line(), "", "", "", what);
}

}  // namespace

// Reads into locals first and applies them in the last lines, so a SceneError thrown midway leaves
// names, ignored pairs and gravity as they were.
void LoadSettings(std::string_view contentPath) {
    const std::string file(contentPath);
    std::error_code missing;
    // With the error code passed in, a failed lookup counts as a missing file instead of throwing;
    // either way the present settings stay.
    if (!std::filesystem::exists(Content::Resolve(contentPath), missing)) return;
    const ParsedScene parsed = ParseSceneFile(contentPath);
    const SceneValue& root = parsed.root;
    if (!root.IsObject()) Fail(file, root, "expected an object of settings");

    // Everything is read and checked before anything changes.
    std::array<std::string, LayerMask::kCount> names{"Default"};
    std::vector<std::pair<int, int>> ignored;
    // Starts from the gravity in force, so a file without that key keeps it, while layers it
    // leaves out lose their names and their ignored pairs.
    Vector3 g = gravity();
    for (const auto& [key, value] : root.Members()) {
        if (key == "layers") {
            if (!value.IsObject()) Fail(file, value, "\"layers\" maps layer numbers to names");
            for (const auto& [number, name] : value.Members()) {
                int layer = -1;
                auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), layer);
                // The whole key must be a number: "3x" parses as 3 but stops before its end, and
                // "-1" parses but falls outside the range.
                if (error != std::errc() || end != number.data() + number.size() || layer < 0 ||
                    layer >= LayerMask::kCount)
                    Fail(file, name, "\"" + std::string(number) + "\" is not a layer (0..31)");
                if (!name.IsString() || name.Text().empty())
                    Fail(file, name, "layer " + std::to_string(layer) + " needs a name");
                // Names must be unique because "ignore" finds layers by name. "Default" is taken
                // by layer 0 from the start, unless an earlier entry has renamed it.
                for (int other = 0; other < LayerMask::kCount; ++other) {
                    if (other != layer && names[static_cast<std::size_t>(other)] == name.Text())
                        Fail(file, name,
                             "layers " + std::to_string(other) + " and " + std::to_string(layer) +
                                 " are both named \"" + name.AsString() + "\"");
                }
                names[static_cast<std::size_t>(layer)] = name.AsString();
            }
        } else if (key == "ignore") {
            if (!value.IsArray()) Fail(file, value, "\"ignore\" is a list of pairs of layer names");
            // Names are looked up among those read so far, so Members() has to give "layers"
            // before an "ignore" that uses them.
            for (const SceneValue& pair : value.Items()) {
                if (pair.Items().size() != 2)
                    Fail(file, pair, "an entry of \"ignore\" names two layers");
                int layers[2];
                for (int i = 0; i < 2; ++i) {
                    const SceneValue& name = pair.Items()[static_cast<std::size_t>(i)];
                    layers[i] = -1;
                    // A value that is not a string never enters the loop, so it stays at -1 and is
                    // refused below.
                    for (int l = 0; l < LayerMask::kCount && name.IsString(); ++l) {
                        if (names[static_cast<std::size_t>(l)] == name.Text()) layers[i] = l;
                    }
                    if (layers[i] < 0)
                        Fail(file, name, "no layer is named " + std::string(name.Text()));
                }
                // Both names may be the same: {3, 3} keeps colliders of layer 3 from meeting each
                // other.
                ignored.emplace_back(layers[0], layers[1]);
            }
        } else if (key == "gravity") {
            auto items = value.Items();
            bool good = items.size() == 3;
            for (const SceneValue& v : items) good = good && v.IsNumber();
            if (good) {
                g = {static_cast<float>(items[0].AsNumber()),
                     static_cast<float>(items[1].AsNumber()),
                     static_cast<float>(items[2].AsNumber())};
            }
            // Checked after the cast, since a number as large as 1e39 does not fit a float.
            if (!good || !std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z))
                Fail(file, value, "\"gravity\" is a list of three finite numbers");
        } else {
            Fail(file, value, "unknown setting \"" + std::string(key) + "\"");
        }
    }

    for (int layer = 0; layer < LayerMask::kCount; ++layer)
        LayerMask::SetName(layer, names[static_cast<std::size_t>(layer)]);
    // Clears the pairs of an earlier load. Starting b at a covers each pair once, a layer with
    // itself included, as one call sets both directions.
    for (int a = 0; a < LayerMask::kCount; ++a) {
        for (int b = a; b < LayerMask::kCount; ++b) IgnoreLayerCollision(a, b, false);
    }
    // Has to follow the clearing loop, which would otherwise undo it.
    for (auto [a, b] : ignored) IgnoreLayerCollision(a, b, true);
    SetGravity(g);
}

}  // namespace Quarn::Engine::Physics
