/*
 * Keeps the list of enabled lights and guards the values a light may take. Each rule returns null
 * for a good value or the reason for refusing it, and the setters and the scene fields in Bind use
 * the same rules. Lights enter the list when enabled and leave it when disabled or destroyed.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"

namespace Quarn::Engine {
namespace {

// An enum can hold numbers outside its enumerators, so the value is compared with each one.
const char* TypeRule(const LightType& type) {
    return type == LightType::Spot || type == LightType::Directional || type == LightType::Point
               ? nullptr
               : "must be 0 (spot), 1 (directional) or 2 (point)";
}

const char* SpotAngleRule(const float& degrees) {
    return std::isfinite(degrees) && degrees >= 1 && degrees <= 179 ? nullptr
                                                                    : "must lie in 1..179";
}

std::vector<Light*>& EnabledList() {
    static std::vector<Light*> list;
    return list;
}

// A light that is not listed is no error: the destructor also runs for lights already disabled.
// The others keep their order.
void Unlist(Light* l) {
    auto& list = EnabledList();
    const auto at = std::find(list.begin(), list.end(), l);
    if (at != list.end()) list.erase(at);
}

}  // namespace

// This is the live list, not a copy, so enabling or disabling a light while walking it invalidates
// the iterators.
const std::vector<Light*>& Light::Enabled() {
    return EnabledList();
}

Light::~Light() {
    Unlist(this);
}

void Light::OnEnable() {
    // Nothing checks for duplicates, and Unlist removes one entry, so each enable needs its own
    // disable.
    EnabledList().push_back(this);
}

void Light::OnDisable() {
    Unlist(this);
}

// On false the setters leave the old value in place.
bool Light::Check(const char* field, float value, const char* broken) const {
    if (!broken) return true;
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    Debug::LogError(std::string("Light.") + field + " on \"" + gameObject().name + "\": refused " +
                    number + " (" + broken + ")");
    return false;
}

void Light::SetType(LightType value) {
    if (Check("type", static_cast<float>(value), TypeRule(value))) type_ = value;
}

void Light::SetIntensity(float value) {
    if (Check("intensity", value, Rules::NotNegative(value))) intensity_ = value;
}

void Light::SetRange(float value) {
    if (Check("range", value, Rules::Positive(value))) range_ = value;
}

void Light::SetSpotAngle(float value) {
    if (Check("spotAngle", value, SpotAngleRule(value))) spotAngle_ = value;
}

void Light::Bind(TypeBuilder<Light>& type) {
    // "type" names the component in scene data.
    type.Field("lightType", &Light::type_, TypeRule)
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_, Rules::NotNegative)
        .Field("range", &Light::range_, Rules::Positive)
        .Field("spotAngle", &Light::spotAngle_, SpotAngleRule);
}

namespace {
const Registered<Light> registered("Light");
}

}  // namespace Quarn::Engine
