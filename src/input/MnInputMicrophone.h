#pragma once
// The microphone's loudness as one axis of a table of its own (the input lookup does not read
// it): taken from a zero reference, eased, scaled and clamped into 0..1, and written under
// `keyAxis` every physics step (an empty name writes nothing). Switched off, it writes 0 at once.
#include <string>

#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "input/AxisTable.h"
#include "input/xMicrophone.h"

namespace Quarn {

class MnInputMicrophone : public Singleton<MnInputMicrophone> {
public:
    static inline AxisTable keys;

    Engine::Handle<xMicrophone> microphone;
    bool calibrateAuto = false;
    float sens = 1;
    float lerp = 10;
    float valueCurrent = 0;
    std::string keyAxis = "Jump";

    void ResetAxes(bool forceCalib);

    void OnEnable() override { ResetAxes(false); }
    void OnDisable() override;
    void FixedUpdate() override;
    static void Bind(Engine::TypeBuilder<MnInputMicrophone>& type);

private:
    float Loudness() const { return microphone ? microphone->valueAverage : 0.0f; }
    void Publish();

    float valueZero_ = 0;
    float valueSmooth_ = 0;
};

}  // namespace Quarn
