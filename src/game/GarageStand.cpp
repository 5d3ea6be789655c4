/*
 * Sums the player's turning input each frame and turns the pivot by it, or by the idle speed once
 * idleDelay has passed. Update and OnDrag share sinceTurned_, which both set to zero on a player's
 * turn; it starts huge, so with the default delay the stand idles from the first frame.
 */
#include "game/GarageStand.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/world/Time.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<GarageStand> registered("GarageStand");
constexpr float kStickDeadZone = 0.2f;
}  // namespace

void GarageStand::Turn(float degrees) {
    if (Engine::Transform* stand = pivot.Get()) stand->Rotate(Engine::Vector3{0, degrees, 0});
}

void GarageStand::Update() {
    // Real time: the stand turns while the game clock is paused by a window too.
    const float dt = Engine::Time::unscaledDeltaTime();
    float input = 0;
    if (!keyLeft.empty() && Engine::Input::GetKey(keyLeft)) input -= 1;
    if (!keyRight.empty() && Engine::Input::GetKey(keyRight)) input += 1;
    for (int i = 0; i < Engine::Input::PadCount(); ++i) {
        const float x = Engine::Input::GetPadAxis(Engine::Input::PadId(i), "RightX");
        if (std::fabs(x) > kStickDeadZone) input += x;
    }
    // Keys and sticks add up without a clamp: keyRight with one stick full over gives 2, at the
    // default speed 180 degrees a second, while both keys together cancel to 0 and count as no
    // input.
    if (input != 0) {
        Turn(input * turnSpeed * dt);
        sinceTurned_ = 0;
        return;
    }
    sinceTurned_ += dt;
    if (sinceTurned_ >= idleDelay) Turn(idleSpeed * dt);
}

void GarageStand::OnDrag(const Engine::PointerEventData& data) {
    // The delta is already a distance, so frame time does not scale it: 50 pixels in x at the
    // default speed turn the stand by -20 degrees.
    Turn(-data.delta.x * dragSpeed);
    sinceTurned_ = 0;
}

void GarageStand::Bind(Engine::TypeBuilder<GarageStand>& type) {
    type.Field("pivot", &GarageStand::pivot)
        .Field("idleSpeed", &GarageStand::idleSpeed)
        .Field("turnSpeed", &GarageStand::turnSpeed)
        .Field("dragSpeed", &GarageStand::dragSpeed)
        .Field("idleDelay", &GarageStand::idleDelay)
        .Field("keyLeft", &GarageStand::keyLeft)
        .Field("keyRight", &GarageStand::keyRight);
}

}  // namespace Quarn::Tarnwick
