/*
 * Applies a ratio to one UI component per kind. Each SetRatio asks Target for the component, which
 * runs Prepare again when the handle is empty, so a component added later is picked up at the next
 * ratio; if there is still none, the ratio is dropped. The kinds whose handle is bound as a field
 * keep a reference that is already set, while the two graphic kinds look up their own object's
 * component each time they prepare.
 */
#include "tween/UiTweens.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenAnchor> registeredAnchor("TweenAnchor");
const Engine::Registered<TweenAnchoredPosition> registeredAnchoredPosition("TweenAnchoredPosition");
const Engine::Registered<TweenCanvasAlpha> registeredCanvasAlpha("TweenCanvasAlpha");
const Engine::Registered<TweenGraphicColor> registeredGraphicColor("TweenGraphicColor");
const Engine::Registered<TweenGraphicRaycast> registeredGraphicRaycast("TweenGraphicRaycast");
}  // namespace

void TweenAnchor::Bind(Engine::TypeBuilder<TweenAnchor>& type) {
    type.Base<TweenBase>()
        .Field("fromMin", &TweenAnchor::fromMin)
        .Field("fromMax", &TweenAnchor::fromMax)
        .Field("toMin", &TweenAnchor::toMin)
        .Field("toMax", &TweenAnchor::toMax)
        .Field("rectTransform", &TweenAnchor::rectTransform_);
}

void TweenAnchor::Prepare() {
    // Prepare runs more than once, so an unconditional lookup here would replace the rectangle
    // that scene data named.
    FindIfUnset(rectTransform_);
}

void TweenAnchor::SetRatio(float value) {
    if (auto* rect = Target(rectTransform_, "no RectTransform on its object")) {
        // Both corners move by the same ratio but between their own ends, so the rectangle can
        // change its size as well as its place.
        rect->SetAnchorMin(Vector2::LerpUnclamped(fromMin, toMin, value));
        rect->SetAnchorMax(Vector2::LerpUnclamped(fromMax, toMax, value));
    }
}

void TweenAnchoredPosition::Bind(Engine::TypeBuilder<TweenAnchoredPosition>& type) {
    type.Base<TweenBase>()
        .Field("from", &TweenAnchoredPosition::from)
        .Field("to", &TweenAnchoredPosition::to)
        .Field("rectTransform", &TweenAnchoredPosition::rectTransform_);
}

void TweenAnchoredPosition::Prepare() {
    FindIfUnset(rectTransform_);
}

void TweenAnchoredPosition::SetRatio(float value) {
    if (auto* rect = Target(rectTransform_, "no RectTransform on its object"))
        rect->SetAnchoredPosition3D(Vector3::LerpUnclamped(from, to, value));
}

void TweenCanvasAlpha::Bind(Engine::TypeBuilder<TweenCanvasAlpha>& type) {
    type.Base<TweenBase>()
        .Field("from", &TweenCanvasAlpha::from)
        .Field("to", &TweenCanvasAlpha::to)
        .Field("canvas", &TweenCanvasAlpha::canvas_);
}

void TweenCanvasAlpha::Prepare() {
    FindIfUnset(canvas_);
}

void TweenCanvasAlpha::SetRatio(float value) {
    // From 0.2 to 1, a ratio of 0.5 gives an alpha of 0.6.
    if (auto* group = Target(canvas_, "no CanvasGroup on its object"))
        group->SetAlpha(Mathf::LerpUnclamped(from, to, value));
}

void TweenGraphicColor::Bind(Engine::TypeBuilder<TweenGraphicColor>& type) {
    type.Base<TweenBase>()
        .Field("from", &TweenGraphicColor::from)
        .Field("to", &TweenGraphicColor::to);
}

void TweenGraphicColor::Prepare() {
    FindOwn(graphic_);
}

void TweenGraphicColor::SetRatio(float value) {
    // Written out rather than clamped, so an easing curve may overshoot: a channel from 0.2 to 0.6
    // reaches 0.8 at a ratio of 1.5.
    if (auto* graphic = Target(graphic_, "no Graphic on its object"))
        graphic->SetColor(from + (to - from) * value);
}

void TweenGraphicRaycast::Bind(Engine::TypeBuilder<TweenGraphicRaycast>& type) {
    type.Base<TweenBase>().Field("threshold", &TweenGraphicRaycast::threshold);
}

void TweenGraphicRaycast::Prepare() {
    FindOwn(graphic_);
}

void TweenGraphicRaycast::SetRatio(float value) {
    // The comparison is strict: with a threshold of 0, a ratio of 0 turns hits off.
    if (auto* graphic = Target(graphic_, "no Graphic on its object"))
        graphic->SetRaycastTarget(threshold < value);
}

}  // namespace Quarn::Tween
