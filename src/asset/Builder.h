#pragma once
// The vehicle builder: a player vehicle is assembled at run time from a part choice, a map from
// part key to catalogue id ("Body" -> 2, "Wheel" -> 1, "Color" -> 3). The vehicle template's
// BuilderData holds the choice; BuilderPart places clone the chosen part's template object
// where they stand, and BuilderColor paints a renderer's own material copies. Building runs
// down the hierarchy: a cloned part brings builder components of its own (a body brings its
// wheel places and its paint), which are built right after it. Each component builds once in
// its life; another choice means a new clone of the whole vehicle.
//
// A missing table, entry, template, renderer or material leaves that place empty or unpainted;
// the rest of the vehicle is still built. So does a place inside a part of its own key, which
// would otherwise build itself without end.
#include <cstdint>
#include <string>

#include "common/xDictionary.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Builder {

class BuilderBase : public Engine::Component {
public:
    // Builds this component once, then every builder component in its object's hierarchy.
    void TryBuildBase();
    void TryBuildChild();
    virtual void TryBuild() {}

    bool IsBuilded() const { return isBuilded; }

    static void Bind(Engine::TypeBuilder<BuilderBase>& type);

    // Every builder component of the object and its descendants, inactive ones included, in
    // hierarchy order: the object's own, then its children's depth first.
    static void BuildAll(const Engine::GameObject& root);

private:
    bool isBuilded = false;
};

// The root of one vehicle. The part choice replaces its map before building; the designer's
// pairs are added on top of it when it builds.
class BuilderData : public Engine::Component {
public:
    xDictionary::StringByte keyPart;

    // Builds the whole vehicle once; also runs by itself before the first frame.
    void TryBuildBase();
    void Start() override { TryBuildBase(); }

    bool IsBuilded() const { return isBuilded; }

    static void Bind(Engine::TypeBuilder<BuilderData>& type);

private:
    bool isBuilded = false;
};

// Reads the catalogue id of its key from the nearest part choice, 0 when the choice has no such
// key; nothing without a BuilderData above it.
template <class Self>
bool ReadPartChoice(Self& self) {
    const BuilderData* data = self.gameObject().template GetComponentInParent<BuilderData>();
    if (!data) return false;
    const auto& map = data->keyPart.dictionary;
    const auto it = map.find(self.key);
    self.value = it == map.end() ? 0 : it->second;
    return true;
}

// A place where the part of its key is cloned, as a child with its local pose reset.
class BuilderPart : public BuilderBase {
public:
    std::string key;

    void TryBuild() override;
    // Places the part of the current value, replacing the clone placed before.
    void Build();

    std::uint8_t Value() const { return value; }
    Engine::GameObject* Temp() const { return temp.Get(); }

    static void Bind(Engine::TypeBuilder<BuilderPart>& type);

private:
    template <class Self>
    friend bool ReadPartChoice(Self& self);
    std::uint8_t value = 0;
    Engine::Handle<Engine::GameObject> temp;
};

// Marks a material slot by key; nothing reads it.
class BuilderMaterial : public Engine::Component {
public:
    std::string key;
    std::uint8_t materialNo = 0;

    static void Bind(Engine::TypeBuilder<BuilderMaterial>& type);
};

}  // namespace Quarn::Builder
