#pragma once
// A value between a minimum and a maximum, optionally whole numbers only. Setting it keeps it
// within the range and raises the value-changed event when it changed. A press or a drag on it,
// while it is interactable, sets the value from where the pointer is across its rectangle,
// minimum at the left edge. The fill rectangle, when set, stretches from the left edge to the
// value, and the handle rectangle stands at it. Focused, left and right step it by a tenth of
// its range (by one for whole numbers).
#include "engine/reflect/EventHook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Quarn::Engine {

class Slider final : public Selectable, public IDragHandler {
public:
    BasicHook<float> onValueChanged;

    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value's place in the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* value);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* value);

    // A value from scene data is brought into the range, silently.
    void Awake() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool OnMove(MoveDirection direction) override;

    static void Bind(TypeBuilder<Slider>& type);

private:
    void Set(float value, bool notify);
    float Kept(float value) const;
    void FollowPointer(Vector2 position);
    bool Finite(const char* field, float value) const;
    // The fill and the handle follow the value.
    void Place();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Handle<RectTransform> fillRect_, handleRect_;
};

}  // namespace Quarn::Engine
