/*
 * Both components re-aim their own object in Update, looking the target up anew each time, so a
 * frame without one leaves the rotation as it was.
 */
#include "motion/LookAt.h"

#include "engine/render/Camera.h"

namespace Quarn {

namespace {
const Engine::Registered<LookAt> registered("LookAt");
const Engine::Registered<LookAtMainCam> registeredMainCam("LookAtMainCam");
}  // namespace

void LookAt::Bind(Engine::TypeBuilder<LookAt>& type) {
    type.Field("target", &LookAt::target);
}

void LookAt::Update() {
    if (const Engine::Transform* to = target.Get()) transform().LookAt(*to);
}

void LookAtMainCam::Update() {
    if (const Engine::Camera* camera = Engine::Camera::main())
        transform().LookAt(camera->transform());
}

}  // namespace Quarn
