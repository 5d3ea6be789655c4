#pragma once
// Kinds that scene data may hold and that do nothing yet: a path of points (its ratios are the
// base's, which apply nothing), a point on it with its speed, and a pivot.
#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

class TweenPoint : public Engine::Component {
public:
    float speed = 1;
    static void Bind(Engine::TypeBuilder<TweenPoint>& type);
};

class TweenPath : public TweenBase {
public:
    Array<Engine::Handle<TweenPoint>> tweenPoints;
    static void Bind(Engine::TypeBuilder<TweenPath>& type);
};

class TweenPivot : public Engine::Component {};

}  // namespace Quarn::Tween
