/*
 * Ties an AudioSource to the impact event of a car. Awake finds the car, enabling the component
 * adds Struck as a listener, and each impulse raised then sets the volume and plays the source.
 * Disabling or destroying it takes the listener off again.
 */
#include "vehicle/ImpactSound.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/reflect/FieldRules.h"
#include "vehicle/CarSound.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<ImpactSound> registered("ImpactSound");
}  // namespace

void ImpactSound::Awake() {
    vehicle_ = CarOfSound(*this, "ImpactSound", static_cast<bool>(audioSource));
}

void ImpactSound::Listen(bool on) {
    Vehicle* car = vehicle_.Get();
    // OnDisable and OnDestroy both come here; the flag lets only the first of them remove the
    // listener.
    if (!car || on == listening_) return;
    if (on)
        car->onImpact.AddListener(this, &ImpactSound::Struck);
    else
        car->onImpact.RemoveListener(this, &ImpactSound::Struck);
    listening_ = on;
}

void ImpactSound::OnEnable() {
    Listen(true);
}

void ImpactSound::OnDisable() {
    Listen(false);
}

void ImpactSound::OnDestroy() {
    Listen(false);
}

void ImpactSound::Struck(float impulse) {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    // With fullImpulse 20000 and minVolume 0.45, an impulse of 5000 gives share 0.25 and volume
    // 0.45 + 0.55 * 0.25 = 0.5875.
    const float share = fullImpulse > 0 ? std::clamp(impulse / fullImpulse, 0.0f, 1.0f) : 1.0f;
    source->SetVolume(minVolume + (1 - minVolume) * share);
    source->Play();
}

void ImpactSound::Bind(TypeBuilder<ImpactSound>& type) {
    type.Field("audioSource", &ImpactSound::audioSource)
        .Field("minVolume", &ImpactSound::minVolume, Rules::Fraction)
        .Field("fullImpulse", &ImpactSound::fullImpulse, Rules::Positive);
}

}  // namespace Quarn::Vehicle
