/*
 * Registers the three types and binds the fields of two; TweenPivot declares no fields, so it has
 * no Bind of its own.
 */
#include "tween/TweenPath.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenPoint> registeredPoint("TweenPoint");
const Engine::Registered<TweenPath> registeredPath("TweenPath");
const Engine::Registered<TweenPivot> registeredPivot("TweenPivot");
}  // namespace

void TweenPoint::Bind(Engine::TypeBuilder<TweenPoint>& type) {
    type.Field("speed", &TweenPoint::speed);
}

void TweenPath::Bind(Engine::TypeBuilder<TweenPath>& type) {
    type.Base<TweenBase>().Field("tweenPoints", &TweenPath::tweenPoints);
}

}  // namespace Quarn::Tween
