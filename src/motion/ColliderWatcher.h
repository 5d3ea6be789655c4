#pragma once
// A strict contact tracker with diagnostic log lines: it lists the colliders touching or
// overlapping its own, tells listeners in code, and on being disabled ends every contact on both
// sides itself. Problems are log lines, never failures; an inconsistent add or remove changes
// nothing.
#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class ColliderWatcher : public Engine::Component {
public:
    using Listener = std::function<void(Engine::Collider& other)>;

    // An empty listener is refused with "ERROR: Null".
    void AddListenerEnter(Listener listener);
    void AddListenerExit(Listener listener);

    int Count() const { return static_cast<int>(listColliderOther.size()); }
    bool Contains(const Engine::Collider& other) const;

    void Awake() override;
    // Enabling and disabling it does the same to its own collider.
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

private:
    void AddCollider(Engine::Collider& other);
    void RemoveCollider(Engine::Collider& other);
    void RemoveAt(std::size_t index);
    static void Tell(const std::vector<Listener>& listeners, Engine::Collider& other);

    std::vector<Engine::Handle<Engine::Collider>> listColliderOther;
    Engine::Handle<Engine::Collider> colliderSelf;
    std::vector<Listener> OnEnterEventSender;
    std::vector<Listener> OnExitEventSender;
};

}  // namespace Quarn
