#pragma once
// The crash: the impact notification of the Vehicle on its object or above plays a one-shot
// AudioSource from its start, louder the harder the blow: from `minVolume` for the lightest
// to full at `fullImpulse` (N·s) and above. A blow while one still sounds starts it again.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class Vehicle;

class ImpactSound final : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> audioSource;
    float minVolume = 0.45f;
    float fullImpulse = 20000;  // a small car at about 60 km/h

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Struck(float impulse);

    static void Bind(Engine::TypeBuilder<ImpactSound>& type);

private:
    void Listen(bool on);
    Engine::Handle<Vehicle> vehicle_;
    bool listening_ = false;
};

}  // namespace Quarn::Vehicle
