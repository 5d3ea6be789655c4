/*
 * Runs the garage around bodyTemp, a clone of one body's saved record. CreateCache fills it,
 * ShowCache builds the preview from it, and SaveCache writes a filtered clone back, so parts on
 * trial can stay in the cache without reaching the save. CreateCache must come before ShowCache,
 * as ResetCache does it, because the preview is built from whatever the cache holds. Separately,
 * each newly created AssetBody is passed to the powers panel.
 */
#include "game/MnGarage.h"

#include <string>
#include <vector>

#include "advert/ADManager.h"
#include "asset/AssetParts.h"
#include "asset/MnAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/world/World.h"
#include "game/GridButtonColor.h"
#include "game/GridButtonWheel.h"
#include "game/PowersPanel.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"

namespace Quarn::Tarnwick {

using Engine::Debug::Log;
using Engine::Debug::LogError;

namespace {
const Engine::Registered<MnGarage> registered("MnGarage");
}

void MnGarage::Register() {
    Singleton<MnGarage>::Register();
    // Only the instance that became the singleton listens; a duplicate would fill its own panel as
    // well.
    if (ins.Get() == this) AssetBody::onCreated.Add(this, &MnGarage::OnBodyCreated);
}

void MnGarage::OnDestroy() {
    // onCreated belongs to the AssetBody class, not to this object, so the subscription has to be
    // left before the garage is gone.
    AssetBody::onCreated.Remove(this, &MnGarage::OnBodyCreated);
}

void MnGarage::OnBodyCreated(AssetBody& body) {
    if (PowersPanel* panel = powersPanel.Get()) panel->Set(body);
}

Asset::AssetMainM* MnGarage::Entry(std::string_view key, std::uint8_t id) {
    const MnAsset* assets = MnAsset::ins.Get();
    const Asset::DBM0* table = assets && assets->dbPart ? assets->dbPart->GetDB(key) : nullptr;
    if (!table) return nullptr;
    for (int i = 0; i < table->Count(); ++i) {
        // An entry of another type casts to null and is passed over. The match is on the id, not
        // on the position in the table.
        auto* entry = dynamic_cast<Asset::AssetMainM*>(table->At(i));
        if (entry && entry->id == id) return entry;
    }
    return nullptr;
}

bool MnGarage::PartLocked(const Asset::AssetMainM& entry, const Array<bool>& bought) {
    // Free parts return before the list is read, so they need no element in it. A priced part with
    // id 3 and a list of two elements is locked.
    if (entry.IsFree()) return false;
    return !(entry.id < bought.Length() && bought[entry.id]);
}

bool MnGarage::BodyLocked(const Save::SvAssetBody& body) {
    const Asset::AssetMainM* entry = Entry("Body", body.id);
    // A body without a catalogue entry counts as not locked, as does one with price 0. A price of
    // 500 locks it until owned is set.
    return entry && entry->price > 0 && !body.owned;
}

std::string MnGarage::Named(std::string_view term, const std::string& name) {
    // 5 is the length of "{[0]}". The search resumes behind the inserted name, so a name that
    // itself contains the mark can't cause an endless loop. "Buy {[0]}?" with "Racing wheels"
    // gives "Buy Racing wheels?".
    std::string text = MnLocalize::Get(term);
    for (std::size_t at = text.find("{[0]}"); at != std::string::npos;
         at = text.find("{[0]}", at + name.size()))
        text.replace(at, 5, name);
    return text;
}

std::shared_ptr<Save::SvAssetBody> MnGarage::Saved(std::uint8_t id) {
    const MnSave* save = MnSave::ins.Get();
    if (!save || id >= save->asset.body.Length()) return nullptr;
    // This shares the save's own record, so callers clone it before changing anything. The result
    // can also be null when the slot is empty.
    return save->asset.body[id];
}

void MnGarage::CreateCache(int idBody) {
    Advert::ADManager::Instance().ShowYS();
    Log("CreateCache: " + std::to_string(idBody));
    // The range is checked before the cast, because 256 would otherwise turn into 0 and load
    // another body. On failure the previous cache stays.
    const auto saved =
        idBody >= 0 && idBody <= 255 ? Saved(static_cast<std::uint8_t>(idBody)) : nullptr;
    if (!saved) {
        LogError("MnGarage: no saved record of body " + std::to_string(idBody));
        return;
    }
    bodyTemp = saved->Cloned();
    // Records are found by their position in the save, so the clone takes the requested index as
    // its id and SaveCache writes to the same slot.
    bodyTemp->id = static_cast<std::uint8_t>(idBody);
    RefreshGrids();
}

void MnGarage::ShowCache() {
    // The old preview goes before the checks below, so a failure leaves the stand empty rather
    // than showing a body that no longer matches the cache.
    if (Builder::BuilderData* old = builderData.Get()) Engine::Destroy(old->gameObject());
    builderData = nullptr;
    if (!builderTemplate || !bodyTemp) {
        LogError("MnGarage: no preview template (builderTemplate) or no body in the cache");
        return;
    }
    Engine::GameObject& preview = Engine::Instantiate(*builderTemplate, buildPivot.Get());
    Engine::Transform& t = preview.transform();
    t.SetLocalPosition(Engine::Vector3{});
    t.SetLocalRotation(Engine::Quaternion::identity());
    t.SetLocalScale(Engine::Vector3::one());
    builderData = preview.GetComponent<Builder::BuilderData>();
    if (!builderData) {
        LogError("MnGarage: the preview template " + builderTemplate->Path() +
                 " has no BuilderData");
        return;
    }
    // The part keys have to be in place before TryBuildBase, which builds from them.
    builderData->keyPart.dictionary = bodyTemp->GetBuilderData();
    // Built now rather than before its first frame, so that its bodies can be held on the stand
    // before any physics step: the preview turns with the stand and never drives off it.
    builderData->TryBuildBase();
    std::vector<Engine::Rigidbody*> bodies;
    preview.GetComponentsInChildren(bodies, true);
    for (Engine::Rigidbody* body : bodies) body->SetIsKinematic(true);
    // The car on the stand is shown, not started: its engine and other sounds stay silent under
    // the menus' music.
    std::vector<Engine::AudioSource*> sounds;
    preview.GetComponentsInChildren(sounds, true);
    for (Engine::AudioSource* sound : sounds) sound->SetMute(true);
}

void MnGarage::SaveCache() {
    Log("SaveCache");
    MnSave* save = MnSave::ins.Get();
    if (!bodyTemp || !save) {
        LogError("MnGarage: nothing to save (no body in the cache, or no MnSave)");
        return;
    }
    // The filtering below works on a second clone, so the locked part being tried stays in
    // bodyTemp while the saved one goes into the record.
    const auto copy = bodyTemp->Cloned();
    const auto saved = Saved(copy->id);
    // A part that is only being tried is not the body's until it is bought.
    const Save::SvAssetBody fallback;
    // Without a saved record, the choices of a default record are used. The saved pointer keeps
    // the old record alive even after its slot is replaced below.
    const Save::SvAssetBody& kept = saved ? *saved : fallback;
    // If colour 1 is saved and a priced, unbought colour 4 is being tried, colour 1 is written. A
    // colour with no catalogue entry is left as chosen.
    if (const auto* color = Entry("Color", copy->curColor);
        color && PartLocked(*color, copy->color))
        copy->curColor = kept.curColor;
    if (const auto* wheel = Entry("Wheel", copy->curWheel);
        wheel && PartLocked(*wheel, copy->wheel))
        copy->curWheel = kept.curWheel;
    // The id was copied from the cache, so this tests the browsed body, not the current one. Only
    // the other branch makes the body current.
    if (BodyLocked(*copy)) {
        // What was bought for a body that is not owned yet stays with that body alone.
        auto& bodies = save->asset.body;
        if (copy->id < bodies.Length()) bodies[copy->id] = copy;
        copy->Save();
    } else {
        save->asset.SetBodyCurrent(copy);
    }
    // The grids are refreshed after the record is stored, so what they read from the save is
    // already up to date.
    RefreshGrids();
}

void MnGarage::ResetCache() {
    const MnSave* save = MnSave::ins.Get();
    if (!save) {
        LogError("MnGarage: no MnSave to reset the cache from");
        return;
    }
    const std::uint8_t last = save->player.LastBody();
    CreateCache(last);
    ShowCache();
    // The price tag and the buy control of what was on the stand go with it, and the browser
    // goes on from the saved body.
    if (Engine::GameObject* tag = refObjPrice.Get()) tag->SetActive(false);
    // An empty action rather than a null one: pressing buy now runs it and nothing happens.
    onButtonBuy = [] {};
    // Called for its effect on the table's cursor; the entry it finds is not used.
    if (const MnAsset* assets = MnAsset::ins.Get(); assets && assets->dbPart)
        if (Asset::DBM0* bodies = assets->dbPart->GetDB("Body")) bodies->GetByID(last);
}

void MnGarage::RefreshGrids() {
    if (GridButtonWheel* grid = gridButtonWheel.Get()) grid->Refresh();
    if (GridButtonColor* grid = gridButtonColor.Get()) grid->Refresh();
}

void MnGarage::OnButtonBuy() {
    // A copy: the purchase may replace the action while it runs.
    const std::function<void()> buy = onButtonBuy;
    if (buy) buy();
}

void MnGarage::Bind(Engine::TypeBuilder<MnGarage>& type) {
    // builderData, bodyTemp and onButtonBuy are not bound, as they are filled while the garage
    // runs.
    type.Field("textPrice", &MnGarage::textPrice)
        .Field("refObjPrice", &MnGarage::refObjPrice)
        .Field("refUnlockBody", &MnGarage::refUnlockBody)
        .Field("powersPanel", &MnGarage::powersPanel)
        .Field("gridButtonWheel", &MnGarage::gridButtonWheel)
        .Field("gridButtonColor", &MnGarage::gridButtonColor)
        .Field("textChoice", &MnGarage::textChoice)
        .Field("builderTemplate", &MnGarage::builderTemplate)
        .Field("buildPivot", &MnGarage::buildPivot)
        .Method("CreateCache", &MnGarage::CreateCache)
        .Method("ShowCache", &MnGarage::ShowCache)
        .Method("SaveCache", &MnGarage::SaveCache)
        .Method("ResetCache", &MnGarage::ResetCache)
        .Method("OnButtonBuy", &MnGarage::OnButtonBuy)
        .Method("OnButtonSelect", &MnGarage::OnButtonSelect);
}

}  // namespace Quarn::Tarnwick
