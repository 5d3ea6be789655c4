/*
 * Aims the arrow at the route's current point and publishes the distance and heading in static
 * members. Start decides whether the arrow works at all: one without a vehicle, or on a vehicle
 * that is not the player's, hides its model and disables itself. LateUpdate then fetches the
 * target afresh each frame.
 */
#include "game/ArrowGps.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "game/MnGPS.h"

namespace Quarn::Tarnwick {

void ArrowGps::Start() {
    refBody = gameObject().GetComponentInParent<RefBody>();
    if (!refBody) {
        Engine::Debug::LogWarning("ArrowGps: no RefBody on or above " + gameObject().name);
        Show(false);
        SetEnabled(false);
        return;
    }
    if (!refBody->isMine) {
        Show(false);
        SetEnabled(false);
        return;
    }
    if (MnGPS* gps = MnGPS::ins.Get()) gps->arrowGps = &transform();
}

void ArrowGps::LateUpdate() {
    MnGPS* gps = MnGPS::ins.Get();
    const Engine::Transform* target = gps ? gps->pointCurrent.Get() : nullptr;
    if (!target || !refBody) {
        Show(false);
        return;
    }
    Show(true);
    distance = Engine::Vector3::Distance(refBody->transform().position(), target->position());
    transform().LookAt(*target);
    // Read after LookAt, and as a local angle, so the heading is relative to the arrow's parent.
    const float heading = -transform().localEulerAngles().y;
    eulerGps.z = heading;
    eulerGps90.z = Quarter(heading);
}

float ArrowGps::Quarter(float heading) {
    // nearbyint rounds halves to even in the default rounding mode.
    const float quarter = std::nearbyint(heading / 90.0f) * 90.0f;
    // fmod keeps the sign, hence the lift by 360: a heading of -100 rounds to -90 and ends as 270.
    float wrapped = std::fmod(quarter, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    return wrapped == 360.0f ? 0.0f : wrapped;
}

void ArrowGps::Show(bool value) {
    if (shown_ == static_cast<int>(value)) return;
    shown_ = value ? 1 : 0;
    for (Engine::Transform* child : transform().Children()) child->gameObject().SetActive(value);
}

void ArrowGps::Bind(Engine::TypeBuilder<ArrowGps>&) {}

namespace {
const Engine::Registered<ArrowGps> registered("ArrowGps");
}

}  // namespace Quarn::Tarnwick
