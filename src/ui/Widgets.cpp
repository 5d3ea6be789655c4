/*
 * Connects scene events to widgets. The wrappers share one pattern: Awake keeps a handle to the
 * widget on the same object, and each operation tests that handle before using it. FxButton and
 * OnEvent need no widget handle, since one broadcasts a message and the other raises its own
 * event.
 */
#include "ui/Widgets.h"

#include "engine/object/GameObject.h"
#include "messenger/Messenger.h"

namespace Quarn {

using namespace Engine;

void FxButton::OnPointerClick(const PointerEventData& /*data*/) {
    Messenger::Messenger::Broadcast("ShotButton");
}

void OnEvent::Bind(TypeBuilder<OnEvent>& type) {
    type.Field("onEvent", &OnEvent::onEvent).Method("Work", &OnEvent::Work);
}

void xButton::Awake() {
    button_ = gameObject().GetComponent<Button>();
}

void xButton::OnClick() {
    // Raises the event directly, without going through pointer handling.
    if (button_) button_->onClick.Raise();
}

void xButton::Bind(TypeBuilder<xButton>& type) {
    type.Method("OnClick", &xButton::OnClick);
}

void xDropdown::Awake() {
    dropdown_ = gameObject().GetComponent<Dropdown>();
    // Runs even when no dropdown was found, and ahead of the searches that Select by name makes in
    // the dictionary.
    stringByte.Setup();
}

void xDropdown::Select(int value) {
    if (!dropdown_) return;
    dropdown_->SetValue(value);
    // Read back from the widget, which may have adjusted the number, so this holds the accepted
    // value and not the requested one.
    valueCurrent = dropdown_->value();
}

void xDropdown::Select(const std::string& value) {
    auto found = stringByte.dictionary.find(value);
    // An unknown name moves the selection to option 0 instead of leaving it alone. The int
    // overload does the rest, including the test for a missing dropdown.
    Select(found == stringByte.dictionary.end() ? 0 : static_cast<int>(found->second));
}

void xDropdown::Bind(TypeBuilder<xDropdown>& type) {
    type.Field("valueCurrent", &xDropdown::valueCurrent)
        .Field("stringByte", &xDropdown::stringByte)
        .Method("Select", static_cast<void (xDropdown::*)(int)>(&xDropdown::Select))
        .Method("SelectName",
                static_cast<void (xDropdown::*)(const std::string&)>(&xDropdown::Select));
}

void xImage::Awake() {
    image_ = gameObject().GetComponent<Image>();
}

void xImage::Fill(float value) {
    // With a multiplier of 0.5, a value of 1 fills half the image.
    if (image_) image_->SetFillAmount(fillMultiplier * value);
}

void xImage::Bind(TypeBuilder<xImage>& type) {
    type.Field("fillMultiplier", &xImage::fillMultiplier).Method("Fill", &xImage::Fill);
}

void xSlider::Awake() {
    slider_ = gameObject().GetComponent<Slider>();
}

void xSlider::AddValue(float value) {
    if (slider_) slider_->SetValue(slider_->value() + value);
}

void xSlider::Bind(TypeBuilder<xSlider>& type) {
    type.Method("AddValue", &xSlider::AddValue);
}

namespace {
const Registered<ButtonHelper> buttonHelper("ButtonHelper");
const Registered<FxButton> fxButton("FxButton");
const Registered<OnEvent> onEvent("OnEvent");
const Registered<xButton> button("xButton");
const Registered<xDropdown> dropdown("xDropdown");
const Registered<xImage> image("xImage");
const Registered<xSlider> slider("xSlider");
}  // namespace

}  // namespace Quarn
