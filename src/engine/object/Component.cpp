/*
 * Forwards a component's requests to the World, which keeps the routines and delayed calls. The
 * component itself holds only its flags and a pointer to its owner.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/world/Routine.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

Component::Component() {
    // Means "in no list"; the zeros left by the member's initialiser would be valid places.
    stepSlot_.fill(-1);
}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object only the flag changes, with no enable or disable step run here.
    if (!owner_ || !owner_->activeInHierarchy() || destroyPending_) return;
    World& w = World::Get();
    if (value) {
        // Wake comes before Enable, the same order as in GameObject::Attach.
        w.Wake(*this);
        w.Enable(*this);
    } else {
        w.Disable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return World::Get().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    World::Get().StopRoutine(routine.Id());
}

void Component::StopAllRoutines() {
    World::Get().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The negative rate marks a single call, where InvokeRepeating passes its interval.
    World::Get().Schedule(*this, method, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    World::Get().Schedule(*this, method, delay, rate);
}

void Component::CancelInvoke() {
    World::Get().CancelInvocations(*this, {}, true);
}

void Component::CancelInvoke(std::string_view method) {
    World::Get().CancelInvocations(*this, method, false);
}

bool Component::IsInvoking() const {
    return World::Get().Invoking(*this, {}, true);
}

bool Component::IsInvoking(std::string_view method) const {
    return World::Get().Invoking(*this, method, false);
}

bool RoutineHandle::IsRunning() const {
    // Id 0 stands for no routine, so an empty handle never asks the world.
    return id_ != 0 && World::Get().RoutineRunning(id_);
}

}  // namespace Quarn::Engine
