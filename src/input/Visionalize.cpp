/*
 * Turns input axes into something visible each frame. An Update hands an axis name to GetAxis,
 * which leaves raw, scaled and eased readings in fields the kinds share, then writes the eased one
 * to a component or the transform. Kinds that draw through an image, rectangle or slider look it
 * up in Awake and draw nothing without it. The joystick instead eases a vector of its own.
 */
#include "input/Visionalize.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"
#include "input/MnInput.h"

namespace Quarn {

using Engine::Vector2;
using Engine::Vector3;

// With lerpSpeed 4, a frame of 0.02 s covers 0.08 of the gap. From 0.25 s on the clamp gives 1, so
// a long frame lands on the target instead of overshooting it.
float Visionalize::EaseFraction() const {
    return std::clamp(lerpSpeed * Engine::Time::deltaTime(), 0.0f, 1.0f);
}

// The sign is dropped after scaling, so a negative multiplier also ends positive: raw 0.5 times
// -90 gives -45, or 45 with isAbs. Each call moves valueSmooth_ one step on from where the last
// call left it.
void Visionalize::GetAxis(std::string_view axis) {
    valueRaw_ = MnInput::KeyGetValue(axis);
    value_ = valueRaw_ * multiplier;
    if (isAbs) value_ = std::fabs(value_);
    valueSmooth_ += (value_ - valueSmooth_) * EaseFraction();
}

void VisionalizeFill::Awake() {
    image_ = gameObject().GetComponent<Engine::Image>();
}

void VisionalizeFill::Update() {
    GetAxis(nameAxis);
    if (image_) image_->SetFillAmount(valueSmooth_);
}

void VisionalizeHeight::Awake() {
    rect_ = gameObject().GetComponent<Engine::RectTransform>();
}

void VisionalizeHeight::Update() {
    GetAxis(nameAxis);
    if (!rect_) return;
    // The height is the anchors' share of the parent's plus the size delta; the anchors stay.
    float anchored = 0;
    // With a parent 200 high and anchors at 0.25 and 0.75 the anchors give 100, so an eased value
    // of 130 needs a size delta of 30. Without a parent rectangle the delta is the whole value.
    if (Engine::Transform* parent = transform().parent()) {
        if (auto* p = parent->gameObject().GetComponent<Engine::RectTransform>())
            anchored = p->rect().height * (rect_->anchorMax().y - rect_->anchorMin().y);
    }
    rect_->SetSizeDelta({rect_->sizeDelta().x, valueSmooth_ - anchored});
}

void VisionalizeRotate::Update() {
    GetAxis(nameAxis);
    const Vector3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, valueSmooth_});
}

void VisionalizeScale::Update() {
    GetAxis(nameAxis);
    transform().SetLocalScale(Vector3::Lerp(vectorMin, vectorMax, valueSmooth_));
}

void VisionalizeSlider::Awake() {
    slider_ = gameObject().GetComponent<Engine::Slider>();
}

void VisionalizeSlider::Update() {
    GetAxis(nameAxis);
    if (slider_) slider_->SetValue(valueSmooth_);
}

void VisionalizeTranslate::Update() {
    GetAxis(nameAxis);
    const Vector3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, valueSmooth_, p.z});
}

void VisionalizeJoystick::Update() {
    // The two readings are taken raw: the multiplier scales the knob's reach instead.
    GetAxis(nameAxisX);
    rawVector_.x = valueRaw_;
    // This call overwrites valueRaw_, so x has to be copied out before it.
    GetAxis(nameAxisY);
    rawVector_.y = valueRaw_;
    const float length = rawVector_.Magnitude();
    // A reading of (1, 1) is 1.41 long and shrinks to about (0.71, 0.71). Shorter readings keep
    // their length, and a centred stick does not reach the division.
    vector_ = (length > 1 ? rawVector_ * (1 / length) : rawVector_) * multiplier;
    vectorSmooth_ = vectorSmooth_ + (vector_ - vectorSmooth_) * EaseFraction();
    transform().SetLocalPosition({vectorSmooth_.x, vectorSmooth_.y, 0});
}

void Visionalize::Bind(Engine::TypeBuilder<Visionalize>& type) {
    namespace Rules = Engine::Rules;
    // A negative lerpSpeed would clamp to 0 in EaseFraction and freeze the gauge.
    type.Field("multiplier", &Visionalize::multiplier, Rules::Finite)
        .Field("isAbs", &Visionalize::isAbs)
        .Field("nameAxis", &Visionalize::nameAxis)
        .Field("lerpSpeed", &Visionalize::lerpSpeed, Rules::NotNegative);
}

void VisionalizeScale::Bind(Engine::TypeBuilder<VisionalizeScale>& type) {
    type.Base<Visionalize>()
        .Field("vectorMin", &VisionalizeScale::vectorMin, Engine::Rules::Finite)
        .Field("vectorMax", &VisionalizeScale::vectorMax, Engine::Rules::Finite);
}

void VisionalizeJoystick::Bind(Engine::TypeBuilder<VisionalizeJoystick>& type) {
    type.Base<Visionalize>()
        .Field("nameAxisX", &VisionalizeJoystick::nameAxisX)
        .Field("nameAxisY", &VisionalizeJoystick::nameAxisY);
}

namespace {
const Engine::Registered<Visionalize> registered("Visionalize");
const Engine::Registered<VisionalizeFill> fill("VisionalizeFill");
const Engine::Registered<VisionalizeHeight> height("VisionalizeHeight");
const Engine::Registered<VisionalizeRotate> rotate("VisionalizeRotate");
const Engine::Registered<VisionalizeScale> scale("VisionalizeScale");
const Engine::Registered<VisionalizeSlider> slider("VisionalizeSlider");
const Engine::Registered<VisionalizeTranslate> translate("VisionalizeTranslate");
const Engine::Registered<VisionalizeJoystick> joystick("VisionalizeJoystick");
}  // namespace

}  // namespace Quarn
