/*
 * Eases the loudness above a reference into one axis value. The reference changes only in
 * ResetAxes, which also restarts the easing.
 */
#include "input/MnInputMicrophone.h"

#include <algorithm>

#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"

namespace Quarn {

void MnInputMicrophone::ResetAxes(bool forceCalib) {
    if (!calibrateAuto && !forceCalib) return;
    // Without a microphone the loudness is 0, and so is the reference.
    valueZero_ = Loudness();
    valueSmooth_ = 0;
}

void MnInputMicrophone::OnDisable() {
    valueCurrent = 0;
    Publish();
}

void MnInputMicrophone::FixedUpdate() {
    const float f = std::clamp(lerp * Engine::Time::deltaTime(), 0.0f, 1.0f);
    // Loudness 0.5 with a zero of 0.1 aims at 0.4; starting from 0 with f at 0.2, the first step
    // reaches 0.08.
    valueSmooth_ += (Loudness() - valueZero_ - valueSmooth_) * f;
    // With a positive sens, sound quieter than the reference gives 0, not a negative axis.
    valueCurrent = std::clamp(valueSmooth_ * sens, 0.0f, 1.0f);
    Publish();
}

void MnInputMicrophone::Publish() {
    if (!keyAxis.empty()) SetAxisValue(keys, keyAxis, valueCurrent);
}

void MnInputMicrophone::Bind(Engine::TypeBuilder<MnInputMicrophone>& type) {
    namespace Rules = Engine::Rules;
    type.Field("microphone", &MnInputMicrophone::microphone)
        .Field("calibrateAuto", &MnInputMicrophone::calibrateAuto)
        .Field("sens", &MnInputMicrophone::sens, Rules::Finite)
        .Field("lerp", &MnInputMicrophone::lerp, Rules::NotNegative)
        .Field("keyAxis", &MnInputMicrophone::keyAxis)
        .Method("ResetAxes", &MnInputMicrophone::ResetAxes);
}

namespace {
const Engine::Registered<MnInputMicrophone> registered("MnInputMicrophone");
}

}  // namespace Quarn
