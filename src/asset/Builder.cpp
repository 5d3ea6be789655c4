/*
 * Assembles a vehicle by walking its hierarchy and letting each builder component act once.
 * BuilderData completes the part choice and starts the walk; a BuilderPart reads its id from that
 * choice, looks up the entry through MnAsset and clones its object below itself. After each
 * component builds, its own object is walked again, which reaches the builders a clone has just
 * brought in.
 */
#include "asset/Builder.h"

#include <vector>

#include "asset/MnAsset.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/world/World.h"
#include "motion/ExtTransform.h"

namespace Quarn::Builder {

void BuilderBase::BuildAll(const Engine::GameObject& root) {
    std::vector<BuilderBase*> found;
    // The list is a snapshot, so components cloned during the loop are missing from it; the nested
    // walk in TryBuildChild picks them up.
    root.GetComponentsInChildren(found, true);
    // Building clones parts into the tree and ends the old clones at the end of the frame: the
    // components gathered here stay valid meanwhile.
    for (BuilderBase* b : found) b->TryBuildBase();
}

void BuilderBase::TryBuildBase() {
    if (isBuilded) return;
    // Set before building, because the walk in TryBuildChild finds this same component again and
    // would otherwise recurse without end.
    isBuilded = true;
    TryBuild();
    TryBuildChild();
}

void BuilderBase::TryBuildChild() {
    BuildAll(gameObject());
}

void BuilderBase::Bind(Engine::TypeBuilder<BuilderBase>& type) {
    type.Method("TryBuildBase", &BuilderBase::TryBuildBase)
        .Method("TryBuildChild", &BuilderBase::TryBuildChild);
}

void BuilderData::TryBuildBase() {
    if (isBuilded) return;
    isBuilded = true;
    // Must come before the walk: the parts read this map as they build.
    keyPart.Setup();
    BuilderBase::BuildAll(gameObject());
}

void BuilderData::Bind(Engine::TypeBuilder<BuilderData>& type) {
    type.Field("keyPart", &BuilderData::keyPart).Method("TryBuildBase", &BuilderData::TryBuildBase);
}

void BuilderPart::TryBuild() {
    if (ReadPartChoice(*this)) Build();
}

namespace {
// A part that brings a place of its own key would build itself without end.
bool InsidePartOfKey(const Engine::Transform& place, const std::string& key) {
    // Starts at the parent, so the place itself does not count. A "Body" place inside a cloned
    // body finds the outer "Body" place and gives true; two sibling "Wheel" places do not see each
    // other.
    for (const Engine::Transform* t = place.parent(); t; t = t->parent()) {
        const auto* outer = t->gameObject().GetComponent<BuilderPart>();
        if (outer && outer->key == key) return true;
    }
    return false;
}
}  // namespace

void BuilderPart::Build() {
    if (Engine::GameObject* old = temp.Get()) Engine::Destroy(*old);
    // Cleared at once, so that the early returns below leave Temp() null instead of giving a clone
    // that is due to go.
    temp = nullptr;
    if (InsidePartOfKey(transform(), key)) {
        Engine::Debug::LogError("BuilderPart \"" + key + "\" on \"" + gameObject().name +
                                "\": it stands inside a part of its own key, which would build "
                                "itself without end; the place is left empty");
        return;
    }
    if (!MnAsset::ins || !MnAsset::ins->dbPart) {
        Engine::Debug::LogError("BuilderPart \"" + key + "\" on \"" + gameObject().name +
                                "\": no catalogue (MnAsset with a dbPart) is registered");
        return;
    }
    // An id without an entry gives the table's first entry, so null here means no such table, an
    // empty one, or an empty slot.
    const Asset::AssetBaseM* entry = MnAsset::ins->dbPart->GetByID(key, value);
    if (!entry) return;
    Engine::GameObject& clone = Engine::Instantiate(entry->gameObject(), &transform());
    temp = &clone;
    ExtTransform::Reset(clone.transform(), true);
}

void BuilderPart::Bind(Engine::TypeBuilder<BuilderPart>& type) {
    type.Base<BuilderBase>().Field("key", &BuilderPart::key).Method("Build", &BuilderPart::Build);
}

void BuilderMaterial::Bind(Engine::TypeBuilder<BuilderMaterial>& type) {
    type.Field("key", &BuilderMaterial::key).Field("materialNo", &BuilderMaterial::materialNo);
}

namespace {
const Engine::Registered<BuilderBase> registeredBase("BuilderBase");
const Engine::Registered<BuilderData> registeredData("BuilderData");
const Engine::Registered<BuilderPart> registeredPart("BuilderPart");
const Engine::Registered<BuilderMaterial> registeredMaterial("BuilderMaterial");
}  // namespace

}  // namespace Quarn::Builder
