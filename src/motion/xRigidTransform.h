#pragma once
// Measures how its object moves, rigid body or not: every physics step it derives velocity and
// acceleration from the world position, in world axes and in the object's own axes, with
// smoothed copies. The acceleration behaviours read accelerationLocalSmooth.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class xRigidTransform : public Engine::Component {
public:
    Vector3 velocity{};
    Vector3 acceleration{};
    Vector3 velocityLocal{};
    Vector3 accelerationLocal{};
    float valueLerp = 4;  // smoothing rate per second
    Vector3 velocitySmooth{};
    Vector3 velocityLocalSmooth{};
    Vector3 accelerationLocalSmooth{};

    // Both start from the present position, so the first step after enabling measures no jump.
    // The previous velocity and the smoothed values are kept.
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    static void Bind(Engine::TypeBuilder<xRigidTransform>& type);

private:
    void Restart();

    Vector3 position{};
    Vector3 positionPrevious{};
    Vector3 velocityPrevious{};
};

}  // namespace Quarn
