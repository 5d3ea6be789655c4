/*
 * Fills the mission popup from a chosen entry and starts its drive. SetMission keeps the entry and
 * shows it; ButtonStart uses it to pick the level. The drive itself reads MnMission's static
 * selection, so both must be set before a start is accepted.
 */
#include "game/MnPopMission.h"

#include <utility>

#include "core/MnLoader.h"
#include "engine/platform/Log.h"
#include "game/MnMission.h"
#include "messenger/Messenger.h"
#include "services/MnLocalize.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<MnPopMission> registered("MnPopMission");
}

// Null is stored too, so it replaces an earlier entry and ButtonStart then refuses; the widgets
// keep what they showed last.
void MnPopMission::SetMission(std::shared_ptr<AssetMission> entry) {
    asset_ = std::move(entry);
    if (!asset_) {
        Engine::Debug::LogError("MnPopMission: no mission entry to show");
        return;
    }
    if (Engine::Text* t = headerMission.Get()) t->SetText(MnLocalize::Get(asset_->TermHeader()));
    if (Engine::Text* t = infoMission.Get()) t->SetText(MnLocalize::Get(asset_->TermInfo()));
    if (Engine::Image* i = imageMission.Get()) i->SetSprite(asset_->sprite);
    if (Engine::Image* i = bgMission.Get()) i->SetSprite(asset_->sprite);
}

void MnPopMission::ButtonStart() {
    // The drive reads the process-wide selection, so that is what must hold an entry.
    if (!asset_ || MnMission::mode != 1 || !MnMission::asset) {
        Engine::Debug::LogError("MnPopMission: no mission selected; nothing to start");
        return;
    }
    Messenger::Messenger::Broadcast("refPopMission", false);
    // The popup's own entry decides the level, not MnMission::asset.
    MnLoader::ins->LoadLevel(asset_->BringsItsOwnVehicle() ? kDrivingLevel : kGarageLevel, true);
}

void MnPopMission::Bind(Engine::TypeBuilder<MnPopMission>& type) {
    type.Field("headerMission", &MnPopMission::headerMission)
        .Field("infoMission", &MnPopMission::infoMission)
        .Field("imageMission", &MnPopMission::imageMission)
        .Field("bgMission", &MnPopMission::bgMission)
        .Method("ButtonStart", &MnPopMission::ButtonStart);
}

}  // namespace Quarn::Tarnwick
