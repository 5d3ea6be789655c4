#pragma once
// Scene data: levels and templates are text files of the content folder (JSON with comments).
//
//   {"objects": [
//     {"name": "Managers", "tag": "Untagged", "layer": 0, "active": true,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "MnUpdate", "enabled": true, "interval": 1}],
//      "children": [ ...objects... ]},
//     {"template": "templates/Car.json", "name": "Car", "position": [0, 0, 5]}
//   ]}
//
// A template instance may add components to objects of its clone, by their path inside it
// ("" for the instance itself), e.g. a paint component on a model's node:
//
//     {"template": "models/Car.glb", "name": "Model",
//      "addComponents": {"Body": [{"type": "BuilderColor", "key": "Color", "materialNo": 0}]}}
//
// A template file holds exactly one root object. References inside a file name objects by
// their path from the file's roots ("Managers/Child"), as a text or as
// {"ref": "Managers/Child", "component": "MnUpdate"}. Loading is all or nothing: every bad input
// is a SceneError naming the file, line, object path, component and field, and no object of
// the file is left behind.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

struct SceneError : std::runtime_error {
    SceneError(std::string file_, int line_, std::string objectPath_, std::string component_,
               std::string field_, const std::string& message_);
    std::string file;
    int line;
    std::string objectPath, component, field, message;
};

// The bounds of one load: a level, or a template asked for outside any load, with every
// template file it reaches. Passing one is a SceneLimitError. (The bounds of one text are
// SceneTextLimits, beside the parser.)
struct SceneLimits {
    // Template files being loaded inside one another: a level that includes a template that
    // includes another opens two.
    static constexpr int kTemplateNesting = 32;
    // Objects inside one another in one tree, counting those that templates bring: a template
    // whose tree is 5 deep, placed at depth 10, reaches 14. One text alone reaches 127 at most.
    static constexpr int kObjectNesting = 256;
    // Objects a load may create, counting its templates' own trees and every clone of them.
    static constexpr std::size_t kLoadObjects = 1'000'000;
};

// A load that passes one of SceneLimits' bounds across the template files it reaches. It names
// the file the load began with, and passes unchanged through the files in between.
struct SceneLimitError : SceneError {
    using SceneError::SceneError;
};

// Paths of the content folder; a path that is absolute or climbs out of it is refused, and so is
// one that a symbolic link takes out of it (a link that stays inside is followed).
namespace Content {
std::filesystem::path Root();
void SetRoot(const std::filesystem::path& root);
// The file for a content path such as "levels/Boot.json"; a SceneError when it is refused.
std::filesystem::path Resolve(std::string_view contentPath);
// The bytes or the text of a content file of at most maxBytes; a SceneError naming the path and
// the cause when the path is refused or the file cannot be read.
std::vector<std::uint8_t> ReadBytes(std::string_view contentPath, std::uintmax_t maxBytes);
std::string ReadText(std::string_view contentPath, std::uintmax_t maxBytes);
}  // namespace Content

// A template loaded from a content file: a hidden, never-woken object tree that Instantiate
// clones. Loaded once per file and kept until the world is reset or the content folder set.
// Templates may include templates within SceneLimits.
class Template {
public:
    static std::shared_ptr<const Template> Load(std::string_view contentPath);
    const std::string& Path() const { return path_; }
    GameObject& Root() const { return *root_.Get(); }

private:
    friend class SceneBuilder;
    static std::shared_ptr<Template> Read(std::string_view contentPath);
    std::string path_;
    Handle<GameObject> root_;
    // The size and depth of the tree, counted against the bounds of a load that clones it.
    std::size_t objects_ = 0;
    int depth_ = 0;
};

// Template files that are not scene text, by extension (".glb"): the function builds the
// file's tree, unwoken, and returns its root; on a fault it leaves no object behind and throws
// a SceneError naming the file. A level or template names such a file as it names any other
// template ({"template": "models/Car.glb"}).
using TemplateFileBuilder = GameObject& (*)(std::string_view contentPath);
void RegisterTemplateFiles(std::string_view extension, TemplateFileBuilder build);

// Clones a template, or a live object with all its children: registered fields are copied,
// references into the cloned tree point at the clone, other references stay as they are.
GameObject& Instantiate(const Template& templ, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

// Parses a level file (any thread) and builds it into the running world (main thread). The
// built objects are woken only when `wake` is set. The parsed scene holds the file's text, which
// its values point into.
struct ParsedScene {
    std::string path;
    SceneDocument root;
};
ParsedScene ParseSceneFile(std::string_view contentPath);
std::vector<GameObject*> BuildScene(const ParsedScene& scene, int level, bool wake = true);

// Loads a field that names a content asset by its path, or null for none: an asset that cannot
// be loaded is a load error of the field that names the kind of asset; passing a limit stays a
// limit error.
template <class T, class Loader>
void LoadAssetReference(std::shared_ptr<T>& out, const SceneValue& n, const char* kind,
                        Loader load) {
    if (n.IsNull()) {
        out = nullptr;
        return;
    }
    LoadContext::ExpectKind(n, SceneValue::Kind::String);
    try {
        out = load(n.Text());
    } catch (const SceneLimitError&) {
        throw;
    } catch (const SceneError& e) {
        LoadContext::Fail(n, std::string("broken ") + kind + " reference: " + e.what());
    }
}

template <>
struct FieldCodec<std::shared_ptr<const Template>> {
    // A content path, or null for none.
    static void Load(std::shared_ptr<const Template>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<const Template>& dst,
                      const std::shared_ptr<const Template>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
