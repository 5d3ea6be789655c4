#pragma once
// Tilt as two axes: the accelerometer's reading, taken from a zero reference, eased, scaled and
// clamped into -1..1, is written every physics step into the tilt table, X under `keyAxisX` and
// Z under `keyAxisZ` by default (an empty name writes nothing). It turns itself off where the
// device has no gyroscope; the driving display turns it on in the tilt mode. Switched off, it
// writes 0 at once, so no stale tilt reaches the input lookup.
#include <string>

#include "core/Singleton.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflection.h"
#include "input/AxisTable.h"

namespace Quarn {

class MnInputGyro : public Singleton<MnInputGyro> {
public:
    static inline AxisTable keys;

    bool calibrateAuto = false;
    float sens = 1;
    float lerp = 10;
    Engine::Vector3 valueCurrent{};
    std::string keyAxisX = "Horizontal";
    std::string keyAxisY;
    std::string keyAxisZ = "Vertical";

    // Takes the present reading as level, when `calibrateAuto` is set or `forceCalib` is true.
    void ResetAxes(bool forceCalib);

    void OnEnable() override { ResetAxes(false); }
    void OnDisable() override;
    void FixedUpdate() override;
    static void Bind(Engine::TypeBuilder<MnInputGyro>& type);

private:
    void Register() override;
    void Publish();

    Engine::Vector3 valueZero_{};
    Engine::Vector3 valueSmooth_{};
};

}  // namespace Quarn
