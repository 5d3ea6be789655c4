#include "vehicle/WheelRig.h"

#include <algorithm>
#include <cmath>

namespace Quarn::Vehicle {

namespace {

// One direction of one wheel's contact: the impulse along `dir` at `at` (from the centre of
// mass) that changes the chassis' speed there by one.
struct Row {
    btVector3 dir;
    btVector3 at;
    btScalar mass = 0;    // impulse per unit of speed along dir
    btScalar target = 0;  // the speed along dir the row aims at
};

Row MakeRow(const btRigidBody& chassis, const btVector3& dir, const btVector3& at,
            const btVector3& gravity, btScalar seconds) {
    btVector3 arm = at.cross(dir);
    btScalar denominator =
        chassis.getInvMass() + dir.dot((chassis.getInvInertiaTensorWorld() * arm).cross(at));
    // The next step adds gravity's share along dir before it moves the chassis: aim at the
    // speed it will bring to rest, so that a wheel that holds holds still.
    return {dir, at, denominator > 0 ? 1 / denominator : 0, -gravity.dot(dir) * seconds};
}

btScalar SpeedAlong(const btRigidBody& chassis, const Row& row) {
    return chassis.getVelocityInLocalPoint(row.at).dot(row.dir) - row.target;
}

}  // namespace

void WheelRig::updateFriction(btScalar seconds) {
    btRigidBody& chassis = *getRigidBody();
    const int wheels = std::min(getNumWheels(), kMaxWheels);
    slip_.fill(0);
    if (wheels == 0 || chassis.getInvMass() == 0 || seconds <= 0) return;

    const btMatrix3x3& basis = getChassisWorldTransform().getBasis();
    const btVector3 right = basis.getColumn(0);
    const btVector3 up = basis.getColumn(1);
    const btVector3 forward = basis.getColumn(2);
    const btVector3 centre = chassis.getCenterOfMassPosition();
    const btVector3 gravity = chassis.getGravity();

    struct Contact {
        Row along;
        Row side;
        btScalar grip = 0;   // the most impulse the tyre gives, any direction
        btScalar brake = 0;  // the most braking impulse
        btScalar drive = 0;
        btScalar braked = 0;  // accumulated braking impulse
        btScalar sideways = 0;
        btScalar appliedAlong = 0;
        btScalar appliedSide = 0;
        btScalar wanted = 0;
        bool touching = false;
    };
    std::array<Contact, kMaxWheels> contacts;

    for (int i = 0; i < wheels; ++i) {
        btWheelInfo& wheel = m_wheelInfo[i];
        Contact& c = contacts[static_cast<std::size_t>(i)];
        wheel.m_skidInfo = 1;
        if (!wheel.m_raycastInfo.m_isInContact) continue;
        const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
        btScalar s = std::sin(wheel.m_steering);
        btScalar k = std::cos(wheel.m_steering);
        btVector3 heading = forward * k + right * s;
        btVector3 axle = right * k - forward * s;
        heading -= normal * heading.dot(normal);
        axle -= normal * axle.dot(normal);
        if (heading.length2() < 1e-8f || axle.length2() < 1e-8f) continue;
        heading.normalize();
        axle.normalize();

        btVector3 at = wheel.m_raycastInfo.m_contactPointWS - centre;
        // The tyre pushes at a point raised towards the centre of mass, as anti-roll bars and
        // firm springs keep a body from leaning and pitching far.
        btVector3 raised = at - up * (at.dot(up) * (1 - wheel.m_rollInfluence));
        btScalar load =
            std::clamp<btScalar>(wheel.m_wheelsSuspensionForce, 0, wheel.m_maxSuspensionForce);
        c.along = MakeRow(chassis, heading, raised, gravity, seconds);
        c.side = MakeRow(chassis, axle, raised, gravity, seconds);
        c.grip = load * wheel.m_frictionSlip * seconds;
        c.brake = (std::max<btScalar>(wheel.m_brake, 0) + rollingResistance * load) * seconds;
        c.drive = wheel.m_engineForce * seconds;
        c.touching = true;
    }

    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < wheels; ++i) {
            Contact& c = contacts[static_cast<std::size_t>(i)];
            if (!c.touching) continue;
            if (c.brake > 0) {
                c.braked = std::clamp(c.braked - SpeedAlong(chassis, c.along) * c.along.mass,
                                      -c.brake, c.brake);
            }
            btScalar wantedSide = c.sideways - SpeedAlong(chassis, c.side) * c.side.mass;
            c.sideways = std::clamp(wantedSide, -c.grip, c.grip);
            // Drive, brake and side share one grip circle.
            btScalar along = c.drive + c.braked;
            btScalar side = c.sideways;
            c.wanted = std::sqrt(along * along + wantedSide * wantedSide);
            btScalar length = std::sqrt(along * along + side * side);
            if (length > c.grip) {
                btScalar scale = c.grip / length;
                along *= scale;
                side *= scale;
            }
            chassis.applyImpulse(c.along.dir * (along - c.appliedAlong), c.along.at);
            chassis.applyImpulse(c.side.dir * (side - c.appliedSide), c.side.at);
            c.appliedAlong = along;
            c.appliedSide = side;
        }
    }

    for (int i = 0; i < wheels; ++i) {
        const Contact& c = contacts[static_cast<std::size_t>(i)];
        if (!c.touching) continue;
        auto w = static_cast<std::size_t>(i);
        slip_[w] = c.wanted > c.grip && c.wanted > 0 ? 1 - c.grip / c.wanted : 0;
        m_wheelInfo[i].m_skidInfo = 1 - slip_[w];
    }
}

}  // namespace Quarn::Vehicle
