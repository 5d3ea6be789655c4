/*
 * Turns wheel slip into a looping squeal. Each frame Update asks Level for a strength from 0 to 1,
 * taken from the car's wheel states, and sets the source's volume and pitch by it, or stops the
 * source at 0.
 */
#include "vehicle/TyreSqueal.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/reflect/FieldRules.h"
#include "vehicle/CarSound.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<TyreSqueal> registered("TyreSqueal");
}  // namespace

void TyreSqueal::Awake() {
    vehicle_ = CarOfSound(*this, "TyreSqueal", static_cast<bool>(audioSource));
}

float TyreSqueal::Level() const {
    const Vehicle* car = vehicle_.Get();
    if (!car) return 0;
    float slip = 0;
    // A wheel in the air is passed over, and the worst slip counts rather than the average, so one
    // sliding wheel is enough.
    for (int i = 0; i < car->wheelCount(); ++i)
        if (car->wheel(i).contact) slip = std::max(slip, car->wheel(i).slip);
    if (slip <= slipStart) return 0;
    // With the range 0.25 to 0.7, a slip of 0.475 gives 0.5. If slipFull is not above slipStart
    // there is no range to divide by, and the squeal goes straight to full.
    return slipFull > slipStart ? std::min((slip - slipStart) / (slipFull - slipStart), 1.0f)
                                : 1.0f;
}

void TyreSqueal::Update() {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    const float level = Level();
    if (level <= 0) {
        if (source->isPlaying()) source->Stop();
        return;
    }
    source->SetVolume(maxVolume * level);
    source->SetPitch(pitchLow + (pitchHigh - pitchLow) * level);
    if (!source->isPlaying()) source->Play();
}

void TyreSqueal::OnDisable() {
    // Stopped here because a disabled component gets no Update to end the loop.
    if (AudioSource* source = audioSource.Get()) source->Stop();
}

void TyreSqueal::Bind(TypeBuilder<TyreSqueal>& type) {
    type.Field("audioSource", &TyreSqueal::audioSource)
        .Field("slipStart", &TyreSqueal::slipStart, Rules::Fraction)
        .Field("slipFull", &TyreSqueal::slipFull, Rules::Fraction)
        .Field("maxVolume", &TyreSqueal::maxVolume, Rules::Fraction)
        .Field("pitchLow", &TyreSqueal::pitchLow, Rules::Positive)
        .Field("pitchHigh", &TyreSqueal::pitchHigh, Rules::Positive);
}

}  // namespace Quarn::Vehicle
