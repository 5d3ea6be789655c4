/*
 * Keeps a camera behind and above a car, looking at a point over it. LateUpdate derives a blend
 * from the frame time and Snap uses a full one; both then go through Follow, which moves, shortens
 * the line of sight where something solid blocks it, and aims. Without a target the camera stays
 * put.
 */
#include "vehicle/FollowCamera.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"
#include "vehicle/SolidRay.h"

namespace Quarn::Vehicle {

using namespace Engine;
namespace Bt = Engine::PhysicsBullet;

namespace {
const Registered<FollowCamera> registered("FollowCamera");
}

void FollowCamera::Snap() {
    Follow(1);
}

void FollowCamera::LateUpdate() {
    const float dt = Time::deltaTime();
    // smoothing is a half-life in seconds: at 0.5, half the gap closes in 0.5 s and three quarters
    // in 1 s, whatever the frame rate. Zero means an immediate move and must not reach the
    // division.
    Follow(smoothing > 0 ? 1 - std::exp2(-dt / smoothing) : 1);
}

void FollowCamera::Follow(float blend) {
    GameObject* car = target.Get();
    if (!car) return;
    const Transform& t = car->transform();
    // Behind the car along its heading on the level, so that a car on its roof or nose does
    // not swing the camera under the road.
    Vector3 back = -t.forward();
    back.y = 0;
    // A car pointing straight up or down has no level heading to normalise, so a fixed direction
    // is used.
    back = back.SqrMagnitude() > 1e-6f ? back.Normalized() : Vector3{0, 0, -1};
    const Vector3 look = t.position() + Vector3{0, lookHeight, 0};
    Vector3 wanted = t.position() + back * distance + Vector3{0, height, 0};

    Transform& self = transform();
    // Blending comes before the ray test, so an obstacle pulls the camera in at once, without
    // smoothing.
    Vector3 place = self.position() + (wanted - self.position()) * blend;
    // The line of sight from the car to the camera, past the car's own body.
    if (const btDiscreteDynamicsWorld* world = Bt::World()) {
        Rigidbody* body = car->GetComponent<Rigidbody>();
        const btRigidBody* own = body ? Bt::BodyOf(*body) : nullptr;
        Vector3 toPlace = place - look;
        float length = toPlace.Magnitude();
        SolidHit hit;
        // The ray runs on past the camera by the clearance, so a wall just behind it counts too.
        // The length test keeps the division away from zero.
        if (length > 1e-4f &&
            CastSolidRay(*world, own, Bt::ToBt(look),
                         Bt::ToBt(look + toPlace * ((length + clearance) / length)), hit)) {
            // With length 6 and clearance 0.5, a hit at fraction 0.5 lies 3.25 out, so the camera
            // stops at 2.75.
            float reach = std::fmax(hit.fraction * (length + clearance) - clearance, 0.0f);
            place = look + toPlace * (reach / length);
        }
    }
    self.SetPosition(place);
    // A camera sitting on the look point has no direction to face, so it keeps its rotation.
    if ((look - place).SqrMagnitude() > 1e-6f) self.LookAt(look);
}

void FollowCamera::Bind(TypeBuilder<FollowCamera>& type) {
    type.Field("target", &FollowCamera::target)
        .Field("distance", &FollowCamera::distance, Rules::NotNegative)
        .Field("height", &FollowCamera::height, Rules::NotNegative)
        .Field("lookHeight", &FollowCamera::lookHeight, Rules::NotNegative)
        .Field("smoothing", &FollowCamera::smoothing, Rules::NotNegative)
        .Field("clearance", &FollowCamera::clearance, Rules::NotNegative)
        .Method("Snap", &FollowCamera::Snap);
}

}  // namespace Quarn::Vehicle
