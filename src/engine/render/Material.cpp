/*
 * Holds a material's shader name and three separate maps of named properties, reads and writes
 * them, and fills them from a material file. The getters look in the one map of their type and
 * fall back to a logged default, while the setters overwrite or add. Load goes through one cache
 * for the whole program, so callers given the same cached material see each other's changes; the
 * copy constructor is the way to a separate one. Scene data reaches Load through the field codec
 * at the end.
 */
#include "engine/render/Material.h"

#include "engine/platform/Log.h"
#include "engine/render/AssetFile.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/PictureAssets.h"
#include "engine/scene/Scene.h"

namespace Quarn::Engine {

Material::Material(std::string shader) : shader_(std::move(shader)) {}

// The maps are copied, so later sets on the copy leave the original alone, but the texture
// pointers inside them still name the same Texture2D objects. Copying a copy adds the suffix
// again.
Material::Material(const Material& original)
    : name(original.name + " (Instance)"),
      shader_(original.shader_),
      colors_(original.colors_),
      floats_(original.floats_),
      textures_(original.textures_) {}

// A name counts in whichever map holds it, so true does not tell which getter will find it.
bool Material::HasProperty(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

void Material::Missing(const char* kind, std::string_view property) const {
    Debug::LogError("Material \"" + name + "\" has no " + kind + " property \"" +
                    std::string(property) + "\"");
}

Color Material::GetColor(std::string_view property) const {
    if (auto it = colors_.find(property); it != colors_.end()) return it->second;
    Missing("colour", property);
    return Color::clear();
}

void Material::SetColor(std::string_view property, Color value) {
    // The lookup takes the string_view as it is, thanks to the maps' std::less<>; a std::string is
    // built only when a new entry is added.
    if (auto it = colors_.find(property); it != colors_.end()) {
        it->second = value;
        return;
    }
    colors_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    if (auto it = floats_.find(property); it != floats_.end()) return it->second;
    Missing("number", property);
    return 0;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = floats_.find(property); it != floats_.end()) {
        it->second = value;
        return;
    }
    floats_.emplace(std::string(property), value);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    // A texture stored as null comes back as null without an error line; only an absent name is
    // logged.
    if (auto it = textures_.find(property); it != textures_.end()) return it->second;
    Missing("texture", property);
    return nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> value) {
    if (auto it = textures_.find(property); it != textures_.end()) {
        it->second = std::move(value);
        return;
    }
    textures_.emplace(std::string(property), std::move(value));
}

std::shared_ptr<Material> Material::Load(std::string_view contentPath) {
    static AssetCache<Material> materials;
    return materials.Get(contentPath, [&](std::string_view) {
        auto material = std::make_shared<Material>("");
        AssetFile file(contentPath);
        bool hasShader = false;
        file.Read([&](std::string_view key, const SceneValue& value, LoadContext& ctx) {
            if (key == "shader") {
                FieldCodec<std::string>::Load(material->shader_, value, ctx);
                if (material->shader_.empty()) LoadContext::Fail(value, "the shader name is empty");
                hasShader = true;
            } else if (key == "colors") {
                AssetFile::EachMember(value, [&](std::string_view property, const SceneValue& v) {
                    FieldCodec<Color>::Load(material->colors_[std::string(property)], v, ctx);
                });
            } else if (key == "floats") {
                AssetFile::EachMember(value, [&](std::string_view property, const SceneValue& v) {
                    FieldCodec<float>::Load(material->floats_[std::string(property)], v, ctx);
                });
            } else if (key == "textures") {
                AssetFile::EachMember(value, [&](std::string_view property, const SceneValue& v) {
                    FieldCodec<std::shared_ptr<Texture2D>>::Load(
                        material->textures_[std::string(property)], v, ctx);
                });
            } else {
                LoadContext::Fail(value,
                                  "unknown member \"" + std::string(key) + "\" of a material");
            }
        });
        // An empty name is refused above at its own value; this catches a file that never gives
        // the member and so has no value to point at.
        if (!hasShader) file.FailAtTop("a material needs a \"shader\" name");
        material->name = file.Name();
        return material;
    });
}

void FieldCodec<std::shared_ptr<Material>>::Load(std::shared_ptr<Material>& out,
                                                 const SceneValue& n, LoadContext&) {
    LoadAssetReference(out, n, "material",
                       [](std::string_view path) { return Material::Load(path); });
}

}  // namespace Quarn::Engine
