// Destruction: queued destruction at the end of the frame, immediate destruction, and the
// teardown of a component (disable, end its routines and calls, destruction step).
#include <algorithm>
#include <cassert>

#include "engine/object/GameCall.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

void Destroy(GameObject& object) {
    World::Get().QueueDestroy(object);
}

void Destroy(Component& component) {
    World::Get().QueueDestroy(component);
}

void World::QueueDestroy(GameObject& object) {
    if (object.destroyPending_) return;
    std::vector<Transform*> stack{&object.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().destroyPending_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(object.Id());
}

void World::QueueDestroy(Component& component) {
    if (&component == &component.gameObject().transform()) {
        Debug::LogError("Destroying a transform is not permitted; destroy its object instead");
        return;
    }
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.push_back(component.Id());
}

void DestroyImmediate(GameObject& object) {
    World::Get().DestroyNow(object);
}

void DestroyImmediate(Component& component) {
    if (&component == &component.gameObject().transform()) return;
    World::Get().DestroyNow(component);
}

void DontDestroyOnLoad(GameObject& object) {
    object.MarkKeptOnLoad();
}

void World::ProcessDestroyQueue() {
    // Destruction steps may queue more; handle those too, in order.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = Object::Find(destroyQueue_[i]);  // null when already gone
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            DestroyNow(*g);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyNow(*c);
        }
    }
    destroyQueue_.clear();
}

// A component's own teardown: disable, end its routines and calls, destruction step.
void World::Teardown(Component& c) {
    c.destroyPending_ = true;
    if (c.live_) Disable(c);
    StopRoutines(c);
    CancelInvocations(c, {}, true);
    if (c.awoken_) GameCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    Mute(c);
}

void World::DestroyNow(Component& c) {
    auto& list = c.owner_->components_;
    auto owned = [&c](const auto& p) { return p.get() == &c; };
    if (std::find_if(list.begin(), list.end(), owned) == list.end()) return;
    Teardown(c);
    // The destruction step may have changed the list: look again.
    list.erase(std::find_if(list.begin(), list.end(), owned));
}

void World::DestroyNow(GameObject& g) {
    // Children first, so that a parent's destruction steps still see its own components.
    Deactivate(g);
    g.destroyPending_ = true;
    while (!g.transform_->children_.empty())
        DestroyNow(g.transform_->children_.back()->gameObject());
    for (std::size_t i = g.components_.size(); i-- > 0;) Teardown(*g.components_[i]);
    g.transform_->Unlink();
    if (g.hidden_) --hiddenObjects_;
    std::size_t slot = g.worldSlot_;
    assert(slot < objects_.size() && objects_[slot].get() == &g);
    std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
}

}  // namespace Quarn::Engine
