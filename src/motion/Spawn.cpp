/*
 * Spawn removes the last copy, instantiates the template under the transform that Parent returns,
 * then has Place set the pose. The two subclasses supply just those two hooks.
 */
#include "motion/Spawn.h"

#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"
#include "motion/ExtTransform.h"

namespace Quarn {

namespace {
const Engine::Registered<SpawnChild> registeredChild("SpawnChild");
const Engine::Registered<SpawnSibling> registeredSibling("SpawnSibling");
}  // namespace

void Spawner::Spawn() {
    // Comes before the template check, so a spawn that fails for want of a template still removes
    // the earlier copy.
    if (Engine::GameObject* previous = temp.Get()) Engine::DestroyImmediate(*previous);
    if (!templateObject) {
        Engine::Debug::LogError(Type().name + " on \"" + gameObject().name +
                                "\": no template to spawn");
        return;
    }
    Engine::GameObject& copy = Engine::Instantiate(*templateObject, Parent());
    Place(copy.transform());
    temp = &copy;
}

Engine::Transform* SpawnChild::Parent() {
    return &transform();
}

void SpawnChild::Place(Engine::Transform& copy) {
    ExtTransform::Reset(copy, true);
}

Engine::Transform* SpawnSibling::Parent() {
    return transform().parent();
}

void SpawnSibling::Place(Engine::Transform& copy) {
    const Engine::Transform& self = transform();
    // The copy already has the same parent, so equal local values put it in the same place as this
    // object.
    copy.SetLocalPosition(self.localPosition());
    copy.SetLocalEulerAngles(self.localEulerAngles());
    copy.SetLocalScale(self.localScale());
}

}  // namespace Quarn
