/*
 * Builds trees of game objects from scene files, templates and existing objects. BuildScene and
 * Template::Read each open an InLoad, which enters the file in the thread's LoadChain, and hand
 * parsed data to a SceneBuilder; a template named on the way is fetched through a cache and cloned
 * into place. The chain carries the open files, the object count and the depth for the whole load,
 * and the limits are tested against it, so a SceneBuilder must run inside an InLoad. Objects are
 * made between the world's BeginConstruction and EndConstruction, and the latter is given the
 * roots to wake.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/object/Layers.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Resources.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
// Empty parts are left out, and a line of 0 means that none is known. With everything given the
// text reads: file.json:12: object "Car/Body", component "Light", field "color": message. With a
// file and a message alone it reads: file.json: message.
std::string Describe(const std::string& file, int line, const std::string& objectPath,
                     const std::string& component, const std::string& field,
                     const std::string& message) {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    s += ":";
    if (!objectPath.empty()) s += " object \"" + objectPath + "\"";
    if (!component.empty())
        s += (objectPath.empty() ? " component \"" : ", component \"") + component + "\"";
    if (!field.empty()) s += ", field \"" + field + "\"";
    if (!objectPath.empty() || !component.empty()) s += ":";
    return s + " " + message;
}
}  // namespace

// The base class is initialised before the members, so Describe reads the strings while they are
// still whole; the members then move from them.
SceneError::SceneError(std::string file_, int line_, std::string objectPath_,
                       std::string component_, std::string field_, const std::string& message_)
    : std::runtime_error(Describe(file_, line_, objectPath_, component_, field_, message_)),
      file(std::move(file_)),
      line(line_),
      objectPath(std::move(objectPath_)),
      component(std::move(component_)),
      field(std::move(field_)),
      message(message_) {}

std::filesystem::path Content::Root() {
    return Resources::ContentRoot();
}

void Content::SetRoot(const std::filesystem::path& root) {
    Resources::SetContentRoot(root);
}

std::filesystem::path Content::Resolve(std::string_view contentPath) {
    if (!Resources::IsInsidePath(contentPath)) {
        throw SceneError(std::string(contentPath), 0, "", "", "",
                         "not a path inside the content folder");
    }
    const std::filesystem::path root = Root();
    // Joining an absolute path would replace the root altogether, so this relies on the check
    // above.
    std::filesystem::path file = root / std::filesystem::path(contentPath);
    // The path's text stays inside; a symbolic link on its way must too.
    if (const auto outside = Resources::LeadsOutside(root, file)) {
        throw SceneError(std::string(contentPath), 0, "", "", "",
                         "a symbolic link takes " + file.string() +
                             " outside the content folder, to " + outside->string());
    }
    return file;
}

namespace {
// One body for bytes and text: the return type follows from what the reader's result holds, and a
// failed read becomes a SceneError carrying the cause the reader filled in.
template <class Read>
auto ReadContent(std::string_view contentPath, std::uintmax_t maxBytes, Read read) {
    const std::filesystem::path file = Content::Resolve(contentPath);
    FileSystem::FileError error;
    auto data = read(file, maxBytes, &error);
    if (!data) {
        throw SceneError(std::string(contentPath), 0, "", "", "",
                         "cannot read " + file.string() + ": " + error.cause);
    }
    // The move is spelled out because *data is not itself a local variable and would otherwise be
    // copied.
    return std::move(*data);
}
}  // namespace

std::vector<std::uint8_t> Content::ReadBytes(std::string_view contentPath,
                                             std::uintmax_t maxBytes) {
    return ReadContent(contentPath, maxBytes, FileSystem::ReadFile);
}

std::string Content::ReadText(std::string_view contentPath, std::uintmax_t maxBytes) {
    return ReadContent(contentPath, maxBytes, FileSystem::ReadText);
}

ParsedScene ParseSceneFile(std::string_view contentPath) {
    std::string text = Content::ReadText(contentPath, FileLimits::kSceneFile);
    try {
        return ParsedScene{std::string(contentPath), SceneDocument::Parse(std::move(text))};
    } catch (const SceneSyntaxError& e) {
        // The parser is not given the path, so it is added here along with the line and column.
        throw SceneError(std::string(contentPath), e.line, "", "", "",
                         std::string(e.what()) + " (column " + std::to_string(e.column) + ")");
    }
}

namespace {
// Declared ahead because SceneBuilder clones templates, while the cloning code stands at the end.
GameObject& Clone(const GameObject& original, Transform* parent, std::string name);

// One load: a level, or a template asked for outside any load, with every template file it
// reaches while it runs. Loads run on the main thread; one begun inside another is part of it.
struct LoadChain {
    struct File {
        std::string path;
        // Tells templates from the level file that may have begun the load: the nesting limit and
        // the search for a template including itself pass over files without it.
        bool isTemplate;
    };
    std::vector<File> files;  // the file the load began with, then those it opened, still open
    int templates = 0;        // of those files
    std::size_t objects = 0;  // created so far, clones included
    int depth = 0;            // of the object being created, in the tree it goes into
};
// Null while no load runs on this thread, otherwise the chain of the outermost InLoad. The
// functions that count objects, check depth or raise a limit error use it without testing for
// null.
thread_local LoadChain* currentLoad = nullptr;

// Marks a file as open for the length of a scope. The outermost one lends its own chain to the
// thread; those inside add to that chain and leave their own unused. A level that opens a template
// which opens another has three files in the list and a templates count of 2.
class InLoad {
public:
    InLoad(std::string_view file, bool isTemplate) : owner_(!currentLoad), template_(isTemplate) {
        if (owner_) currentLoad = &own_;
        currentLoad->files.push_back({std::string(file), isTemplate});
        if (isTemplate) ++currentLoad->templates;
    }
    ~InLoad() {
        // Scopes close in reverse order, so the last file is the one this scope added. The pointer
        // is cleared last because the lines before need it.
        currentLoad->files.pop_back();
        if (template_) --currentLoad->templates;
        if (owner_) currentLoad = nullptr;
    }
    InLoad(const InLoad&) = delete;
    InLoad& operator=(const InLoad&) = delete;

private:
    bool owner_, template_;
    LoadChain own_;
};

// Names the file the load began with, whichever file passed the limit. The separate error type
// lets CreateObject pass it on without wrapping it.
[[noreturn]] void ThrowLimit(const std::string& message) {
    throw SceneLimitError(currentLoad->files.front().path, 0, "", "", "", message);
}

// Empty when the limit was passed in the first file, which the error names already.
std::string PassedIn(const std::string& file) {
    return file == currentLoad->files.front().path ? "" : " (passed in " + file + ")";
}

// Counts objects about to be created against the bound of the load under way.
void CountObjects(std::size_t count, const std::string& file) {
    // The count only grows during a load: objects are not taken off again, and the chain ends with
    // the load.
    currentLoad->objects += count;
    if (currentLoad->objects > SceneLimits::kLoadObjects) {
        ThrowLimit("the load expands to more than " + std::to_string(SceneLimits::kLoadObjects) +
                   " objects" + PassedIn(file));
    }
}

void CheckDepth(int depth, const std::string& file) {
    // A depth equal to the limit is still allowed.
    if (depth > SceneLimits::kObjectNesting) {
        ThrowLimit("objects nest more than " + std::to_string(SceneLimits::kObjectNesting) +
                   " deep" + PassedIn(file));
    }
}

// Moves the load's object depth for as long as it lives.
class Deeper {
public:
    // The destructor takes back the same step, so an exception thrown at any level leaves the
    // depth as it was.
    explicit Deeper(int by) : by_(by) { currentLoad->depth += by_; }
    ~Deeper() { currentLoad->depth -= by_; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    int by_;
};
}  // namespace

// Builds one file's objects in three phases: create every object and component, then read the
// fields (so references can point anywhere in the file), then wake them all together.
class SceneBuilder final : public LoadContext {
public:
    // The level is written to the objects this builder creates from the file's entries; templates
    // pass -1.
    SceneBuilder(std::string file, int level) : file_(std::move(file)), level_(level) {}

    std::vector<GameObject*> Build(const SceneValue& root, bool wake) {
        World& w = World::Get();
        // The depth at which this file starts, which is above 0 when a template is read in the
        // middle of another file's tree. Taking it off gives depths within this file alone.
        base_ = currentLoad->depth;
        w.BeginConstruction();
        try {
            Expect(root, SceneValue::Kind::Object, "", "the file");
            for (const auto& [key, value] : root.Members()) {
                if (key != "objects")
                    Throw(value.line(), "",
                          "unknown member \"" + std::string(key) + "\" of the file");
            }
            const SceneValue* objects = root.Get("objects");
            if (!objects) Throw(root.line(), "", "the file has no \"objects\" list");
            Expect(*objects, SceneValue::Kind::Array, "", "\"objects\"");
            for (const SceneValue& n : objects->Items()) CreateObject(n, nullptr, "");
            LoadFields();
        } catch (...) {
            // CreateObject lists a root as soon as it exists, so this also reaches one whose
            // components or children failed. The empty list below then leaves nothing to wake.
            for (GameObject* g : roots_) DestroyImmediate(*g);
            w.EndConstruction({});
            throw;
        }
        // With wake false the objects are finished but not handed over to be woken, as a template
        // needs.
        w.EndConstruction(wake ? roots_ : std::vector<GameObject*>{});
        return roots_;
    }

    // A layer by number (0..31) or by the name the content gives it.
    void LoadLayer(GameObject& g, const SceneValue& value) {
        if (value.IsString()) {
            int layer = LayerMask::NameToLayer(value.Text());
            if (layer < 0) Fail(value, "no layer is named \"" + value.AsString() + "\"");
            g.layer = layer;
            return;
        }
        int layer = 0;
        FieldCodec<int>::Load(layer, value, *this);
        if (layer < 0 || layer >= LayerMask::kCount) Fail(value, "a layer lies in 0..31");
        g.layer = layer;
    }

    // The objects the file made, its templates' clones included, and how deep they nest.
    std::size_t Created() const { return created_; }
    int Deepest() const { return deepest_; }

    // Searches from this file's own roots, so a reference in a template file cannot name an object
    // of the level that uses the template, while a level's reference can reach into a template's
    // clone.
    GameObject& ResolveObject(const SceneValue& ref) override {
        std::string path = RefPath(ref);
        if (GameObject* g = FindPath(path)) return *g;
        Fail(ref, "broken reference: no object \"" + path + "\" in " + file_);
    }

    // A hook call names its object in "target", a reference in "ref" (or as a plain path).
    Component& ResolveComponent(const SceneValue& ref, const TypeInfo& wanted) override {
        // Without a "target" the value itself is the object reference, so both "Car" and {"ref":
        // "Car", "component": "Light"} work.
        const SceneValue& target = ref.IsObject() && ref.Get("target") ? *ref.Get("target") : ref;
        GameObject& g = ResolveObject(target);
        const TypeInfo* type = &wanted;
        if (const SceneValue* c = ref.IsObject() ? ref.Get("component") : nullptr) {
            if (!c->IsString()) Fail(*c, "expected a component type name");
            type = TypeRegistry::Find(c->Text());
            if (!type || !type->isInstance)
                Fail(*c, "unknown component type \"" + c->AsString() + "\"");
        }
        for (const auto& comp : g.Components()) {
            // Takes the first component that is of the named type and also of the type the caller
            // wants. Without the second test, scene data could name an unrelated type and have it
            // handed to a field that cannot hold it.
            if (type->isInstance(*comp) && wanted.isInstance(*comp)) return *comp;
        }
        Fail(ref, "broken reference: object \"" + RefPath(target) + "\" has no " + type->name +
                      " component");
    }

private:
    // A component whose fields wait for the second phase. The node points into the parsed
    // document, which must therefore outlive Build; the path is kept for error messages.
    struct Pending {
        Component* component;
        const SceneValue* node;
        std::string path;
    };

    [[noreturn]] void Throw(int line, const std::string& path, const std::string& message,
                            const std::string& component = "",
                            const std::string& field = "") const {
        throw SceneError(file_, line, path, component, field, message);
    }

    void Expect(const SceneValue& n, SceneValue::Kind kind, const std::string& path,
                const std::string& what) const {
        if (n.kind() != kind) {
            Throw(n.line(), path,
                  what + " must be " + std::string(SceneValue::KindName(kind)) + ", found " +
                      std::string(SceneValue::KindName(n.kind())));
        }
    }

    static std::string RefPath(const SceneValue& ref) {
        if (ref.IsString()) return ref.AsString();
        if (ref.IsObject()) {
            if (const SceneValue* r = ref.Get("ref"); r && r->IsString()) return r->AsString();
        }
        Fail(ref, "expected a reference: an object path, or {\"ref\": path}");
    }

    // Matches the first step against the root names and leaves the rest to Transform::Find: for
    // "Car/Body/Paint" the root "Car" is asked for "Body/Paint". When two roots share a name, one
    // that lacks the rest of the path is passed over for the next.
    GameObject* FindPath(std::string_view path) const {
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : roots_) {
            if (r->name != first) continue;
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    // Creates one object, or a clone of a template, and then its components and children,
    // recursively. Component fields are merely queued here. A template instance takes
    // "addComponents" in place of "components" and "children", since the clone brings its own.
    GameObject& CreateObject(const SceneValue& n, Transform* parent,
                             const std::string& parentPath) {
        // Stays raised while the children are created below, so each of them counts one deeper.
        Deeper deeper(1);
        CheckDepth(currentLoad->depth, file_);
        // A root of this file gets 1: in a file that starts at depth 3, the load's depth is now 4,
        // and 4 - 3 = 1.
        int depth = currentLoad->depth - base_;
        Expect(n, SceneValue::Kind::Object, parentPath, "an object");
        const SceneValue* nameNode = n.Get("name");
        if (nameNode && !nameNode->IsString())
            Throw(nameNode->line(), parentPath, "\"name\" must be a text");
        std::string name(nameNode ? nameNode->Text() : "");
        const SceneValue* templ = n.Get("template");
        GameObject* g;
        if (templ) {
            if (!templ->IsString())
                Throw(templ->line(), parentPath, "\"template\" must be a content path");
            std::shared_ptr<const Template> loaded;
            try {
                Deeper place(-1);  // the template's root takes this object's place
                loaded = Template::Load(templ->Text());
            } catch (const SceneLimitError&) {
                // Passed on as it is; the next handler would wrap it as a broken template
                // reference, once for each file it passes through.
                throw;
            } catch (const SceneError& e) {
                Throw(templ->line(), parentPath.empty() ? name : parentPath + "/" + name,
                      "broken template reference: " + std::string(e.what()));
            }
            // Checked for each instance, because a cached template may have been read first at a
            // shallower place. Its root counts as 1 and takes this object's place: a template 4
            // deep, used at depth 3, reaches 3 - 1 + 4 = 6.
            CheckDepth(currentLoad->depth - 1 + loaded->depth_, file_);
            deepest_ = std::max(deepest_, depth - 1 + loaded->depth_);
            // Counted before the clone is made, so that a load over the limit stops first. A
            // template scene file read during this load has already counted its own tree once:
            // with 10 objects and three instances it costs 40, or 30 when it was cached before.
            CountObjects(loaded->objects_, file_);
            created_ += loaded->objects_;
            // A name written in the scene wins; without one the instance takes the name of the
            // template's root.
            g = &Clone(loaded->Root(), parent, name.empty() ? loaded->Root().name : name);
        } else {
            if (name.empty()) Throw(n.line(), parentPath, "an object needs a \"name\"");
            deepest_ = std::max(deepest_, depth);
            CountObjects(1, file_);
            ++created_;
            g = &GameObject::Create(name);
            if (parent) g->transform().SetParent(parent, false);
        }
        // Listed at once, so that a failure further on removes it with the rest.
        if (!parent) roots_.push_back(g);
        // Uses the object's final name, which for an unnamed instance is known only after cloning.
        std::string path = parentPath.empty() ? g->name : parentPath + "/" + g->name;
        g->level = level_;
        // Members apply in the order written. For a template instance they go over the cloned
        // values, so a tag, layer or position left out keeps what the template gave.
        for (const auto& [key, value] : n.Members()) {
            try {
                if (key == "name" || key == "template") continue;  // read above
                if (key == "tag") {
                    FieldCodec<std::string>::Load(g->tag, value, *this);
                } else if (key == "layer") {
                    LoadLayer(*g, value);
                } else if (key == "active") {
                    bool active = true;
                    FieldCodec<bool>::Load(active, value, *this);
                    g->SetActive(active);
                } else if (key == "position") {
                    Vector3 v;
                    FieldCodec<Vector3>::Load(v, value, *this);
                    g->transform().SetLocalPosition(v);
                } else if (key == "rotation") {
                    Quaternion q;
                    FieldCodec<Quaternion>::Load(q, value, *this);
                    g->transform().SetLocalRotation(q);
                } else if (key == "scale") {
                    Vector3 v;
                    FieldCodec<Vector3>::Load(v, value, *this);
                    g->transform().SetLocalScale(v);
                } else if (key == "components" && !templ) {
                    Expect(value, SceneValue::Kind::Array, path, "\"components\"");
                    for (const SceneValue& c : value.Items()) CreateComponent(*g, c, path);
                } else if (key == "children" && !templ) {
                    Expect(value, SceneValue::Kind::Array, path, "\"children\"");
                    for (const SceneValue& c : value.Items())
                        CreateObject(c, &g->transform(), path);
                } else if (key == "addComponents" && templ) {
                    AddComponents(*g, value, path);
                } else {
                    Throw(value.line(), path,
                          "unknown member \"" + std::string(key) + "\" of " +
                              (templ ? "a template instance" : "an object"));
                }
            } catch (const FieldError& e) {
                // A FieldError knows its line but not the object, so the path and the member's
                // name are added here.
                Throw(e.line, path, e.what(), "", std::string(key));
            }
        }
        return *g;
    }

    // A template instance's extra components, by the path of the object inside the instance
    // that takes them ("" for the instance itself): {"Body/Paint": [components...]}.
    void AddComponents(GameObject& g, const SceneValue& n, const std::string& path) {
        Expect(n, SceneValue::Kind::Object, path, "\"addComponents\"");
        for (const auto& [inside, list] : n.Members()) {
            Transform* t = inside.empty() ? &g.transform() : g.transform().Find(inside);
            if (!t) {
                Throw(
                    list.line(), path,
                    "\"addComponents\": no object \"" + std::string(inside) + "\" in the template");
            }
            const std::string where = inside.empty() ? path : path + "/" + std::string(inside);
            Expect(list, SceneValue::Kind::Array, where, "\"addComponents\" of an object");
            // Queued like the other components, so their fields may refer to objects anywhere in
            // this file.
            for (const SceneValue& c : list.Items()) CreateComponent(t->gameObject(), c, where);
        }
    }

    void CreateComponent(GameObject& g, const SceneValue& n, const std::string& path) {
        Expect(n, SceneValue::Kind::Object, path, "a component");
        const SceneValue* typeNode = n.Get("type");
        if (!typeNode || !typeNode->IsString())
            Throw(n.line(), path, "a component needs a \"type\" name");
        const TypeInfo* type = TypeRegistry::Find(typeNode->Text());
        if (!type || !type->isInstance) {
            Throw(typeNode->line(), path,
                  "unknown component type \"" + typeNode->AsString() + "\"");
        }
        // A type that cannot be created may still be named in a reference, where ResolveComponent
        // asks for isInstance alone.
        if (!type->create)
            Throw(typeNode->line(), path, "component type \"" + type->name + "\" cannot be added");
        Component& c = g.AddComponent(*type);
        if (const SceneValue* enabled = n.Get("enabled")) {
            if (!enabled->IsBool())
                Throw(enabled->line(), path, "\"enabled\" must be a boolean", type->name,
                      "enabled");
            // Set now, ahead of the waking phase, so that a component switched off in the file is
            // already off when its object wakes.
            c.SetEnabled(enabled->AsBool());
        }
        pending_.push_back(Pending{&c, &n, path});
    }

    // Runs once all objects of the file exist, which lets a field refer to one written further
    // down. Components are filled in the order they were created, and an unknown member is an
    // error instead of being skipped.
    void LoadFields() {
        for (const Pending& p : pending_) {
            const TypeInfo& type = p.component->Type();
            for (const auto& [key, value] : p.node->Members()) {
                if (key == "type" || key == "enabled") continue;
                const FieldInfo* field = type.FindField(key);
                if (!field)
                    Throw(value.line(), p.path, "unknown field", type.name, std::string(key));
                try {
                    field->load(p.component, value, *this);
                } catch (const FieldError& e) {
                    Throw(e.line, p.path, e.what(), type.name, std::string(key));
                }
            }
        }
    }

    std::string file_;
    int level_;
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
    std::size_t created_ = 0;
    int base_ = 0, deepest_ = 0;
};

std::vector<GameObject*> BuildScene(const ParsedScene& scene, int level, bool wake) {
    // Must be open before Build, which reads the chain at once. Inside another load this scene
    // joins that load and shares its limits.
    InLoad load(scene.path, false);
    return SceneBuilder(scene.path, level).Build(scene.root, wake);
}

// ---- templates ----

namespace {
std::vector<std::pair<std::string, TemplateFileBuilder>>& TemplateBuilders() {
    static std::vector<std::pair<std::string, TemplateFileBuilder>> builders;
    return builders;
}

// Null means that no builder is registered and the file is read as an ordinary scene file. Case is
// dropped here and at registration, so "Car.OBJ" finds a builder registered for ".obj"; of two
// builders for one extension the first registered wins.
TemplateFileBuilder BuilderOf(std::string_view path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Taken as unsigned char because tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, build] : TemplateBuilders()) {
        if (known == ext) return build;
    }
    return nullptr;
}

// Builds a template from a file of a registered kind: its size and depth are counted from the
// tree it gives.
std::vector<GameObject*> BuildTemplateFile(TemplateFileBuilder build, std::string_view path,
                                           std::size_t& objects, int& depth) {
    World& w = World::Get();
    w.BeginConstruction();
    GameObject* root = nullptr;
    try {
        root = &build(path);
    } catch (...) {
        w.EndConstruction({});
        throw;
    }
    // The empty list leaves the tree unwoken: it is kept as a source of clones.
    w.EndConstruction({});
    // An explicit stack spares the call stack on deep trees. The root has depth 1, as in
    // SceneBuilder: a root with two children, one of which has a child, adds 4 objects and reaches
    // depth 3.
    std::vector<std::pair<const Transform*, int>> stack{{&root->transform(), 1}};
    while (!stack.empty()) {
        auto [t, d] = stack.back();
        stack.pop_back();
        ++objects;
        depth = std::max(depth, d);
        for (const Transform* child : t->Children()) stack.emplace_back(child, d + 1);
    }
    return {root};
}
}  // namespace

void RegisterTemplateFiles(std::string_view extension, TemplateFileBuilder build) {
    std::string ext(extension);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    TemplateBuilders().emplace_back(std::move(ext), build);
}

std::shared_ptr<const Template> Template::Load(std::string_view contentPath) {
    // A template lasts until the world is reset, which destroys its hidden tree.
    static AssetCache<Template> templates;
    // A template that reaches its own path again asks for an entry still being loaded by this
    // thread; Get then calls Read directly instead of waiting, and Read finds the path among the
    // open files. The last function refuses a kept template whose root is gone, so that it is read
    // again.
    return templates.Get(
        contentPath, [&](std::string_view) { return Read(contentPath); },
        [](const Template& t) { return static_cast<bool>(t.root_); });
}

std::shared_ptr<Template> Template::Read(std::string_view contentPath) {
    // Without a load under way there is nothing to check against, and the InLoad below starts a
    // chain of its own.
    if (currentLoad) {
        const LoadChain::File* first = nullptr;
        for (const LoadChain::File& f : currentLoad->files) {
            if (!f.isTemplate) continue;
            if (!first) first = &f;
            // Catches longer rounds as well: if A uses B and B uses A, both are open when A is
            // asked for the second time.
            if (f.path == contentPath) {
                throw SceneError(std::string(contentPath), 0, "", "", "",
                                 "the template includes itself");
            }
        }
        // The new file is not counted yet, so reaching the limit here means that it would be one
        // too many.
        if (currentLoad->templates >= SceneLimits::kTemplateNesting) {
            ThrowLimit("templates nest more than " + std::to_string(SceneLimits::kTemplateNesting) +
                       " files deep (from " + first->path + " to " + std::string(contentPath) +
                       ")");
        }
    }
    // Opened after the checks, since the search above would otherwise find this very file.
    InLoad load(contentPath, true);
    auto templ = std::make_shared<Template>();
    templ->path_ = std::string(contentPath);
    if (TemplateFileBuilder build = BuilderOf(contentPath)) {
        std::vector<GameObject*> roots =
            BuildTemplateFile(build, contentPath, templ->objects_, templ->depth_);
        World::Get().Hide(*roots.front());
        templ->root_ = roots.front();
        return templ;
    }
    ParsedScene parsed = ParseSceneFile(contentPath);
    const SceneValue* objects = parsed.root.IsObject() ? parsed.root.Get("objects") : nullptr;
    // Only a list of the wrong length is refused here; a file with no list, or with something else
    // in its place, goes on to Build, which reports it. The check also ensures that front() below
    // has a root to give.
    if (objects && objects->IsArray() && objects->Items().size() != 1) {
        throw SceneError(parsed.path, objects->line(), "", "", "",
                         "a template holds exactly one root object");
    }
    SceneBuilder builder(parsed.path, -1);
    std::vector<GameObject*> roots = builder.Build(parsed.root, false);
    World::Get().Hide(*roots.front());
    templ->root_ = roots.front();
    // Both figures include the clones of nested templates, so a file that uses this one can test
    // its limits without walking the tree.
    templ->objects_ = builder.Created();
    templ->depth_ = builder.Deepest();
    return templ;
}

void FieldCodec<std::shared_ptr<const Template>>::Load(std::shared_ptr<const Template>& out,
                                                       const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "template",
                       [](std::string_view path) { return Template::Load(path); });
}

// ---- cloning ----

namespace {
class CloneMap final : public CloneContext {
public:
    // A reference to something inside the copied tree moves to its counterpart in the copy; one to
    // an object outside is not in the map and stays as it is.
    Object* Remap(Object* source) override {
        auto it = map.find(source);
        return it == map.end() ? source : it->second;
    }
    std::unordered_map<const Object*, Object*> map;
    // Each copy with its source, in the order created, for the pass that copies fields.
    std::vector<std::pair<Component*, const Component*>> components;
};

// First pass of a clone: makes the objects and components and fills the map, but copies no
// component fields, since a field may refer to an object further on in the tree.
GameObject& CloneTree(const GameObject& src, Transform* parent, CloneMap& m, std::string name) {
    GameObject& g = GameObject::Create(std::move(name));
    g.tag = src.tag;
    g.layer = src.layer;
    g.SetActive(src.activeSelf());
    Transform& t = g.transform();
    if (parent) t.SetParent(parent, false);
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    m.map.emplace(&src, &g);
    m.map.emplace(&src.transform(), &t);
    for (const auto& c : src.Components()) {
        // The new object already has a transform, whose values were copied by hand above. A
        // component about to be destroyed is not carried over.
        if (c.get() == &src.transform() || c->DestroyPending()) continue;
        const TypeInfo& type = c->Type();
        if (!type.create)
            throw std::logic_error("component type " + type.name +
                                   " cannot be cloned: it is not registered");
        Component& copy = g.AddComponent(type);
        copy.SetEnabled(c->enabled());
        m.map.emplace(c.get(), &copy);
        m.components.emplace_back(&copy, c.get());
    }
    // Only the root takes the name passed to the clone; objects below keep their own.
    for (Transform* child : src.transform().Children())
        CloneTree(child->gameObject(), &t, m, child->gameObject().name);
    return g;
}

// Each type lists its own fields, so the chain of base types is climbed first and fields are
// copied from the base down to the component's own type.
void CopyFields(const TypeInfo* type, Component& dst, const Component& src, CloneMap& m) {
    if (!type) return;
    CopyFields(type->base, dst, src, m);
    for (const FieldInfo& f : type->fields) f.clone(&dst, &src, m);
}
}  // namespace

namespace {
GameObject& Clone(const GameObject& original, Transform* parent, std::string name) {
    World& w = World::Get();
    CloneMap m;
    w.BeginConstruction();
    GameObject* root = nullptr;
    try {
        root = &CloneTree(original, parent, m, std::move(name));
        // Second pass: the map is complete now, so references between the copied objects can be
        // remapped in any direction.
        for (auto& [dst, src] : m.components) CopyFields(&src->Type(), *dst, *src, m);
    } catch (...) {
        if (root) DestroyImmediate(*root);
        w.EndConstruction({});
        throw;
    }
    // Comes after the fields are copied, because it hands the root over to be woken.
    w.EndConstruction({root});
    return *root;
}
}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    // An object "Car" yields "Car(Clone)". Template instances in scene files call Clone directly
    // and so carry no such ending.
    return Clone(original, parent, original.name + "(Clone)");
}

GameObject& Instantiate(const Template& templ, Transform* parent) {
    // The hidden tree is only the source of the copy, so one template can be instantiated
    // repeatedly; the new root is named after the template's root with the same ending.
    return Instantiate(templ.Root(), parent);
}

}  // namespace Quarn::Engine
