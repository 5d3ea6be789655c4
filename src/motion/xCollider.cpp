/*
 * Keeps a list of the xColliders now in contact, fed by both trigger and collision callbacks, and
 * raises onCollider when an entry is added or removed. All callbacks go through OnColliderStatus,
 * which ignores a begin already listed and an end not listed. Disabling ends the contacts on both
 * sides.
 */
#include "motion/xCollider.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"

namespace Quarn {

namespace {
const Engine::Registered<xCollider> registered("xCollider");
}

xCollider* xCollider::On(const Engine::Collider& collider) {
    return collider.gameObject().GetComponent<xCollider>();
}

bool xCollider::Contains(const xCollider& other) const {
    return std::find(xColliderList.begin(), xColliderList.end(), &other) != xColliderList.end();
}

void xCollider::OnColliderStatus(xCollider* other, bool status) {
    // Null when the touched object has no xCollider, or when OnDisable meets a handle whose object
    // is gone.
    if (!other) return;
    auto at = std::find(xColliderList.begin(), xColliderList.end(), other);
    if (status) {
        if (at != xColliderList.end()) return;
        xColliderList.emplace_back(other);
    } else {
        if (at == xColliderList.end()) return;
        xColliderList.erase(at);
    }
    // Raised after the list has changed, so a listener that calls Contains sees the new state.
    onCollider.Raise(*other, status);
}

void xCollider::OnTriggerEnter(Engine::Collider& other) {
    OnColliderStatus(On(other), true);
}

void xCollider::OnTriggerExit(Engine::Collider& other) {
    OnColliderStatus(On(other), false);
}

void xCollider::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Debug::Log(gameObject().name +
                       ".OnCollisionEnter: " + collision.collider->gameObject().name);
    OnColliderStatus(On(*collision.collider), true);
}

void xCollider::OnCollisionExit(const Engine::Collision& collision) {
    OnColliderStatus(On(*collision.collider), false);
}

void xCollider::OnDisable() {
    // Copies: the listeners told on either side may change either list.
    std::vector<Engine::Handle<xCollider>> others = xColliderList;
    for (const auto& other : others) {
        // Resolved just before use, since a listener told earlier in this loop may have destroyed
        // it.
        if (xCollider* o = other.Get()) o->OnColliderStatus(this, false);
    }
    // Copied afresh because the first loop's listeners may have changed this list.
    others = xColliderList;
    for (const auto& other : others) OnColliderStatus(other.Get(), false);
    xColliderList.clear();  // what is left was destroyed without telling
}

}  // namespace Quarn
