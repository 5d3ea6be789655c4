#pragma once
// Reading the content files of render assets (materials, animator controllers): one object of
// named members, whose values load through the field codecs. Every fault is a SceneError
// naming the file and line.
#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/Reflection.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

class AssetFile final : public LoadContext {
public:
    explicit AssetFile(std::string_view contentPath);

    using Reader =
        std::function<void(std::string_view key, const SceneValue& value, LoadContext& ctx)>;
    // Calls `read` for each member of the file's object, in the order written.
    void Read(const Reader& read);
    [[noreturn]] void FailAtTop(const std::string& what) const;
    // The file's name without its folder and extension.
    std::string Name() const;

    // Each member of a value that must be an object.
    static void EachMember(const SceneValue& object,
                           const std::function<void(std::string_view, const SceneValue&)>& each);

    // Asset files stand outside any scene: they cannot name its objects.
    GameObject& ResolveObject(const SceneValue& ref) override;
    Component& ResolveComponent(const SceneValue& ref, const TypeInfo& wanted) override;

private:
    ParsedScene parsed_;
};

}  // namespace Quarn::Engine
