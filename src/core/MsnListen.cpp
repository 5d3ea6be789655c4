/*
 * Ties a component's subscription to its life cycle and passes arriving messages on to onCall. The
 * life cycle methods and the two switches for scene hooks decide when to change; Subscribe then
 * records the state and calls the derived Register, which gives Switch the key and its own
 * OnMessage. The callers of Subscribe test isRegistered first, so a listener is neither added
 * twice nor removed without having been added.
 */
#include "core/MsnListen.h"

#include "messenger/Messenger.h"

namespace Quarn::Msn::Listen {

namespace {
using Bus = Quarn::Messenger::Messenger;

// Adding and removing pass the same name, object and handler, so that the removal matches what was
// added. M is deduced from OnMessage, whose parameter sets the kind of value received.
template <class T, class M>
void Switch(T& self, bool value, const std::string& name, M handler) {
    if (value)
        Bus::AddListener(name, &self, handler);
    else
        Bus::RemoveListener(name, &self, handler);
}

template <class T>
void BindListener(Engine::TypeBuilder<T>& type) {
    type.template Base<MsnListenBase>().Field("onCall", &T::onCall);
}
}  // namespace

// Does not test the current state itself: a caller must check isRegistered first.
void MsnListenBase::Subscribe(bool value) {
    isRegistered = value;
    Register(value);
}

// Remembers the key in use at subscribing, since `key` may change meanwhile. Subscribed as "a" and
// then renamed to "b", the component still unsubscribes from "a"; the next subscription takes "b".
const std::string& MsnListenBase::RegisteredKey(bool value) {
    if (value) registeredKey = key;
    return registeredKey;
}

void MsnListenBase::Release() {
    if (isRegistered) Subscribe(false);
}

// With workDisabled the component listens from here on, without waiting for OnEnable.
void MsnListenBase::Awake() {
    if (workDisabled && !isRegistered) Subscribe(true);
}

void MsnListenBase::OnEnable() {
    if (!isRegistered) Subscribe(true);
}

// With workDisabled the subscription outlasts disabling, and OnDestroy is then what ends it.
void MsnListenBase::OnDisable() {
    if (!workDisabled && isRegistered) Subscribe(false);
}

// The messenger was given this object's address, so no subscription may remain once the object is
// gone.
void MsnListenBase::OnDestroy() {
    if (isRegistered) Subscribe(false);
}

// Sets the state directly, whatever workDisabled says; asking for the present state does nothing.
void MsnListenBase::RegisterBase(bool value) {
    if (isRegistered != value) Subscribe(value);
}

// The two directions differ: true subscribes only with workDisabled set, while false ends a
// subscription in either case.
void MsnListenBase::SetAwake(bool value) {
    if (value) {
        if (workDisabled && !isRegistered) Subscribe(true);
    } else if (isRegistered) {
        Subscribe(false);
    }
}

void MsnListenBase::Bind(Engine::TypeBuilder<MsnListenBase>& type) {
    type.Field("workDisabled", &MsnListenBase::workDisabled)
        .Field("key", &MsnListenBase::key)
        .Method("RegisterBase", &MsnListenBase::RegisterBase)
        .Method("SetAwake", &MsnListenBase::SetAwake);
}

// The same value goes to RegisteredKey and Switch, so the key is stored when adding and reused
// when removing. The typed listeners below follow this pattern with their own OnMessage.
void MsnListen::Register(bool value) {
    Switch(*this, value, RegisteredKey(value), &MsnListen::OnMessage);
}
void MsnListen::OnMessage() {
    onCall.Raise();
}
void MsnListen::Bind(Engine::TypeBuilder<MsnListen>& type) {
    BindListener(type);
}

void MsnListenBool::Register(bool value) {
    Switch(*this, value, RegisteredKey(value), &MsnListenBool::OnMessage);
}
void MsnListenBool::OnMessage(bool value) {
    onCall.Raise(value);
}
void MsnListenBool::Bind(Engine::TypeBuilder<MsnListenBool>& type) {
    BindListener(type);
}

void MsnListenFloat::Register(bool value) {
    Switch(*this, value, RegisteredKey(value), &MsnListenFloat::OnMessage);
}
void MsnListenFloat::OnMessage(float value) {
    onCall.Raise(value);
}
void MsnListenFloat::Bind(Engine::TypeBuilder<MsnListenFloat>& type) {
    BindListener(type);
}

void MsnListenInt::Register(bool value) {
    Switch(*this, value, RegisteredKey(value), &MsnListenInt::OnMessage);
}
void MsnListenInt::OnMessage(int value) {
    onCall.Raise(value);
}
void MsnListenInt::Bind(Engine::TypeBuilder<MsnListenInt>& type) {
    BindListener(type);
}

void MsnListenString::Register(bool value) {
    Switch(*this, value, RegisteredKey(value), &MsnListenString::OnMessage);
}
void MsnListenString::OnMessage(const std::string& value) {
    onCall.Raise(value);
}
void MsnListenString::Bind(Engine::TypeBuilder<MsnListenString>& type) {
    BindListener(type);
}

namespace {
using Engine::Registered;
const Registered<MsnListenBase> base("MsnListenBase");
const Registered<MsnListen> plain("MsnListen");
const Registered<MsnListenBool> typedBool("MsnListenBool");
const Registered<MsnListenFloat> typedFloat("MsnListenFloat");
const Registered<MsnListenInt> typedInt("MsnListenInt");
const Registered<MsnListenString> typedString("MsnListenString");
}  // namespace

}  // namespace Quarn::Msn::Listen
