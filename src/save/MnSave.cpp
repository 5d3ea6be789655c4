#include "save/MnSave.h"

#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/StPlayerPrefs.h"

namespace Quarn {

using Engine::Debug::Log;

void MnSave::Register() {
    Singleton<MnSave>::Register();
    if (ins.Get() != this) return;
    InitAll();
    LoadAll();
}

void MnSave::InitAll() {
    Log("InitAll");
    settings.Init();
    profile.Init();
    player.Init();
    mission.Init();
    asset.Init();
}

void MnSave::LoadAll() {
    Log("LoadAll");
    ResetAll();
    settings.Load();
    profile.Load();
    player.Load();
    mission.Load();
    asset.LoadBody();
}

void MnSave::ResetAll() {
    if (Engine::PlayerPrefs::GetInt(kResetKey, 0) == 0) return;
    Log("ResetAll");
    Save::StPlayerPrefs::DeleteAll();
    Engine::PlayerPrefs::DeleteAll();
    SaveAll();
    // On disk at once: a run that died before its end would otherwise leave the old store,
    // flag and all, and the next start would wipe this run's progress too.
    Engine::PlayerPrefs::Save();
}

void MnSave::SaveAll() {
    Log("SaveAll");
    settings.Save();
    profile.Save();
    player.Save();
    mission.Save();
    asset.Save();
}

void MnSave::Bind(Engine::TypeBuilder<MnSave>& type) {
    type.Field("settings", &MnSave::settings)
        .Field("profile", &MnSave::profile)
        .Field("player", &MnSave::player)
        .Field("mission", &MnSave::mission)
        .Method("SaveAll", &MnSave::SaveAll);
}

namespace {
const Engine::Registered<MnSave> registered("MnSave");
}

}  // namespace Quarn
