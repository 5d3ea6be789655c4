/*
 * Keeps one static "not fastened" flag, which each instance mirrors in its refObject: Start sets
 * it, and a press clears it and the HUD's information text.
 */
#include "game/ButtonSeatbelt.h"

#include "engine/platform/Log.h"
#include "game/MnControlUI.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonSeatbelt> registered("ButtonSeatbelt");
}

void ButtonSeatbelt::Start() {
    isActive = true;  // every drive starts unbelted, with the reminder on the information line
    onRefresh.Add(this, &ButtonSeatbelt::OnRefresh);
    OnRefresh();
}

void ButtonSeatbelt::OnDestroy() {
    // The notification is static and outlives this button, so the subscription has to be taken
    // back here.
    onRefresh.Remove(this, &ButtonSeatbelt::OnRefresh);
}

void ButtonSeatbelt::Work() {
    // Not a toggle: a second press leaves the flag false, and only Start sets it again.
    isActive = false;
    onRefresh.Raise();
    if (MnControlUI* hud = MnControlUI::ins.Get())
        hud->SetTextInfo({});
    else
        Engine::Debug::LogError("ButtonSeatbelt: no HUD (MnControlUI) to clear the reminder on");
}

void ButtonSeatbelt::OnRefresh() {
    if (Engine::GameObject* g = refObject.Get()) g->SetActive(isActive);
}

void ButtonSeatbelt::Bind(Engine::TypeBuilder<ButtonSeatbelt>& type) {
    type.Field("refObject", &ButtonSeatbelt::refObject).Method("Work", &ButtonSeatbelt::Work);
}

}  // namespace Quarn::Tarnwick
