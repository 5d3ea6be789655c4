#pragma once
// The indicators' relay: while the indicators (or hazards) of the Vehicle on its object or above
// blink, a looping AudioSource plays a one-second tick-tock held to the blink, its tick as the
// lamps light and its tock as they go out; it stops when they are switched off.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class Vehicle;

class IndicatorSound final : public Engine::Component {
public:
    // How far (seconds) the sound may run from the blink before it is set back to it.
    static constexpr float kDrift = 0.05f;

    Engine::Handle<Engine::AudioSource> audioSource;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Bind(Engine::TypeBuilder<IndicatorSound>& type);

private:
    Engine::Handle<Vehicle> vehicle_;
};

}  // namespace Quarn::Vehicle
