/*
 * Starts a drive in two steps: the content picked by MnMission's static mode and asset is switched
 * on and reported as a screen, then a vehicle is created at MnMission's spawn point and handed to
 * MnAvatar. Both steps read the selection from those statics when they run, so it has to be in
 * place before Start. A missing piece gives an error line and ends or skips its own step, so a
 * level can start without content or without a vehicle.
 */
#include "game/MnScene.h"

#include <string>

#include "asset/Builder.h"
#include "asset/MnAsset.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "save/MnSave.h"
#include "services/MnAnalytics.h"

namespace Quarn::Tarnwick {

using Engine::Debug::Log;
using Engine::Debug::LogError;

void MnScene::Start() {
    SetMission();
    SpawnClientAvatar();
}

std::string MnScene::ScreenName() {
    // Both conditions are needed because the name is built from the asset's id; a mode other than
    // 0 without an asset reports the free mode name.
    if (MnMission::mode != 0 && MnMission::asset)
        return "Mission_" + std::to_string(MnMission::asset->id);
    return "Mission_FreeMode";
}

Engine::GameObject* MnScene::Content() const {
    if (MnMission::mode == 0) {
        if (!missionFree) LogError("MnScene: no free drive content (missionFree)");
        return missionFree.Get();
    }
    if (!MnMission::asset) {
        LogError("MnScene: mission mode without a mission entry, no mission content");
        return nullptr;
    }
    const int id = MnMission::asset->id;
    // The range is tested before the handle is read, so a bad id never indexes the array. With 10
    // entries, ids -1 and 10 stop here, and so does id 4 when its slot is empty.
    if (id < 0 || id >= mission.Length() || !mission[id]) {
        LogError("MnScene: no mission content for mission id " + std::to_string(id) +
                 " (mission has " + std::to_string(mission.Length()) + ")");
        return nullptr;
    }
    return mission[id].Get();
}

void MnScene::SetMission() {
    if (Engine::GameObject* content = Content()) content->SetActive(true);
    // The screen is reported even when there was no content to switch on.
    if (MnAnalytics* analytics = MnAnalytics::ins.Get()) analytics->LogScreen(ScreenName());
}

Engine::GameObject* MnScene::Spawn() {
    MnMission* run = MnMission::ins.Get();
    if (!run) {
        LogError("MnScene: no MnMission in the scene to spawn the vehicle at");
        return nullptr;
    }
    Engine::Transform* point = run->pointSpawn.Get();
    if (!point) {
        LogError("MnScene: MnMission has no spawn point (pointSpawn)");
        return nullptr;
    }
    MnAsset* assets = MnAsset::ins.Get();
    if (!assets) {
        LogError("MnScene: no MnAsset in the scene to take the vehicle from");
        return nullptr;
    }
    // This is the asset's own mode, a different value from MnMission::mode, and the asset may be
    // null here.
    const bool fixed = MnMission::asset && MnMission::asset->mode == 1;
    const auto& templ = fixed ? assets->avatarBaseCustom : assets->avatarBase;
    if (!templ) {
        LogError(std::string("MnScene: MnAsset has no vehicle template (") +
                 (fixed ? "avatarBaseCustom" : "avatarBase") + ")");
        return nullptr;
    }
    Engine::GameObject& vehicle = Engine::Instantiate(*templ);
    vehicle.transform().SetPosition(point->position());
    vehicle.transform().SetRotation(point->rotation());
    // The fixed vehicle is used as its template has it, so it needs neither BuilderData nor a
    // save.
    if (fixed) return &vehicle;

    // The buildable vehicle, dressed from the current body's parts.
    auto* builder = vehicle.GetComponent<Builder::BuilderData>();
    // The vehicle already exists at this point, so it is still returned and driven undressed.
    if (!builder) {
        LogError("MnScene: the vehicle template " + templ->Path() + " has no BuilderData");
        return &vehicle;
    }
    MnSave* save = MnSave::ins.Get();
    // A missing save and a missing current body both end as a null body and share one error line.
    const auto body = save ? save->asset.BodyCurrent() : nullptr;
    if (body)
        builder->keyPart.dictionary = body->GetBuilderData();
    else
        LogError("MnScene: no current body to dress the vehicle from");
    // The parts have to be in the dictionary before this call. Without a body the call is still
    // made, with the dictionary the template came with.
    builder->TryBuildBase();
    return &vehicle;
}

void MnScene::SpawnClientAvatar() {
    Log("SpawnClientAvatar");
    Engine::GameObject* vehicle = Spawn();
    // Spawn has already logged the reason.
    if (!vehicle) return;
    if (MnAvatar* avatar = MnAvatar::ins.Get())
        avatar->SetAvatar(*vehicle);
    else
        LogError("MnScene: no MnAvatar in the scene to take the vehicle over");
}

void MnScene::Bind(Engine::TypeBuilder<MnScene>& type) {
    type.Field("missionFree", &MnScene::missionFree)
        .Field("mission", &MnScene::mission)
        .Method("SetMission", &MnScene::SetMission)
        .Method("SpawnClientAvatar", &MnScene::SpawnClientAvatar);
}

namespace {
const Engine::Registered<MnScene> registered("MnScene");
}

}  // namespace Quarn::Tarnwick
