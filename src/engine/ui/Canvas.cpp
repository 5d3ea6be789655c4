/*
 * Holds the settings of a UI overlay and works out its pixels per unit. The setters that affect
 * the scale share one path: a rule returns null for a good value or the reason it is broken,
 * Refused logs that reason and the old value stays, otherwise Touch marks the canvas and tells the
 * layout. Bind hands the same rules to the reflected fields. Creating or destroying a canvas tells
 * the layout that the structure changed.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRules.h"

namespace Quarn::Engine {

namespace {
// An enum with a fixed underlying type can hold any of its integers, so the value is compared with
// the two named modes.
const char* ScaleModeRule(const CanvasScaleMode& mode) {
    return mode == CanvasScaleMode::ConstantPixelSize ||
                   mode == CanvasScaleMode::ScaleWithScreenSize
               ? nullptr
               : "must be 0 (constant pixel size) or 1 (scale with screen size)";
}
const char* ResolutionRule(const Vector2& v) {
    return !Rules::Positive(v.x) && !Rules::Positive(v.y) ? nullptr
                                                          : "both axes must be finite, above 0";
}

void Refused(const Canvas& canvas, const char* field, const char* why) {
    Debug::LogError(std::string("Canvas.") + field + " on \"" + canvas.gameObject().name +
                    "\": refused (" + why + ")");
}
}  // namespace

Canvas::Canvas() {
    UiLayout::StructureChanged();
}

Canvas::~Canvas() {
    UiLayout::StructureChanged();
}

void Canvas::Touch() {
    changed_ = true;
    UiLayout::ValueChanged();
}

void Canvas::SetScaleMode(CanvasScaleMode value) {
    if (const char* broken = ScaleModeRule(value)) return Refused(*this, "scaleMode", broken);
    scaleMode_ = value;
    Touch();
}

void Canvas::SetScaleFactor(float value) {
    if (const char* broken = Rules::Positive(value)) return Refused(*this, "scaleFactor", broken);
    scaleFactor_ = value;
    Touch();
}

void Canvas::SetReferenceResolution(Vector2 value) {
    if (const char* broken = ResolutionRule(value))
        return Refused(*this, "referenceResolution", broken);
    referenceResolution_ = value;
    Touch();
}

void Canvas::SetMatchWidthOrHeight(float value) {
    if (const char* broken = Rules::Fraction(value))
        return Refused(*this, "matchWidthOrHeight", broken);
    matchWidthOrHeight_ = value;
    Touch();
}

void Canvas::SetSortingOrder(int value) {
    sortingOrder_ = value;
}

// With the reference 800 by 600 and a screen of 1600 by 900, w is log2(2) = 1 and h is log2(1.5),
// about 0.585. Match 0 gives a scale of 2, match 1 gives 1.5 and match 0.5 about 1.73, their
// geometric mean.
float Canvas::ScaleFor(int width, int height) const {
    // A screen without an area falls back to the factor too, as log2 gives no finite number for 0
    // or less.
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize || width <= 0 || height <= 0)
        return scaleFactor_;
    // Blended in log space, so that a screen twice as wide and half as high at 0.5 keeps 1.
    float w = std::log2(static_cast<float>(width) / referenceResolution_.x);
    float h = std::log2(static_cast<float>(height) / referenceResolution_.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight_);
}

void Canvas::Awake() {
    // The layout runs in the world's input step, pointer actions or not.
    PointerInput::Install();
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::Bind(TypeBuilder<Canvas>& type) {
    type.Field("scaleMode", &Canvas::scaleMode_, ScaleModeRule)
        .Field("scaleFactor", &Canvas::scaleFactor_, Rules::Positive)
        .Field("referenceResolution", &Canvas::referenceResolution_, ResolutionRule)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_, Rules::Fraction)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("navigation", &Canvas::navigation_);
}

namespace {
const Registered<Canvas> registered("Canvas");
}

}  // namespace Quarn::Engine
