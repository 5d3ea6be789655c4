#pragma once
// Bullet's raycast vehicle with a tyre friction step of our own. Bullet's has three faults a
// car must not inherit:
//   - it takes away only a fifth of a wheel's sideways speed each step, and none of what
//     gravity adds within the step, so a car at rest creeps sideways down a slope;
//   - each braked wheel stops the whole car on its own, so four of them overshoot and a car
//     braked at a standstill jitters back and forth;
//   - the tyre's grip limits the drive impulse only when the sideways impulse is not exactly
//     zero, so a car standing square launches with the whole unlimited drive impulse.
// Ours solves the wheels together (a few rounds of impulses, each wheel's clamped to its tyre's
// grip circle), aims at the speed the next step's gravity will bring to rest, and always
// limits drive, brake and side impulses together to the grip.
//
// Per wheel, m_engineForce is the drive force (N) and m_brake the most braking force (N) the
// step may use; both along the wheel's heading. Rolling resistance adds to the brake in
// proportion to the wheel's load.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <array>

namespace Quarn::Vehicle {

class WheelRig final : public btRaycastVehicle {
public:
    static constexpr int kMaxWheels = 8;
    static constexpr int kRounds = 8;

    WheelRig(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster)
        : btRaycastVehicle(tuning, chassis, raycaster) {
        setCoordinateSystem(0, 1, 2);
    }

    void updateFriction(btScalar seconds) override;

    float rollingResistance = 0;  // force over load

    // The share of a wheel's wanted impulse its tyre could not give in the last step: 0 while
    // it grips, towards 1 as it slides or spins.
    float slip(int wheel) const { return slip_[static_cast<std::size_t>(wheel)]; }

private:
    std::array<float, kMaxWheels> slip_{};
};

}  // namespace Quarn::Vehicle
