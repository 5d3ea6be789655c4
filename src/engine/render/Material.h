#pragma once
// A material as a model: the shader it is drawn with and its named colour, number and texture
// properties ("_Color", "_MainTex", "_Glossiness"). Materials are shared through
// std::shared_ptr<Material>: the asset a content file describes is one object that every
// renderer naming it draws with, and a renderer's own copies (Renderer::materials) leave it
// alone.
//
// A material file of the content folder ("materials/Paint.json"):
//
//   {"shader": "Standard",
//    "colors": {"_Color": [0.8, 0.1, 0.1, 1]},
//    "floats": {"_Glossiness": 0.6},
//    "textures": {"_MainTex": "pictures/Paint.png"}}
//
// Every member but "shader" may be left out; anything else in the file is a load error
// naming the file and line.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/image/Texture.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

class Material {
public:
    explicit Material(std::string shader);
    // A copy of every property, named after the original with " (Instance)".
    Material(const Material& original);
    Material& operator=(const Material&) = default;

    // Loaded once per content folder and shared; a SceneError naming the file and line when the
    // file is missing or broken.
    static std::shared_ptr<Material> Load(std::string_view contentPath);

    std::string name;
    const std::string& shader() const { return shader_; }
    void SetShader(std::string value) { shader_ = std::move(value); }

    // "_Color" and "_MainTex", the properties most shaders draw with.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> value) {
        SetTexture("_MainTex", std::move(value));
    }

    // Setting a property the material lacks adds it. Reading one it lacks logs an error line
    // and gives transparent black, 0 or no texture.
    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> value);

private:
    void Missing(const char* kind, std::string_view property) const;

    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

// Scene data names a material by its file's content path, or null for none; clones share it.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Load(std::shared_ptr<Material>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<Material>& dst, const std::shared_ptr<Material>& src,
                      CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
