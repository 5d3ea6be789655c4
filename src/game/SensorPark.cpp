/*
 * Casts rays from the front and back points at each fixed step, keeps the shortest distance on
 * each side, and turns it into a ratio that SensorUI reads and a pitch for the beep.
 * distanceNormal is both the ray length and the result for nothing hit, so a clear side has ratio
 * 1. Only the pitch is changed here; the sound is neither started nor stopped.
 */
#include "game/SensorPark.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace Quarn::xCommon {

namespace {
float Ratio(float distance, float alarm, float normal) {
    // A ray no longer than the alarm distance: clear while it reaches nothing, else in danger.
    if (normal <= alarm) return distance >= normal ? 1.0f : 0.0f;
    // The test above keeps the divisor positive. With alarm 2.5 and normal 5, a distance of 4
    // gives 1.5 / 2.5 = 0.6, and a distance of 2 gives -0.2, clamped to 0.
    return Engine::Mathf::Clamp01((distance - alarm) / (normal - alarm));
}
}  // namespace

void SensorPark::Work() {
    distanceFront = GetMinimum(front);
    ratioFront = Ratio(distanceFront, distanceAlarm, distanceNormal);
    distanceBack = GetMinimum(back);
    ratioBack = Ratio(distanceBack, distanceAlarm, distanceNormal);
    distanceSensor = distanceFront;
    if (distanceBack < distanceSensor) distanceSensor = distanceBack;
    // The nearer side decides the one pitch, and a distance equal to distanceAlarm already sounds
    // the alarm.
    if (audioSource)
        audioSource->SetPitch(distanceSensor > distanceAlarm ? pitchNormal : pitchAlarm);
}

float SensorPark::GetMinimum(const Array<Engine::Handle<Engine::Transform>>& points) {
    float minimum = distanceNormal;
    for (int i = 0; i < points.Length(); ++i) {
        if (!points[i]) continue;
        const float distance = GetDistance(*points[i]);
        if (distance < minimum) minimum = distance;
    }
    return minimum;
}

float SensorPark::GetDistance(const Engine::Transform& point) {
    Engine::RaycastHit hit;
    // The ray follows the point's own forward axis, so the points in back have to face rearwards.
    if (Engine::Physics::Raycast(point.position(), point.forward(), hit, distanceNormal, mask))
        return hit.distance;
    return distanceNormal;
}

void SensorPark::Bind(Engine::TypeBuilder<SensorPark>& type) {
    type.Field("mask", &SensorPark::mask)
        .Field("front", &SensorPark::front)
        .Field("back", &SensorPark::back)
        .Field("distanceNormal", &SensorPark::distanceNormal)
        .Field("distanceAlarm", &SensorPark::distanceAlarm)
        .Field("pitchNormal", &SensorPark::pitchNormal)
        .Field("pitchAlarm", &SensorPark::pitchAlarm)
        .Field("ratioFront", &SensorPark::ratioFront)
        .Field("ratioBack", &SensorPark::ratioBack)
        .Field("audioSource", &SensorPark::audioSource);
}

namespace {
const Engine::Registered<SensorPark> registered("SensorPark");
}

}  // namespace Quarn::xCommon
