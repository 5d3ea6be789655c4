/*
 * Gives the hook relays their bodies and makes them known to scene data. The simple relays raise
 * from their own lifecycle step in the header and just bind their hook here. The delayed ones go
 * through a named Invoke or, in OnWaited, through a routine that isWaiting keeps track of.
 */
#include "core/SceneEvents.h"

#include "engine/object/GameCall.h"
#include "engine/object/GameObject.h"

namespace Quarn::SceneEvents {

namespace {
// Works for a T with an onCondition member of whatever hook type, which is why relays with no
// common base can share it.
template <class T>
void BindCondition(Engine::TypeBuilder<T>& type) {
    type.Field("onCondition", &T::onCondition);
}
}  // namespace

void OnAwaked::Bind(Engine::TypeBuilder<OnAwaked>& type) {
    BindCondition(type);
}
void OnEnabled::Bind(Engine::TypeBuilder<OnEnabled>& type) {
    BindCondition(type);
}
void OnStarted::Bind(Engine::TypeBuilder<OnStarted>& type) {
    BindCondition(type);
}
void OnUpdated::Bind(Engine::TypeBuilder<OnUpdated>& type) {
    BindCondition(type);
}
void OnFixedUpdated::Bind(Engine::TypeBuilder<OnFixedUpdated>& type) {
    BindCondition(type);
}
void OnLateUpdated::Bind(Engine::TypeBuilder<OnLateUpdated>& type) {
    BindCondition(type);
}
void OnDisabled::Bind(Engine::TypeBuilder<OnDisabled>& type) {
    BindCondition(type);
}
void OnDestroyed::Bind(Engine::TypeBuilder<OnDestroyed>& type) {
    BindCondition(type);
}

void StateRelay::Relay(bool state) {
    // A listener of the state that throws does not cost the listeners of onTrue or onFalse.
    Engine::GameCall(*this, "onCondition", [this, state] { onCondition.Raise(state); });
    // Bound by reference, so the component's own hook is raised and not a copy of it; the lambda
    // below runs against that same member.
    EventHook& then = state ? onTrue : onFalse;
    Engine::GameCall(*this, state ? "onTrue" : "onFalse", [&then] { then.Raise(); });
}

void OnInvoked::OnInvoke(float delay) {
    // The method is named by a string, so renaming OnCondition means changing this text and the
    // bound name as well.
    Invoke("OnCondition", delay);
}

void OnInvoked::OnCondition() {
    onCondition.Raise();
}

void OnInvoked::Bind(Engine::TypeBuilder<OnInvoked>& type) {
    BindCondition(type);
    type.Method("OnInvoke", &OnInvoked::OnInvoke).Method("OnCondition", &OnInvoked::OnCondition);
}

void OnLateStarted::Start() {
    // The delay is read here, at the start step; changing the field later does not move a raise
    // already scheduled.
    Invoke("OnCondition", delay);
}

void OnLateStarted::OnCondition() {
    onCondition.Raise();
}

void OnLateStarted::Bind(Engine::TypeBuilder<OnLateStarted>& type) {
    type.Field("delay", &OnLateStarted::delay).Field("onCondition", &OnLateStarted::onCondition);
    type.Method("OnCondition", &OnLateStarted::OnCondition);
}

void OnWaited::OnWait(float delay) {
    // A request on an inactive object is dropped, not kept for later, and isWaiting stays as it
    // was.
    if (!gameObject().activeInHierarchy()) return;
    // With isSingle off, calls overlap: two calls start two waits and give two raises.
    if (isSingle && isWaiting) return;
    StartRoutine(Wait(delay));
}

void OnWaited::CancelWaiting() {
    // Stopped routines do not reach the reset at the end of Wait, so the flag has to be cleared by
    // hand here.
    StopAllRoutines();
    isWaiting = false;
}

Engine::Routine OnWaited::Wait(float delay) {
    isWaiting = true;
    if (isUnscaled)
        co_await Engine::WaitForSecondsRealtime(delay);
    else
        co_await Engine::WaitForSeconds(delay);
    // Cleared before the raise, so that a hook which calls OnWait again can start the next wait
    // even with isSingle set.
    isWaiting = false;
    onCondition.Raise();
}

void OnWaited::Bind(Engine::TypeBuilder<OnWaited>& type) {
    type.Field("isUnscaled", &OnWaited::isUnscaled)
        .Field("isSingle", &OnWaited::isSingle)
        .Field("onCondition", &OnWaited::onCondition);
    type.Method("OnWait", &OnWaited::OnWait).Method("CancelWaiting", &OnWaited::CancelWaiting);
}

namespace {
using Engine::Registered;
const Registered<OnAwaked> awaked("OnAwaked");
const Registered<OnEnabled> enabled("OnEnabled");
const Registered<OnStarted> started("OnStarted");
const Registered<OnUpdated> updated("OnUpdated");
const Registered<OnFixedUpdated> fixedUpdated("OnFixedUpdated");
const Registered<OnLateUpdated> lateUpdated("OnLateUpdated");
const Registered<OnDisabled> disabled("OnDisabled");
const Registered<OnDestroyed> destroyed("OnDestroyed");
const Registered<OnApplicationFocused> applicationFocused("OnApplicationFocused");
const Registered<OnApplicationPaused> applicationPaused("OnApplicationPaused");
const Registered<OnInvoked> invoked("OnInvoked");
const Registered<OnLateStarted> lateStarted("OnLateStarted");
const Registered<OnWaited> waited("OnWaited");
}  // namespace

}  // namespace Quarn::SceneEvents
