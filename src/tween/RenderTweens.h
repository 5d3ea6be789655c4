#pragma once
// Tween kinds of what draws: a material's colour property (shared by everything that draws with
// the material) and a sprite renderer's colour, all four channels blended without clamping.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

class TweenMaterialColor : public TweenBase {
public:
    std::shared_ptr<Engine::Material> material;  // scene data must name one
    std::string propertyName;
    Color from = Color::clear(), to = Color::clear();
    static void Bind(Engine::TypeBuilder<TweenMaterialColor>& type);

protected:
    void SetRatio(float value) override;
};

// Always the object's own sprite renderer.
class TweenRendererSpriteColor : public TweenBase {
public:
    Color from = Color::clear(), to = Color::clear();
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenRendererSpriteColor>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer_;
};

}  // namespace Quarn::Tween
