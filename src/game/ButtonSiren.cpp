/*
 * Flips a static siren state, mirrors it in refObject and broadcasts it by name; Start decides
 * from the selected mission whether the button shows.
 */
#include "game/ButtonSiren.h"

#include "game/MnMission.h"
#include "messenger/Messenger.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonSiren> registered("ButtonSiren");
}

void ButtonSiren::Start() {
    // Only a mission's own vehicle has a siren.
    const bool own = MnMission::asset && MnMission::asset->BringsItsOwnVehicle();
    // Free drive leaves the asset null, so the button is hidden there as well. A hidden button
    // still subscribes below, matching the removal in OnDestroy.
    if (!own) gameObject().SetActive(false);
    onRefresh.Add(this, &ButtonSiren::OnRefresh);
    OnRefresh();
}

void ButtonSiren::OnDestroy() {
    onRefresh.Remove(this, &ButtonSiren::OnRefresh);
}

void ButtonSiren::Work() {
    isActive = !isActive;
    onRefresh.Raise();
    Messenger::Messenger::Broadcast("ButtonSiren", isActive);
}

void ButtonSiren::OnRefresh() {
    if (Engine::GameObject* g = refObject.Get()) g->SetActive(isActive);
}

void ButtonSiren::Bind(Engine::TypeBuilder<ButtonSiren>& type) {
    type.Field("refObject", &ButtonSiren::refObject).Method("Work", &ButtonSiren::Work);
}

}  // namespace Quarn::Tarnwick
