/*
 * Keeps a list of the colliders in contact with its own and reports each arrival and departure to
 * listeners. Trigger and collision callbacks take the same two paths, AddCollider and
 * RemoveCollider, so both kinds share one list. Awake has to find the own collider before OnEnable
 * and OnDisable can switch it. When disabled, a watcher also reaches into the watchers of its
 * contacts and removes itself there, so listeners on both sides hear the end of the contact.
 */
#include "motion/ColliderWatcher.h"

#include <algorithm>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace Quarn {

namespace {
const Engine::Registered<ColliderWatcher> registered("ColliderWatcher");

using Engine::Debug::Log;
using Engine::Debug::LogError;
}  // namespace

void ColliderWatcher::AddListenerEnter(Listener listener) {
    if (!listener) {
        LogError("ERROR: Null");
        return;
    }
    OnEnterEventSender.push_back(std::move(listener));
}

void ColliderWatcher::AddListenerExit(Listener listener) {
    if (!listener) {
        LogError("ERROR: Null");
        return;
    }
    OnExitEventSender.push_back(std::move(listener));
}

// Compares identity, not name or shape: the same collider object has to be in the list.
bool ColliderWatcher::Contains(const Engine::Collider& other) const {
    return std::find(listColliderOther.begin(), listColliderOther.end(), &other) !=
           listColliderOther.end();
}

// Both problems found here are only logged. Without a collider the handle stays null, which
// OnEnable and OnDisable check for.
void ColliderWatcher::Awake() {
    colliderSelf = gameObject().GetComponent<Engine::Collider>();
    const Engine::Collider* self = colliderSelf.Get();
    if (!self) {
        LogError("ERROR: No collider");
        return;
    }
    // A solid collider joins the nearest body at or above its object.
    const Engine::Rigidbody* body = gameObject().GetComponentInParent<Engine::Rigidbody>();
    // Triggers are exempt from this check, and so is a collider with no body above it.
    if (!self->isTrigger() && body && &body->gameObject() != &gameObject())
        LogError(
            "ERROR: The rigidbody, ColliderWatcher, and collider must all be attached to the same "
            "transform.  They cannot be nested");
}

void ColliderWatcher::OnEnable() {
    if (Engine::Collider* self = colliderSelf.Get()) self->SetEnabled(true);
}

// The own collider is switched off before the contacts are ended. RemoveCollider on the other side
// then returns quietly if that side no longer lists it, instead of logging an error.
void ColliderWatcher::OnDisable() {
    Engine::Collider* self = colliderSelf.Get();
    if (self) self->SetEnabled(false);
    // Runs from the back, so erasing entry i leaves the lower indices valid. With three contacts
    // it visits 2, 1, 0.
    for (std::size_t i = listColliderOther.size(); i-- > 0;) {
        if (i >= listColliderOther.size()) continue;  // a listener emptied the list meanwhile
        Engine::Collider* other = listColliderOther[i].Get();
        ColliderWatcher* watcher =
            other ? other->gameObject().GetComponent<ColliderWatcher>() : nullptr;
        // A contact that is destroyed or has no watcher is logged, yet it still leaves this list
        // below.
        if (!other)
            LogError("ERROR");
        else if (!watcher)
            LogError("ERROR: No attached ColliderWatcher");
        else if (self)
            watcher->RemoveCollider(*self);
        // The other watcher's exit listeners have just run and may have shortened this list, so
        // the index is tested again.
        if (i < listColliderOther.size()) RemoveAt(i);
    }
}

void ColliderWatcher::OnTriggerEnter(Engine::Collider& other) {
    Log(gameObject().name + ".OnTriggerEnter");
    AddCollider(other);
}

void ColliderWatcher::OnTriggerExit(Engine::Collider& other) {
    Log(gameObject().name + ".OnTriggerExit");
    RemoveCollider(other);
}

void ColliderWatcher::OnCollisionEnter(const Engine::Collision& collision) {
    Log(gameObject().name + ".OnCollisionEnter");
    AddCollider(*collision.collider);
}

void ColliderWatcher::OnCollisionExit(const Engine::Collision& collision) {
    Log(gameObject().name + ".OnCollisionExit");
    RemoveCollider(*collision.collider);
}

// A duplicate is refused before anything changes, so listeners get one enter for each entry in the
// list.
void ColliderWatcher::AddCollider(Engine::Collider& other) {
    if (Contains(other)) {
        LogError("ERROR: Already contains collider: Should never happen");
        return;
    }
    listColliderOther.emplace_back(&other);
    const Engine::GameObject& object = other.gameObject();
    // A missing watcher is only reported: the collider stays listed and the enter listeners are
    // still told.
    if (!object.GetComponent<ColliderWatcher>()) {
        LogError("ERROR: ColliderOther does not contain ColliderWatcher: " + object.name + " " +
                 object.transform().root().gameObject().name);
    }
    Tell(OnEnterEventSender, other);
}

void ColliderWatcher::RemoveCollider(Engine::Collider& other) {
    auto at = std::find(listColliderOther.begin(), listColliderOther.end(), &other);
    if (at == listColliderOther.end()) {
        // The physics world also ends the contacts of a collider that a watcher disabled, after
        // that watcher has already taken them off both lists.
        if (!other.isActiveAndEnabled()) return;
        LogError(
            "ERROR: List does not contain collider.  It cannot be removed.  Should never happen.");
        return;
    }
    RemoveAt(static_cast<std::size_t>(at - listColliderOther.begin()));
}

// The single place where entries leave the list, shared by RemoveCollider and OnDisable. The index
// must be below the list's size.
void ColliderWatcher::RemoveAt(std::size_t index) {
    // Fetched before the erase, which destroys the handle. Listeners run last, so Count and
    // Contains already leave this collider out when they ask.
    Engine::Collider* other = listColliderOther[index].Get();
    listColliderOther.erase(listColliderOther.begin() + static_cast<std::ptrdiff_t>(index));
    Log(gameObject().name +
        ".RemoveCollider: newCount=" + std::to_string(listColliderOther.size()));
    // A destroyed collider is dropped without an exit call, since there is no object left to pass.
    if (other) Tell(OnExitEventSender, *other);
}

void ColliderWatcher::Tell(const std::vector<Listener>& listeners, Engine::Collider& other) {
    // A copy: a listener may add listeners, moving the ones being called.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<Listener> now = listeners;
    for (const Listener& l : now) l(other);
}

}  // namespace Quarn
