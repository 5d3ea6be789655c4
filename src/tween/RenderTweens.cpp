/*
 * Blends a colour and writes it to a material property or to the object's sprite renderer. Both
 * kinds compute from + (to - from) * ratio, and both report a missing target instead of writing.
 */
#include "tween/RenderTweens.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenMaterialColor> registeredMaterialColor("TweenMaterialColor");
const Engine::Registered<TweenRendererSpriteColor> registeredRendererSpriteColor(
    "TweenRendererSpriteColor");
}  // namespace

void TweenMaterialColor::Bind(Engine::TypeBuilder<TweenMaterialColor>& type) {
    type.Base<TweenBase>()
        .Field("material", &TweenMaterialColor::material)
        .Field("propertyName", &TweenMaterialColor::propertyName)
        .Field("from", &TweenMaterialColor::from)
        .Field("to", &TweenMaterialColor::to);
}

void TweenMaterialColor::SetRatio(float value) {
    if (!material) return Missing("scene data names no material");
    Found();
    // Nothing limits the result here: a channel going from 0.2 to 1 gets 0.6 at ratio 0.5 and 1.2
    // at ratio 1.25.
    material->SetColor(propertyName, from + (to - from) * value);
}

// The renderer is not a bound field, so scene data cannot name another one; Prepare looks it up.
void TweenRendererSpriteColor::Bind(Engine::TypeBuilder<TweenRendererSpriteColor>& type) {
    type.Base<TweenBase>()
        .Field("from", &TweenRendererSpriteColor::from)
        .Field("to", &TweenRendererSpriteColor::to);
}

void TweenRendererSpriteColor::Prepare() {
    FindOwn(spriteRenderer_);
}

void TweenRendererSpriteColor::SetRatio(float value) {
    if (auto* renderer = Target(spriteRenderer_, "no SpriteRenderer on its object"))
        renderer->SetColor(from + (to - from) * value);
}

}  // namespace Quarn::Tween
