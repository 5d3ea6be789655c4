/*
 * Sets the pitch and volume of the car's sound from its engine speed on each update. Awake finds
 * the car and the source on its own object and logs an error if either is missing, after which
 * Update does nothing. Bind requires a positive recordedRpm because the pitch is divided by it.
 */
#include "vehicle/EngineSound.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<EngineSound> registered("EngineSound");
}  // namespace

void EngineSound::Awake() {
    vehicle_ = gameObject().GetComponent<Vehicle>();
    source_ = gameObject().GetComponent<AudioSource>();
    if (!vehicle_ || !source_)
        Debug::LogError("EngineSound on \"" + gameObject().name + "\": its object needs " +
                        (vehicle_ ? "an AudioSource" : "a Vehicle"));
}

void EngineSound::Update() {
    Vehicle* car = vehicle_.Get();
    AudioSource* source = source_.Get();
    if (!car || !source) return;
    const float idle = car->idleRpm();
    // A speed below idle counts as idle, which also keeps the load from going negative.
    const float rpm = std::max(car->engineRpm(), idle);
    source->SetPitch(rpm / recordedRpm);
    // Idling at 800 with a top speed of 6800, 3800 rpm gives a load of 0.5 and, with the default
    // volumes, a volume of 0.675. The comparison prevents a division by zero.
    const float load =
        car->maxRpm() > idle ? std::min((rpm - idle) / (car->maxRpm() - idle), 1.0f) : 0.0f;
    source->SetVolume(idleVolume + (fullVolume - idleVolume) * load);
}

void EngineSound::Bind(TypeBuilder<EngineSound>& type) {
    type.Field("recordedRpm", &EngineSound::recordedRpm, Rules::Positive)
        .Field("idleVolume", &EngineSound::idleVolume, Rules::Fraction)
        .Field("fullVolume", &EngineSound::fullVolume, Rules::Fraction);
}

}  // namespace Quarn::Vehicle
