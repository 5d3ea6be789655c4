#pragma once
// The tyres' squeal of the Vehicle on its object or above: a looping AudioSource, apart from the
// engine's, that sounds while a wheel on the ground slips. Below `slipStart` of the most slipping
// wheel it is silent and stopped; from there to `slipFull` it grows to `maxVolume` and its pitch
// from `pitchLow` to `pitchHigh`, so a slide squeals louder and higher the further it goes.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class Vehicle;

class TyreSqueal final : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> audioSource;
    float slipStart = 0.25f;
    float slipFull = 0.7f;
    float maxVolume = 0.8f;
    float pitchLow = 0.9f;
    float pitchHigh = 1.15f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // How hard the tyres squeal now: 0..1.
    float Level() const;

    static void Bind(Engine::TypeBuilder<TyreSqueal>& type);

private:
    Engine::Handle<Vehicle> vehicle_;
};

}  // namespace Quarn::Vehicle
