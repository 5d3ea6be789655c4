#pragma once
// Tween kinds of the object's own transform: local position, angles and scale blended without
// clamping, an angle added on every ratio, a new parent past a threshold, and world poses
// blended between or towards other transforms (those clamp the ratio themselves).
#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

class TweenLocalEuler : public TweenBase {
public:
    Vector3 from, to;  // degrees
    static void Bind(Engine::TypeBuilder<TweenLocalEuler>& type);

protected:
    void SetRatio(float value) override;
};

// Adds the blend of min and max to the present angles on every ratio, so under a running motor
// the object turns further each frame by an amount that follows the curve.
class TweenLocalEulerAdd : public TweenBase {
public:
    Vector3 min, max;  // degrees
    static void Bind(Engine::TypeBuilder<TweenLocalEulerAdd>& type);

protected:
    void SetRatio(float value) override;
};

class TweenLocalPosition : public TweenBase {
public:
    Vector3 from, to;
    static void Bind(Engine::TypeBuilder<TweenLocalPosition>& type);

protected:
    void SetRatio(float value) override;
};

class TweenLocalScale : public TweenBase {
public:
    Vector3 from = Vector3::one(), to = Vector3::one();
    static void Bind(Engine::TypeBuilder<TweenLocalScale>& type);

protected:
    void SetRatio(float value) override;
};

// At a ratio of `threshold` or more (every time) the object becomes a child of `to` and sits
// at its origin with unit scale; without `to` it goes to the scene's root, at the origin.
class TweenSetParent : public TweenBase {
public:
    Engine::Handle<Engine::Transform> to;
    float threshold = 1;
    static void Bind(Engine::TypeBuilder<TweenSetParent>& type);

protected:
    void SetRatio(float value) override;
};

// The world pose blended from `from`'s to `to`'s, the ratio clamped into 0..1.
class TweenTransform : public TweenBase {
public:
    Engine::Handle<Engine::Transform> from, to;
    static void Bind(Engine::TypeBuilder<TweenTransform>& type);

protected:
    void SetRatio(float value) override;
};

// Moves the share of the ratio (clamped into 0..1) of the way from where the object stands
// towards `to`: repeated ratios close in on it, and 1 lands on it.
class TweenTransformTo : public TweenBase {
public:
    Engine::Handle<Engine::Transform> to;
    static void Bind(Engine::TypeBuilder<TweenTransformTo>& type);

protected:
    void SetRatio(float value) override;
};

}  // namespace Quarn::Tween
