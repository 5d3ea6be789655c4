/*
 * Awake fills an empty body handle once, and each physics step then reads through it.
 */
#include "motion/xRigidBody.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"

namespace Quarn {

namespace {
const Engine::Registered<xRigidBody> registered("xRigidBody");
const Engine::Registered<xRigidTransformNormal> registeredNormal("xRigidTransformNormal");
}  // namespace

void xRigidBody::Bind(Engine::TypeBuilder<xRigidBody>& type) {
    type.Field("rigid", &xRigidBody::rigid).Field("localVelocity", &xRigidBody::localVelocity);
}

void xRigidBody::Awake() {
    if (!rigid) rigid = gameObject().GetComponent<Engine::Rigidbody>();
    if (!rigid)
        Engine::Debug::LogError("xRigidBody on \"" + gameObject().name +
                                "\": no Rigidbody on its object; it reads nothing");
}

void xRigidBody::FixedUpdate() {
    // Without a body the last localVelocity stays as it was and is not zeroed. A velocity of 10
    // along one of the object's axes is stored as 37.7 on that axis.
    if (Engine::Rigidbody* body = rigid.Get())
        localVelocity = transform().InverseTransformDirection(body->velocity()) * kScale;
}

}  // namespace Quarn
