#pragma once
// Tracks, for each object that carries one, the other tracked objects it touches or overlaps,
// from the physics world's trigger and contact notifications, and tells code when that set
// changes. Disabling it ends all its contacts on both sides; enabling it again waits for new
// notifications.
#include <vector>

#include "engine/containers/Notification.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class xCollider : public Engine::Component {
public:
    // The other side, and true when the contact began, false when it ended.
    Engine::Notification<xCollider&, bool> onCollider;

    // A missing other (no xCollider there, or destroyed) changes nothing; a beginning for a
    // listed one or an end for an unlisted one changes nothing and tells no one.
    void OnColliderStatus(xCollider* other, bool status);

    int Count() const { return static_cast<int>(xColliderList.size()); }
    bool Contains(const xCollider& other) const;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    // The others forget this one first, then this one forgets them, each side telling its own
    // listeners.
    void OnDisable() override;

private:
    static xCollider* On(const Engine::Collider& collider);

    std::vector<Engine::Handle<xCollider>> xColliderList;  // in the order contact began
};

}  // namespace Quarn
