#pragma once
// The vehicle's parking-distance sensor: rays ahead and behind, and a beep whose pitch rises
// when the nearest obstacle is within distanceAlarm. Active only while the vehicle is in a
// parking area.
#include <cstdint>

#include "common/Array.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::xCommon {

class SensorPark : public Engine::Component {
public:
    std::int32_t mask = -1;  // the layers the rays hit
    Array<Engine::Handle<Engine::Transform>> front;
    Array<Engine::Handle<Engine::Transform>> back;
    float distanceNormal = 5;
    float distanceAlarm = 2.5f;
    float pitchNormal = 1;
    float pitchAlarm = 1.2f;
    // Where the nearest obstacle lies between distanceAlarm (0) and distanceNormal (1).
    float ratioFront = 1;
    float ratioBack = 1;
    Engine::Handle<Engine::AudioSource> audioSource;

    void FixedUpdate() override { Work(); }

    void Work();
    // distanceNormal for an empty array; a missing point counts as nothing hit.
    float GetMinimum(const Array<Engine::Handle<Engine::Transform>>& points);
    float GetDistance(const Engine::Transform& point);

    static void Bind(Engine::TypeBuilder<SensorPark>& type);

private:
    float distanceSensor = 0;
    float distanceFront = 0;
    float distanceBack = 0;
};

}  // namespace Quarn::xCommon
