/*
 * Forwards calls from scene hooks directly to the messenger; nothing is queued or remembered here.
 * The template holds the sending code for the broadcasters with a value, and the four named
 * classes add only their binding, which BindTyped shares between them.
 */
#include "core/MsnBroadcast.h"

#include "messenger/Messenger.h"

namespace Quarn::Msn::Broadcast {

namespace {
using Bus = Quarn::Messenger::Messenger;

// The members named through T are inherited from MsnBroadcastOf, so T must derive from it. The
// base binding adds `key`.
template <class T>
void BindTyped(Engine::TypeBuilder<T>& type) {
    type.template Base<MsnBroadcastBase>()
        .Field("value", &T::value)
        .Method("Broadcast", &T::Broadcast)
        .Method("BroadcastDynamic", &T::BroadcastDynamic);
}
}  // namespace

void MsnBroadcastBase::Bind(Engine::TypeBuilder<MsnBroadcastBase>& type) {
    type.Field("key", &MsnBroadcastBase::key);
}

void MsnBroadcast::Broadcast() {
    Bus::Broadcast(key);
}

// The argument takes the place of `key` for this call, and the message still carries no value.
void MsnBroadcast::BroadcastDynamic(const std::string& keyDynamic) {
    Bus::Broadcast(keyDynamic);
}

void MsnBroadcast::Bind(Engine::TypeBuilder<MsnBroadcast>& type) {
    type.Base<MsnBroadcastBase>()
        .Method("Broadcast", &MsnBroadcast::Broadcast)
        .Method("BroadcastDynamic", &MsnBroadcast::BroadcastDynamic);
}

template <class T>
void MsnBroadcastOf<T>::Broadcast() {
    Bus::Broadcast(key, value);
}

// Sends x under the component's own key and leaves `value` as it was, so a later Broadcast still
// sends the one set before.
template <class T>
void MsnBroadcastOf<T>::BroadcastDynamic(const T& x) {
    Bus::Broadcast(key, x);
}

// The template's bodies stand only in this source, so other sources can link just the types
// instantiated here. A new value type needs its line here, besides a class, a Bind and a
// registration.
template class MsnBroadcastOf<bool>;
template class MsnBroadcastOf<float>;
template class MsnBroadcastOf<int>;
template class MsnBroadcastOf<std::string>;

void MsnBroadcastBool::Bind(Engine::TypeBuilder<MsnBroadcastBool>& type) {
    BindTyped(type);
}
void MsnBroadcastFloat::Bind(Engine::TypeBuilder<MsnBroadcastFloat>& type) {
    BindTyped(type);
}
void MsnBroadcastInt::Bind(Engine::TypeBuilder<MsnBroadcastInt>& type) {
    BindTyped(type);
}
void MsnBroadcastString::Bind(Engine::TypeBuilder<MsnBroadcastString>& type) {
    BindTyped(type);
}

namespace {
using Engine::Registered;
const Registered<MsnBroadcastBase> base("MsnBroadcastBase");
const Registered<MsnBroadcast> plain("MsnBroadcast");
const Registered<MsnBroadcastBool> typedBool("MsnBroadcastBool");
const Registered<MsnBroadcastFloat> typedFloat("MsnBroadcastFloat");
const Registered<MsnBroadcastInt> typedInt("MsnBroadcastInt");
const Registered<MsnBroadcastString> typedString("MsnBroadcastString");
}  // namespace

}  // namespace Quarn::Msn::Broadcast
