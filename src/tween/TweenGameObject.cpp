/*
 * Turns each ratio it is handed into one strict comparison, so a ratio equal to the threshold
 * hides the object.
 */
#include "tween/TweenGameObject.h"

#include "engine/object/GameObject.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenGameObject> registered("TweenGameObject");
}

void TweenGameObject::Bind(Engine::TypeBuilder<TweenGameObject>& type) {
    type.Base<TweenBase>().Field("threshold", &TweenGameObject::threshold);
}

void TweenGameObject::SetRatio(float value) {
    gameObject().SetActive(threshold < value);
}

}  // namespace Quarn::Tween
