/*
 * Builds scene objects and keeps their components in order, leaving the lifecycle steps to the
 * World. Create and Attach run those steps at once in a live world; while `constructing_` is set
 * they are held back.
 */
#include "engine/object/GameObject.h"

#include "engine/object/GameCall.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

GameObject::GameObject(std::string name_, bool active)
    : name(std::move(name_)), activeSelf_(active) {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->type_ = &TypeOf<Transform>();
    transform_ = t.get();
    // Added directly, not through Attach, so the transform is first in the list and the World
    // isn't called during construction.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    World& w = World::Get();
    GameObject& g = w.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), true)));
    if (w.Constructing()) {
        g.constructing_ = true;
    } else {
        w.Activate(g);
    }
    return g;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create)
        throw std::logic_error("component type " + type.name + " cannot be created by name");
    return Attach(type.create(), &type, type.steps);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                              StepMask steps) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = type;
    c.steps_ = steps;
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !constructing_) {
        World& w = World::Get();
        w.Wake(c);
        // Checked again because waking runs the component's creation step, which may disable it or
        // deactivate or destroy its object.
        if (c.enabled_ && activeInHierarchy_ && !c.destroyPending_) w.Enable(c);
    }
    return c;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Until construction ends only the flag is recorded.
    if (constructing_) return;
    Transform* p = transform_->parent();
    // Under an inactive parent the object is inactive either way, so nothing is activated or
    // deactivated now.
    bool parentActive = !p || p->gameObject().activeInHierarchy_;
    if (!parentActive) return;
    World& w = World::Get();
    if (value)
        w.Activate(*this);
    else
        w.Deactivate(*this);
}

int GameObject::SendMessage(std::string_view method) {
    return SendMessage(method, Value{});
}

int GameObject::SendMessage(std::string_view method, const Value& argument) {
    int called = 0;
    // Index loop: a called method may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyPending_) continue;
        const MethodInfo* m = c.Type().FindMethod(method);
        if (!m) continue;
        // A method without a parameter accepts any argument and ignores its kind; otherwise the
        // kinds must match exactly, and a mismatch is logged and not counted.
        if (m->argument != ValueKind::None && m->argument != argument.Kind()) {
            Debug::LogError(c.Type().name + "." + std::string(method) + " takes " +
                            std::string(ValueKindName(m->argument)) + ", not " +
                            std::string(ValueKindName(argument.Kind())));
            continue;
        }
        // A method that throws is reported, still counted, and doesn't stop the remaining
        // components.
        GameCall(c, m->name, [m, &c, &argument] { m->invoke(c, argument); });
        ++called;
    }
    return called;
}

// Reads the flag of the topmost ancestor, so a child's own flag has no effect while it has a
// parent.
bool GameObject::KeptOnLoad() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().keptOnLoad_;
}

void GameObject::MarkKeptOnLoad() {
    Transform& root = transform_->root();
    root.gameObject().keptOnLoad_ = true;
}

}  // namespace Quarn::Engine
