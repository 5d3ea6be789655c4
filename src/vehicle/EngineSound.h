#pragma once
// The sound of a car's engine: every frame the AudioSource on the car's object plays faster and
// louder as the engine turns faster. The clip is a loop of the engine at `recordedRpm`, so that it
// sounds at pitch 1 as the engine does at that speed and at pitch rpm / recordedRpm as it does at
// any other (the source holds its pitch within 3). The volume runs from `idleVolume` at idle to
// `fullVolume` at the engine's highest speed. A car that has not yet run a physics step idles.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class Vehicle;

class EngineSound final : public Engine::Component {
public:
    float recordedRpm = 2400;
    float idleVolume = 0.35f;
    float fullVolume = 1;

    void Awake() override;
    void Update() override;

    static void Bind(Engine::TypeBuilder<EngineSound>& type);

private:
    Engine::Handle<Vehicle> vehicle_;
    Engine::Handle<Engine::AudioSource> source_;
};

}  // namespace Quarn::Vehicle
