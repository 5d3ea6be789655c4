/*
 * Steps through a table of bodies and saves or buys the one shown. Start places the table at the
 * saved body; from then on IndexAdd fetches an entry, has the garage create its cache, derives the
 * lock and calls OnClick, which updates the labels, shows the cache, saves it if unlocked and
 * points the buy control here. The order matters: SetLocked reads the garage's bodyTemp, and the
 * steps after it read isLocked.
 */
#include "game/IndexBody.h"

#include <string>

#include "asset/AssetParts.h"
#include "asset/MnAsset.h"
#include "engine/platform/Log.h"
#include "game/MnGarage.h"
#include "game/MnPlayer.h"
#include "save/MnSave.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<IndexBody> registered("IndexBody");
}

void IndexBody::Start() {
    const MnAsset* assets = MnAsset::ins.Get();
    db = assets && assets->dbPart ? assets->dbPart->GetDB(key) : nullptr;
    if (!db || db->Count() == 0) {
        Engine::Debug::LogError("IndexBody: no body table \"" + key + "\"");
        return;
    }
    // Called to move the table's place, so the result is dropped; IndexAdd(0) then takes the entry
    // found there.
    db->GetByID(MnSave::ins->player.LastBody());
    IndexAdd(0);
}

// The value is a step from the present place, so 0 runs the whole path again for the same entry.
void IndexBody::IndexAdd(int value) {
    if (!db) return;
    asset = dynamic_cast<AssetBody*>(db->GetByOrder(value));
    if (!asset) {
        Engine::Debug::LogError("IndexBody: the body table \"" + key + "\" holds no body there");
        return;
    }
    MnGarage::ins->CreateCache(asset->id);
    SetLocked();
    OnClick();
}

void IndexBody::SetLocked() {
    const MnGarage& garage = *MnGarage::ins;
    // With no cached body this is false, and the body counts as unlocked.
    isLocked = garage.bodyTemp && MnGarage::BodyLocked(*garage.bodyTemp);
    if (Engine::GameObject* unlocked = garage.refUnlockBody.Get()) unlocked->SetActive(!isLocked);
}

void IndexBody::OnClick() {
    ShowUI();
    ShowCache();
    SaveCache();
    // The callback is kept after this call returns, so it holds a handle instead of a bare
    // pointer; once that is empty, a press does nothing.
    Engine::Handle<IndexBody> self(this);
    MnGarage::ins->onButtonBuy = [self] {
        if (IndexBody* browser = self.Get()) browser->OnButtonBuy();
    };
}

void IndexBody::ShowUI() {
    MnGarage& garage = *MnGarage::ins;
    if (Engine::GameObject* tag = garage.refObjPrice.Get()) tag->SetActive(isLocked);
    const AssetBody* entry = asset.Get();
    if (!entry) return;
    if (Engine::Text* price = garage.textPrice.Get())
        price->SetText(std::to_string(entry->price) + "$");
    if (Engine::Text* choice = garage.textChoice.Get())
        choice->SetText(MnGarage::Named("Garage0Car", entry->assetName));
}

void IndexBody::ShowCache() {
    MnGarage::ins->ShowCache();
}

void IndexBody::SaveCache() {
    if (!isLocked) MnGarage::ins->SaveCache();
}

void IndexBody::OnButtonBuy() {
    if (!isLocked) return;
    const AssetBody* entry = asset.Get();
    MnGarage& garage = *MnGarage::ins;
    // The cache must hold the body being bought, or the purchase would mark another one owned.
    if (!entry || !garage.bodyTemp || garage.bodyTemp->id != entry->id) return;
    // Payment comes before any change, so a refusal leaves ownership and the save as they were.
    // The price goes in negated: 500 is added as -500.
    if (!MnPlayer::ins->AddCashNow(-entry->price, false)) return;
    MnSave::ins->player.SetLastBody(entry->id);
    // Has to be set before SaveCache, so that the cache is saved as owned.
    garage.bodyTemp->owned = true;
    garage.SaveCache();
    IndexAdd(0);
}

void IndexBody::Bind(Engine::TypeBuilder<IndexBody>& type) {
    type.Field("key", &IndexBody::key)
        .Method("IndexAdd", &IndexBody::IndexAdd)
        .Method("Refresh", &IndexBody::Refresh)
        .Method("OnButtonBuy", &IndexBody::OnButtonBuy);
}

}  // namespace Quarn::Tarnwick
