#pragma once
// Renderers as models: what an object is drawn with. The window client draws the enabled
// renderers of active objects once per frame (Renderer::Enabled() lists them, so that it need
// not walk every object of a large scene to find them); nothing is drawn here.
//
// A renderer's materials are shared assets until the object's own copies are asked for:
// materials() copies each shared material on first access (and each one set later), so that
// painting one car leaves every other object that draws with the same asset alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Quarn::Engine {

enum class ShadowCastingMode : std::int32_t { Off = 0, On = 1 };

class Renderer : public Component {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    // The materials as they are, shared with whatever else draws with them.
    const MaterialList& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(MaterialList value) { materials_ = std::move(value); }
    // The first of them, or none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> value);

    // This object's own copies: a slot that holds a material this renderer did not copy gets a
    // copy of it first. Changing them changes nothing else.
    const MaterialList& materials();
    void SetMaterials(MaterialList value) { materials_ = std::move(value); }
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> value) { SetSharedMaterial(std::move(value)); }

    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void SetShadowCastingMode(ShadowCastingMode value) { shadowCastingMode_ = value; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value) { receiveShadows_ = value; }

    // The renderers enabled on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& Enabled();

    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Bind(TypeBuilder<Renderer>& type);

protected:
    Renderer() = default;

private:
    MaterialList materials_;
    // The copies this renderer made and still draws with; kept alive here so that a slot is
    // recognised as its own by identity.
    MaterialList copies_;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

class MeshRenderer final : public Renderer {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> value) { mesh_ = std::move(value); }

    static void Bind(TypeBuilder<MeshRenderer>& type);

private:
    std::shared_ptr<Mesh> mesh_;
};

class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite_ = std::move(value); }
    // Multiplies the sprite's pixels.
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool value) { flipX_ = value; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool value) { flipY_ = value; }

    static void Bind(TypeBuilder<SpriteRenderer>& type);

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

// Scene data gives a mesh as one of the built-in shapes, {"box": [x, y, z]} or
// {"cylinder": [radius, height]} with an optional "segments" count, or null for none. Each
// value names a new mesh; clones share their original's.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Load(std::shared_ptr<Mesh>& out, const SceneValue& n, LoadContext& ctx);
    static void Clone(std::shared_ptr<Mesh>& dst, const std::shared_ptr<Mesh>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace Quarn::Engine
