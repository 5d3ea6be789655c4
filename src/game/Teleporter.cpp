/*
 * Filters what enters the trigger by name or tag, then copies the destination's position and
 * rotation to the collider's direct parent, so the collider moves along with the object that holds
 * it. Only the transform is set; no speed is changed here.
 */
#include "game/Teleporter.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace Quarn::xCommon {

namespace {
// The match is exact, including case, and an empty list matches nothing.
bool Listed(const Array<std::string>& list, const std::string& value) {
    for (int i = 0; i < list.Length(); ++i)
        if (list[i] == value) return true;
    return false;
}
}  // namespace

void Teleporter::OnTriggerEnter(Engine::Collider& other) {
    if (!CheckCollider(other)) return;
    Engine::Transform* parent = other.transform().parent();
    if (!parent) {
        Engine::Debug::LogWarning("Teleporter: " + other.gameObject().name + " entering " +
                                  gameObject().name + " has no parent to move");
        return;
    }
    Teleport(*parent);
}

bool Teleporter::CheckCollider(const Engine::Collider& other) const {
    // Both lists must be empty to let everything through. With only tags filled in, the empty name
    // list matches nothing and the tag decides; with both filled, one match is enough.
    if (otherNames.Length() == 0 && otherTags.Length() == 0) return true;
    return Listed(otherNames, other.gameObject().name) || Listed(otherTags, other.gameObject().tag);
}

void Teleporter::Teleport(Engine::Transform& target) {
    const Engine::Transform* point = pointTeleport.Get();
    if (!point) {
        // Each teleporter logs this once, unlike the missing parent, which warns at every entry.
        if (!warnedPoint_)
            Engine::Debug::LogError("Teleporter: no destination (pointTeleport) on " +
                                    gameObject().name);
        warnedPoint_ = true;
        return;
    }
    target.SetPositionAndRotation(point->position(), point->rotation());
}

void Teleporter::Bind(Engine::TypeBuilder<Teleporter>& type) {
    type.Field("pointTeleport", &Teleporter::pointTeleport)
        .Field("otherNames", &Teleporter::otherNames)
        .Field("otherTags", &Teleporter::otherTags);
}

namespace {
const Engine::Registered<Teleporter> registered("Teleporter");
}

}  // namespace Quarn::xCommon
