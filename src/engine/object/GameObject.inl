#pragma once
// Template members of GameObject.
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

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

template <class T>
T* GameObject::FindDown(bool includeInactive, std::vector<T*>* all) const {
    // Depth first, an object's own components before its children's, children in order.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_) {
        if (c->destroyPending_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (!all) return t;
            all->push_back(t);
        }
    }
    for (Transform* child : transform_->Children()) {
        if (T* t = child->gameObject().FindDown<T>(includeInactive, all)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindDown<T>(includeInactive, nullptr);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    FindDown<T>(includeInactive, &out);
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
