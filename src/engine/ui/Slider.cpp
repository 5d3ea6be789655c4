/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and handle
 * rectangles. Pointer presses, drags and arrow keys all end in Set, which limits the value, stores
 * it, places the rectangles and then raises the event. Awake limits and places without Set, and so
 * without an event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigation.h"

namespace Quarn::Engine {

bool Slider::Finite(const char* field, float value) const {
    if (std::isfinite(value)) return true;
    Debug::LogError(std::string("Slider.") + field + " on \"" + gameObject().name +
                    "\": refused a non-finite value");
    return false;
}

// The bounds are sorted because the minimum may be the larger one, and std::clamp needs them in
// order: from 10 down to 0, a value of 12 is kept as 10.
float Slider::Kept(float value) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    float kept = std::clamp(value, lo, hi);
    return wholeNumbers_ ? std::round(kept) : kept;
}

void Slider::Set(float value, bool notify) {
    if (!Finite("value", value)) return;
    float kept = Kept(value);
    // Compared after limiting, so dragging on past the end raises no further events.
    if (kept == value_) return;
    value_ = kept;
    // Placed after the value is stored, since Place reads it, and before the event, so that
    // listeners find the rectangles already moved.
    Place();
    if (notify) onValueChanged.Raise(value_);
}

// Only the x anchors change; the y anchors stay as authored. At 25 in a range of 0 to 100 the fill
// spans 0 to 0.25 of its parent and both handle anchors sit at 0.25.
void Slider::Place() {
    const float at = normalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        fill->SetAnchorMin({0, fill->anchorMin().y});
        fill->SetAnchorMax({at, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect_.Get()) {
        handle->SetAnchorMin({at, handle->anchorMin().y});
        handle->SetAnchorMax({at, handle->anchorMax().y});
    }
}

void Slider::SetFillRect(RectTransform* value) {
    fillRect_ = value;
    Place();
}

void Slider::SetHandleRect(RectTransform* value) {
    handleRect_ = value;
    Place();
}

bool Slider::OnMove(MoveDirection direction) {
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    // The key still counts as taken, so the focus does not slip sideways off a slider that cannot
    // be used.
    if (!IsInteractable()) return true;
    const float step = wholeNumbers_ ? 1 : std::abs(maxValue_ - minValue_) / 10;
    // Right moves towards the maximum even when the range runs backwards: from 10 down to 0 the
    // step is 1 and the sign -1, so Right takes 5 to 4.
    const float sign = (direction == MoveDirection::Right) == (maxValue_ >= minValue_) ? 1 : -1;
    SetValue(value_ + sign * step);
    return true;
}

void Slider::SetMinValue(float value) {
    if (!Finite("minValue", value)) return;
    minValue_ = value;
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    if (!Finite("maxValue", value)) return;
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) {
    // Works for either direction of range: 0.25 gives 30 between 20 and 60, and 7.5 from 10 down
    // to 0.
    SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(value));
}

void Slider::FollowPointer(Vector2 position) {
    if (!IsInteractable()) return;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->ScreenRect();
    // Along the slider as it is drawn, turned or not.
    Vector2 p = position;
    // ScreenRect is the rectangle before turning, so the pointer is turned back to match it. If
    // the slider is turned flat there is no such point and the value stays.
    if (!rect->ScreenTurn().Unturn(position, p)) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25; one beyond either
    // end is clamped to that end. A zero width is skipped, as it would divide by zero.
    if (r.width > 0) SetNormalizedValue((p.x - r.x) / r.width);
}

void Slider::Awake() {
    // Calls Kept rather than Set, because Set would raise no placement for a value already in
    // range, and the rectangles need their first placement regardless.
    value_ = Kept(value_);
    Place();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // The base records the press first, so listeners to the value change already find the control
    // pressed.
    Selectable::OnPointerDown(data);
    FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    FollowPointer(data.position);
}

void Slider::Bind(TypeBuilder<Slider>& type) {
    // Brings in the fields of Selectable. Loaded values go straight into the members, which is why
    // Awake has to apply the range.
    type.Base<Selectable>()
        .Field("minValue", &Slider::minValue_, Rules::Finite)
        .Field("maxValue", &Slider::maxValue_, Rules::Finite)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_, Rules::Finite)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .Field("onValueChanged", &Slider::onValueChanged);
}

namespace {
const Registered<Slider> registered("Slider");
}

}  // namespace Quarn::Engine
