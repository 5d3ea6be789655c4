/*
 * Moves a content rectangle within the viewport formed by this object's own rectangle. Wheel
 * steps, drags and requests to show a target are all turned into a wanted move in screen pixels
 * and handed to ScrollBy, which limits it and alone writes the content's anchored position.
 * LateUpdate sends a zero move down the same path, so the limits are applied again even when
 * nobody scrolls.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/FieldRules.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Engine {

namespace {
// The move of a span [c0, c0 + cs) that brings it as near to `wanted` as its bounds allow: a
// span at least as long as the viewport [v0, v0 + vs) must cover it; a shorter one sits at the
// viewport's start (its low end, or its high end when `fromHigh`).
float Kept(float c0, float cs, float v0, float vs, float wanted, bool fromHigh) {
    // Ignores `wanted`: in a viewport [0, 100), a span [10, 40) moves by -10 to the low end, or by
    // 60 to the high end.
    if (cs < vs) return fromHigh ? (v0 + vs) - (c0 + cs) : v0 - c0;
    // A span [-50, 200) over [0, 100) may move from -100 to 50, so a wanted 80 becomes 50.
    // std::clamp needs lo <= hi, which holds because shorter spans have already returned.
    const float lo = (v0 + vs) - (c0 + cs), hi = v0 - c0;
    return std::clamp(wanted, lo, hi);
}
}  // namespace

void ScrollView::ScrollBy(Vector2 pixels) {
    RectTransform* content = content_.Get();
    auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!content || !viewport || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    const Rect v = viewport->ScreenRect(), c = content->ScreenRect();
    Vector2 d{};
    if (horizontal_) d.x = Kept(c.x, c.width, v.x, v.width, pixels.x, false);
    if (vertical_) d.y = Kept(c.y, c.height, v.y, v.height, pixels.y, true);
    // Moves too small to see are dropped, so that the call made each LateUpdate does not keep
    // dirtying the layout over rounding.
    if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) return;
    // In the units of the content's parent.
    Vector2 unit{1, 1};
    // The anchored position counts in the parent's units: 10 pixels at 2 pixels per unit is a
    // change of 5. Without a parent rectangle a unit counts as a pixel.
    if (Transform* up = content->transform().parent())
        if (const auto* parent = up->gameObject().GetComponent<RectTransform>())
            unit = parent->PixelsPerUnit();
    if (unit.x == 0 || unit.y == 0) return;
    content->SetAnchoredPosition(content->anchoredPosition() + Vector2{d.x / unit.x, d.y / unit.y});
}

void ScrollView::Scroll(float steps) {
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    const float pixels = steps * scrollSensitivity_ * (viewport ? viewport->PixelsPerUnit().y : 1);
    // Screen y grows upwards, so showing what lies above means moving the content down: one step
    // at sensitivity 40 and 2 pixels per unit asks for -80. The wheel moves x only when vertical
    // scrolling is off.
    if (vertical_)
        ScrollBy({0, -pixels});
    else
        ScrollBy({pixels, 0});
}

// Finds the move for each axis and leaves it at zero where the target already fits in view. With a
// viewport of 0 to 100, a target from 90 to 120 asks for -20. The left and top edges are tested
// first, so they win for a target larger than the viewport. ScrollBy may still shorten the move or
// drop an axis that does not scroll.
void ScrollView::ScrollIntoView(const RectTransform& target) {
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!viewport || !content_.Get()) return;
    const Rect v = viewport->ScreenRect(), t = target.ScreenRect();
    Vector2 d{};
    if (t.x < v.x || t.width > v.width)
        d.x = v.x - t.x;
    else if (t.x + t.width > v.x + v.width)
        d.x = (v.x + v.width) - (t.x + t.width);
    if (t.y + t.height > v.y + v.height || t.height > v.height)
        d.y = (v.y + v.height) - (t.y + t.height);
    else if (t.y < v.y)
        d.y = v.y - t.y;
    ScrollBy(d);
}

// Divides the distance scrolled by the distance available: content 300 high in a viewport 100
// high, with its top 50 above the viewport's, gives 50 / 200 = 0.25. An axis without room to
// scroll reports 0, which also avoids dividing by zero.
Vector2 ScrollView::normalizedPosition() const {
    const RectTransform* content = content_.Get();
    const auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!content || !viewport) return {};
    const Rect v = viewport->ScreenRect(), c = content->ScreenRect();
    auto part = [](float moved, float room) {
        return room > 0 ? std::clamp(moved / room, 0.0f, 1.0f) : 0.0f;
    };
    return {part(v.x - c.x, c.width - v.width),
            part((c.y + c.height) - (v.y + v.height), c.height - v.height)};
}

void ScrollView::OnDrag(const PointerEventData& data) {
    ScrollBy(data.delta);
}

void ScrollView::LateUpdate() {
    ScrollBy({});
}

void ScrollView::Bind(TypeBuilder<ScrollView>& type) {
    type.Field("content", &ScrollView::content_)
        .Field("horizontal", &ScrollView::horizontal_)
        .Field("vertical", &ScrollView::vertical_)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity_, Rules::Finite);
}

namespace {
const Registered<ScrollView> registered("ScrollView");
}

}  // namespace Quarn::Engine
