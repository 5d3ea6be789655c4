/*
 * A click turns into a one-time start of mission table entry 0: the stored flag is read when the
 * component is enabled, tested on a click, and set before the level loads. The chosen mission
 * reaches the next level through MnMission's static fields, which is why they are filled before
 * LoadLevel is called.
 */
#include "game/ButtonDemoLevel.h"

#include "core/MnLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/MissionTable.h"
#include "game/MnMission.h"
#include "game/MnPopMission.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonDemoLevel> registered("ButtonDemoLevel");
}

void ButtonDemoLevel::OnEnable() {
    demoPlayed = Engine::PlayerPrefs::GetInt(kKey, 0) == 1;
}

void ButtonDemoLevel::OnPointerClick(const Engine::PointerEventData& /*data*/) {
    Click();
}

void ButtonDemoLevel::Click() {
    if (demoPlayed) return;
    std::shared_ptr<AssetMission> demo = MissionAt(0);
    if (!demo) {
        Engine::Debug::LogError("ButtonDemoLevel: the mission table has no demo mission");
        return;
    }
    // Reached only with a mission in hand, so a missing table entry leaves the flag unset.
    Engine::PlayerPrefs::SetInt(kKey, 1);
    Engine::PlayerPrefs::Save();
    demoPlayed = true;
    MnMission::mode = 1;
    MnMission::indexCurrent = 0;
    MnMission::asset = std::move(demo);
    MnLoader::ins->LoadLevel(MnPopMission::kDrivingLevel, true);
}

void ButtonDemoLevel::Bind(Engine::TypeBuilder<ButtonDemoLevel>& type) {
    type.Field("demoPlayed", &ButtonDemoLevel::demoPlayed);
}

}  // namespace Quarn::Tarnwick
