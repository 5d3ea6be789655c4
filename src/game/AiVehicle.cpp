/*
 * Moves a vehicle through its transform in two phases: FixedUpdate eases speedCurrent towards
 * speedTarget, and LateUpdate turns that speed into a step for the body and a spin for its axles.
 * AddSpeedRatio changes only the target, so a new ratio takes effect gradually.
 */
#include "game/AiVehicle.h"

#include "core/MnTime.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"

namespace Quarn::xCommon {

void AiVehicle::LerpSpeed() {
    // The clamp keeps a long time step from overshooting the target. With a step of 0.02 s and
    // speedLerp 4 the factor is 0.08, so from 0 towards 10 the speed becomes 0.8.
    speedCurrent = Engine::Mathf::Lerp(speedCurrent, speedTarget,
                                       Engine::Mathf::Clamp01(MnTime::fixedDeltaTime * speedLerp));
}

void AiVehicle::Drive() {
    vectorSpeed.z = speedCurrent * MnTime::lateDeltaTime;
    if (vectorSpeed.z == 0) return;  // standing: nothing to move or spin
    transform().Translate(vectorSpeed, Engine::Space::Self);
    vectorAx.x = axRotationMultiplier * vectorSpeed.z;
    for (int i = 0; i < ax.Length(); ++i)
        if (Engine::Transform* axle = ax[i].Get()) axle->Rotate(vectorAx, Engine::Space::Self);
}

void AiVehicle::AddSpeedRatio(float ratio) {
    speedRatio += ratio;
    speedTarget = speedRatio * speedMax;
}

void AiVehicle::Collided() {
    Engine::Debug::Log("Collided");
    const int jump = Engine::Random::Range(2, 4);
    transform().Translate(Engine::Vector3{0, 0, static_cast<float>(jump)}, Engine::Space::Self);
}

void AiVehicle::Bind(Engine::TypeBuilder<AiVehicle>& type) {
    type.Field("speedMax", &AiVehicle::speedMax)
        .Field("speedLerp", &AiVehicle::speedLerp)
        .Field("axRotationMultiplier", &AiVehicle::axRotationMultiplier)
        .Field("ax", &AiVehicle::ax)
        .Method("AddSpeedRatio", &AiVehicle::AddSpeedRatio)
        .Method("Collided", &AiVehicle::Collided);
}

namespace {
const Engine::Registered<AiVehicle> registered("AiVehicle");
}

}  // namespace Quarn::xCommon
