/*
 * Hands one on or off value to the listeners in an object and below: they are gathered into a
 * local list, then switched one by one through SetAwake. Bind opens that call, the advert call and
 * the flag to scene data by name.
 */
#include "core/MsnRegisterChild.h"

#include <vector>

#include "advert/ADManager.h"
#include "core/MsnListen.h"
#include "engine/object/GameObject.h"

namespace Quarn::Msn::Register {

void MsnRegisterChild::Register(bool value) {
    // Found again each time: the listeners below may have changed since.
    std::vector<Listen::MsnListenBase*> listeners;
    // registerInactive is read at each call, so a change to it counts from the next pass on.
    gameObject().GetComponentsInChildren(listeners, registerInactive);
    for (Listen::MsnListenBase* l : listeners) l->SetAwake(value);
}

void MsnRegisterChild::ShowYS() {
    Advert::ADManager::Instance().ShowYS();
}

void MsnRegisterChild::Bind(Engine::TypeBuilder<MsnRegisterChild>& type) {
    type.Field("registerInactive", &MsnRegisterChild::registerInactive)
        .Method("Register", &MsnRegisterChild::Register)
        .Method("ShowYS", &MsnRegisterChild::ShowYS);
}

namespace {
const Engine::Registered<MsnRegisterChild> registered("MsnRegisterChild");
}  // namespace

}  // namespace Quarn::Msn::Register
