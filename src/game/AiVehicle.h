#pragma once
// A traffic vehicle: it rolls straight along its own forward axis at the speed that the scene's
// bindings ask for (zones that call AddSpeedRatio on entry and undo it on exit), moving its
// transform rather than a physics body; a kinematic collider on it lets the player strike it.
#include "common/Array.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::xCommon {

class AiVehicle : public Engine::Component {
public:
    float speedMax = 10;             // units per second at a speed ratio of 1
    float speedLerp = 4;             // per second
    float axRotationMultiplier = 0;  // degrees of axle turn per unit moved
    Array<Engine::Handle<Engine::Transform>> ax;

    void FixedUpdate() override { LerpSpeed(); }
    void LateUpdate() override { Drive(); }

    // The speed eases towards its target.
    void LerpSpeed();
    // Moves straight ahead by this frame's share and spins the axles.
    void Drive();
    // Ratios add up: +1 then -1 stops the vehicle again.
    void AddSpeedRatio(float ratio);
    // Logs "Collided" and jumps 2 or 3 units ahead, clear of what it touched.
    void Collided();

    float SpeedRatio() const { return speedRatio; }
    float SpeedTarget() const { return speedTarget; }
    float SpeedCurrent() const { return speedCurrent; }

    static void Bind(Engine::TypeBuilder<AiVehicle>& type);

private:
    float speedRatio = 0;
    float speedTarget = 0;
    float speedCurrent = 0;
    Engine::Vector3 vectorSpeed{};
    Engine::Vector3 vectorAx{};
};

}  // namespace Quarn::xCommon
