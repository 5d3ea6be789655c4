#pragma once
// Tween kinds of UI objects: a rectangle's anchors and anchored position, a group's alpha, a
// graphic's colour and whether it takes pointer hits. Each blends without clamping.
#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

// The rectangle is the one scene data names, else the object's own.
class TweenAnchor : public TweenBase {
public:
    Vector2 fromMin, fromMax, toMin, toMax;
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenAnchor>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::RectTransform> rectTransform_;
};

// The anchored position in its 3D form, depth included.
class TweenAnchoredPosition : public TweenBase {
public:
    Vector3 from, to;
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenAnchoredPosition>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::RectTransform> rectTransform_;
};

// The group is the one scene data names, else the object's own.
class TweenCanvasAlpha : public TweenBase {
public:
    float from = 0, to = 0;
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenCanvasAlpha>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::CanvasGroup> canvas_;
};

// All four channels; always the object's own graphic.
class TweenGraphicColor : public TweenBase {
public:
    Color from = Color::clear(), to = Color::clear();
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenGraphicColor>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::Graphic> graphic_;
};

// The object's own graphic takes pointer hits exactly while the ratio is above the threshold.
class TweenGraphicRaycast : public TweenBase {
public:
    float threshold = 0;
    void Prepare() override;
    static void Bind(Engine::TypeBuilder<TweenGraphicRaycast>& type);

protected:
    void SetRatio(float value) override;

private:
    Engine::Handle<Engine::Graphic> graphic_;
};

}  // namespace Quarn::Tween
