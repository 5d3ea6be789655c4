/*
 * Keeps a relay's subscription in step with its lifecycle: several steps may ask for the same
 * state, and isRegistered lets just the first request through to the derived Register.
 */
#include "core/OnEventBase.h"

namespace Quarn {

void OnEventBase::RegisterBase(bool value) {
    if (isRegistered == value) return;
    // Set before Register runs, so a nested request for the same state returns at once.
    isRegistered = value;
    Register(value);
}

void OnEventBase::OnDisable() {
    if (!workDisabled) RegisterBase(false);
}

void OnEventBase::OnDestroy() {
    RegisterBase(false);
}

void OnEventBase::Bind(Engine::TypeBuilder<OnEventBase>& type) {
    type.Field("workDisabled", &OnEventBase::workDisabled)
        .Method("RegisterBase", &OnEventBase::RegisterBase)
        .Method("SetAwake", &OnEventBase::SetAwake);
}

namespace {
const Engine::Registered<OnEventBase> registered("OnEventBase");
}

}  // namespace Quarn
