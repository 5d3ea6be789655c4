#pragma once
// A trigger that puts what enters it at a fixed place: the entering collider's parent takes the
// destination's position and rotation. With no names and no tags every collider counts. Traffic
// lanes loop through a pair of them.
#include <string>

#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::xCommon {

class Teleporter : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> pointTeleport;
    Array<std::string> otherNames;
    Array<std::string> otherTags;

    // A collider without a parent is a warning and stays where it is.
    void OnTriggerEnter(Engine::Collider& other) override;

    bool CheckCollider(const Engine::Collider& other) const;
    void Teleport(Engine::Transform& target);

    static void Bind(Engine::TypeBuilder<Teleporter>& type);

private:
    bool warnedPoint_ = false;
};

}  // namespace Quarn::xCommon
