/*
 * Keeps a looping sound in step with the car's indicator blink. Each frame Update reads the
 * indicator state and blink phase from the car, then stops the source, starts it at the phase, or
 * moves it back once it has drifted too far.
 */
#include "vehicle/IndicatorSound.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "vehicle/CarSound.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<IndicatorSound> registered("IndicatorSound");
}  // namespace

void IndicatorSound::Awake() {
    vehicle_ = CarOfSound(*this, "IndicatorSound", static_cast<bool>(audioSource));
}

void IndicatorSound::Update() {
    const Vehicle* car = vehicle_.Get();
    AudioSource* source = audioSource.Get();
    if (!car || !source) return;
    if (car->indicator() == Indicator::Off) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    // The blink runs a second from lighting; the clip is as long, its tick at its start.
    const float phase = car->blinkPhase();
    if (!source->isPlaying()) {
        source->Play();
        source->SetTime(phase);
        return;
    }
    const float length = source->clip() ? source->clip()->length() : 1;
    float drift = std::fabs(source->time() - phase);
    // The loop's end meets its start: with a one-second clip, time 0.98 and phase 0.01 lie 0.97
    // apart, but only 0.03 the short way round, so no seek is made.
    drift = std::fmin(drift, length - drift);  // across the wrap
    if (drift > kDrift) source->SetTime(phase);
}

void IndicatorSound::OnDisable() {
    if (AudioSource* source = audioSource.Get()) source->Stop();
}

void IndicatorSound::Bind(TypeBuilder<IndicatorSound>& type) {
    type.Field("audioSource", &IndicatorSound::audioSource);
}

}  // namespace Quarn::Vehicle
