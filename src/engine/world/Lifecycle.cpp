// Activation and deactivation of objects, and the creation, enable and disable steps of
// their components.
#include "engine/object/GameCall.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

// An object destroyed during its own creation (a duplicate manager) is still created whole, its
// later components and its children too, so that every one of them gets its destruction step;
// but none of them gets a before-first-frame, frame or after-frame step. An object that was
// already going before its creation is not created at all.
void World::Activate(GameObject& g, bool doomed) {
    if (g.activeInHierarchy_ || !g.activeSelf_ || (g.destroyPending_ && !doomed)) return;
    g.activeInHierarchy_ = true;
    g.constructing_ = false;
    // Index loops: a creation step may add components or children.
    for (std::size_t i = 0; i < g.components_.size() && g.activeInHierarchy_; ++i) {
        Component& c = *g.components_[i];
        if (c.destroyPending_) continue;
        Wake(c);
        if (c.enabled_ && g.activeInHierarchy_ && !c.destroyPending_) Enable(c);
    }
    doomed = doomed || g.destroyPending_;
    if (doomed) {
        for (const auto& c : g.components_) Mute(*c);
    }
    for (std::size_t i = 0; i < g.transform_->children_.size() && g.activeInHierarchy_; ++i) {
        Activate(g.transform_->children_[i]->gameObject(), doomed);
    }
}

void World::Deactivate(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    g.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.live_) Disable(c);
        StopRoutines(c);
    }
    for (std::size_t i = 0; i < g.transform_->children_.size(); ++i) {
        Deactivate(g.transform_->children_[i]->gameObject());
    }
}

void World::Wake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    GameCall(c, "Awake", [&c] { c.Awake(); });
}

void World::Enable(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    // A component of an object on its way out steps no more.
    if (!c.owner_->destroyPending_) Listen(c);
    if (!c.started_ && !c.startPending_ && !c.owner_->destroyPending_) {
        c.startPending_ = true;
        c.startSlot_ = static_cast<std::int32_t>(pendingStarts_.size());
        pendingStarts_.push_back(&c);
    }
    GameCall(c, "OnEnable", [&c] { c.OnEnable(); });
}

void World::Mute(Component& c) {
    Unlisten(c);
    if (c.startPending_) {
        pendingStarts_[static_cast<std::size_t>(c.startSlot_)] = nullptr;
        c.startPending_ = false;
    }
}

void World::Disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    Unlisten(c);
    GameCall(c, "OnDisable", [&c] { c.OnDisable(); });
}

}  // namespace Quarn::Engine
