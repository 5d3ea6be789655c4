#pragma once
// A screen-space overlay: the root of a tree of UI rectangles that covers the whole screen. Its
// scale turns canvas units into pixels: a constant factor, or one that fits the reference
// resolution to the screen, matching the width (0), the height (1) or a blend. Canvases draw and
// take hits in their sort order, the highest on top. A canvas inside another takes its place and
// scale from the outer one. A canvas whose buttons have keys of their own (the driving HUD) turns
// the keyboard's and pad's navigation off for itself.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {

enum class CanvasScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode value);
    // Finite, above 0.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);
    // Both axes finite, above 0.
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 value);
    // 0..1.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int value);
    bool navigation() const { return navigation_; }
    void SetNavigation(bool value) { navigation_ = value; }

    // Pixels per canvas unit on a screen of that size.
    float ScaleFor(int width, int height) const;
    // Whether a setting changed since the layout last read it.
    bool Changed() const { return changed_; }

    void Awake() override;
    static void Bind(TypeBuilder<Canvas>& type);

private:
    friend class UiLayout;
    void Touch();

    CanvasScaleMode scaleMode_ = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    float matchWidthOrHeight_ = 0;
    int sortingOrder_ = 0;
    bool navigation_ = true;
    bool changed_ = true;
};

}  // namespace Quarn::Engine
