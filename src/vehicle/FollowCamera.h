#pragma once
// Trails a car: the camera's object keeps `distance` behind and `height` above its target,
// eased towards that place (half the gap closes in `smoothing` seconds), looking at a point
// `lookHeight` above the car. It never looks through the ground or a wall: a ray from the car
// to the wanted place pulls the camera in front of whatever it meets. It moves its own
// transform only, after the frame's other work.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class FollowCamera final : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> target;
    float distance = 6;
    float height = 2.2f;
    float lookHeight = 1;
    float smoothing = 0.15f;  // seconds; 0 follows at once
    float clearance = 0.3f;   // kept between the camera and what it is pulled in by

    // Jumps to the wanted place at once (a new target, a teleported car).
    void Snap();
    void LateUpdate() override;

    static void Bind(Engine::TypeBuilder<FollowCamera>& type);

private:
    void Follow(float blend);
};

}  // namespace Quarn::Vehicle
