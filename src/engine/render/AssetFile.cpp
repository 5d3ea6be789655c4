/*
 * Parses a content file in the constructor and hands its top-level members to a callback, which
 * gets this object as its load context. Read turns a FieldError thrown on the way into a
 * SceneError that adds the path.
 */
#include "engine/render/AssetFile.h"

#include <filesystem>

namespace Quarn::Engine {

AssetFile::AssetFile(std::string_view contentPath) : parsed_(ParseSceneFile(contentPath)) {}

void AssetFile::Read(const Reader& read) {
    try {
        LoadContext::ExpectKind(parsed_.root, SceneValue::Kind::Object);
        for (const auto& [key, value] : parsed_.root.Members()) read(key, value, *this);
    } catch (const FieldError& e) {
        throw SceneError(parsed_.path, e.line, "", "", "", e.what());
    }
}

void AssetFile::FailAtTop(const std::string& what) const {
    // Uses the root's line, for faults such as a missing member that have no line of their own.
    throw SceneError(parsed_.path, parsed_.root.line(), "", "", "", what);
}

std::string AssetFile::Name() const {
    return std::filesystem::path(parsed_.path).stem().string();
}

void AssetFile::EachMember(const SceneValue& object,
                           const std::function<void(std::string_view, const SceneValue&)>& each) {
    LoadContext::ExpectKind(object, SceneValue::Kind::Object);
    for (const auto& [key, value] : object.Members()) each(key, value);
}

GameObject& AssetFile::ResolveObject(const SceneValue& ref) {
    // Fail throws, so no reference has to be returned.
    Fail(ref, "an asset file cannot refer to scene objects");
}

Component& AssetFile::ResolveComponent(const SceneValue& ref, const TypeInfo&) {
    Fail(ref, "an asset file cannot refer to scene objects");
}

}  // namespace Quarn::Engine
