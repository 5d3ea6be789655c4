#pragma once
// A viewport onto content larger than itself: its own rectangle clips what is drawn and hit of
// the objects below it, and `content` (a child rectangle) moves inside it, kept so that it
// covers the viewport (content smaller than the viewport keeps to its top and left). The mouse
// wheel over it and a drag on it scroll it; the keyboard's focus scrolls the focused control
// into view.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Engine {

class ScrollView final : public Component, public IDragHandler {
public:
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* value) { content_ = value; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    // Canvas units a step of the mouse wheel scrolls.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }

    // Moves the content by screen pixels along the axes that scroll, kept within its bounds.
    void ScrollBy(Vector2 pixels);
    // Wheel steps, up positive: up shows what lies above.
    void Scroll(float steps);
    // Scrolls the least that shows the whole rectangle (or its top left, when it is larger).
    void ScrollIntoView(const RectTransform& target);
    // How far the content is scrolled, 0..1 on each axis: 0 at the left and at the top.
    Vector2 normalizedPosition() const;

    void OnDrag(const PointerEventData& data) override;
    // Content that changed size is brought back within its bounds.
    void LateUpdate() override;

    static void Bind(TypeBuilder<ScrollView>& type);

private:
    Handle<RectTransform> content_;
    bool horizontal_ = false;
    bool vertical_ = true;
    float scrollSensitivity_ = 40;
};

}  // namespace Quarn::Engine
