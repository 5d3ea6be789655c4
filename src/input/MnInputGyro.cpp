/*
 * Filters the accelerometer's reading into the table that MnInput's lookup consults last.
 * Calibration and filtering share the zero reference and the eased value, and both the physics
 * step and switching off end in Publish.
 */
#include "input/MnInputGyro.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"
#include "motion/MathVector3.h"

namespace Quarn {

void MnInputGyro::Register() {
    Singleton<MnInputGyro>::Register();
    SetEnabled(Engine::Input::SupportsGyroscope());
}

// OnEnable passes false, so without calibrateAuto the earlier zero stays in use.
void MnInputGyro::ResetAxes(bool forceCalib) {
    if (!calibrateAuto && !forceCalib) return;
    // With a zero of 0.2 on X, a later reading of 0.5 counts as 0.3.
    valueZero_ = Engine::Input::acceleration();
    // The eased value was measured from the former zero, so it cannot be carried over.
    valueSmooth_ = {};
}

void MnInputGyro::OnDisable() {
    valueCurrent = {};
    Publish();
}

void MnInputGyro::FixedUpdate() {
    const Engine::Vector3 offset = Engine::Input::acceleration() - valueZero_;
    const float f = std::clamp(lerp * Engine::Time::deltaTime(), 0.0f, 1.0f);
    valueSmooth_ = valueSmooth_ + (offset - valueSmooth_) * f;
    // With sens 2, an eased 0.7 becomes 1.4 and is cut to 1; valueSmooth_ itself stays unclamped.
    valueCurrent = MathVector3::Clamp(valueSmooth_ * sens, -1.0f, 1.0f);
    Publish();
}

void MnInputGyro::Publish() {
    if (!keyAxisX.empty()) SetAxisValue(keys, keyAxisX, valueCurrent.x);
    if (!keyAxisY.empty()) SetAxisValue(keys, keyAxisY, valueCurrent.y);
    if (!keyAxisZ.empty()) SetAxisValue(keys, keyAxisZ, valueCurrent.z);
}

void MnInputGyro::Bind(Engine::TypeBuilder<MnInputGyro>& type) {
    namespace Rules = Engine::Rules;
    type.Field("calibrateAuto", &MnInputGyro::calibrateAuto)
        .Field("sens", &MnInputGyro::sens, Rules::Finite)
        .Field("lerp", &MnInputGyro::lerp, Rules::NotNegative)
        .Field("valueCurrent", &MnInputGyro::valueCurrent, Rules::Finite)
        .Field("keyAxisX", &MnInputGyro::keyAxisX)
        .Field("keyAxisY", &MnInputGyro::keyAxisY)
        .Field("keyAxisZ", &MnInputGyro::keyAxisZ)
        .Method("ResetAxes", &MnInputGyro::ResetAxes);
}

namespace {
const Engine::Registered<MnInputGyro> registered("MnInputGyro");
}

}  // namespace Quarn
