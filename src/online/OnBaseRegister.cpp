/*
 * Pairs registering with unregistering: workDisabled selects Awake with OnDestroy, otherwise
 * OnEnable with OnDisable, all through RegisterBase.
 */
#include "online/OnBaseRegister.h"

namespace Quarn::SceneEvents {

namespace {
const Engine::Registered<OnBaseRegister> registered("OnBaseRegister");
}

void OnBaseRegister::RegisterBase(bool value) {
    // Register never gets the same value twice running, even when scene data calls RegisterBase
    // between the lifecycle calls.
    if (isRegistered == value) return;
    isRegistered = value;
    Register(value);
}

void OnBaseRegister::Awake() {
    if (workDisabled) RegisterBase(true);
}

void OnBaseRegister::OnEnable() {
    if (!workDisabled) RegisterBase(true);
}

void OnBaseRegister::OnDisable() {
    if (!workDisabled) RegisterBase(false);
}

void OnBaseRegister::OnDestroy() {
    if (workDisabled) RegisterBase(false);
}

void OnBaseRegister::Bind(Engine::TypeBuilder<OnBaseRegister>& type) {
    type.Field("workDisabled", &OnBaseRegister::workDisabled)
        .Method("RegisterBase", &OnBaseRegister::RegisterBase);
}

}  // namespace Quarn::SceneEvents
