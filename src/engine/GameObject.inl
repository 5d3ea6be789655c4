#pragma once
// Template members of GameObject.
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace Quarn::Engine {

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
    return static_cast<T&>(Attach(std::unique_ptr<Component>(new T()), &TypeOf<T>(), StepsOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyPending_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_) {
        if (c->destroyPending_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T, class Visit>
void GameObject::WalkDown(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroyPending_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (!visit(t)) return;
        }
    }
    for (Transform* child : transform_->Children()) {
        child->gameObject().WalkDown<T>(includeInactive, visit);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    // Depth-first, parent before children, in child order.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (!includeInactive && !g->activeInHierarchy_) continue;
        for (const auto& c : g->components_) {
            if (c->destroyPending_) continue;
            if ((found = dynamic_cast<T*>(c.get()))) return found;
        }
        const auto& kids = g->transform_->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    WalkDown<T>(includeInactive, [&out](T* t) {
        out.push_back(t);
        return true;
    });
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInParent(std::vector<T*>& out) const {
    out.clear();
    std::vector<T*> part;
    for (const Transform* t = transform_; t; t = t->parent()) {
        t->gameObject().GetComponents<T>(part);
        out.insert(out.end(), part.begin(), part.end());
    }
}

}  // namespace Quarn::Engine
