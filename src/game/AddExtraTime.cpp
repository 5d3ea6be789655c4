/*
 * Extends a drive through three singletons in turn. Without a mission nothing happens at all,
 * while a missing result screen or HUD is only logged and the other step still runs.
 */
#include "game/AddExtraTime.h"

#include "engine/platform/Log.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<AddExtraTime> registered("AddExtraTime");
}

void AddExtraTime::Add(int value) {
    MnMission* mission = MnMission::ins.Get();
    if (!mission) {
        Engine::Debug::LogError("AddExtraTime: no mission (MnMission) to add time to");
        return;
    }
    // Added to what is left, before the drive resumes: 2.5 s left and a value of 30 give 32.5.
    mission->time += static_cast<float>(value);
    if (MnResultUI* result = MnResultUI::ins.Get())
        result->ResumeDrive();
    else
        Engine::Debug::LogError("AddExtraTime: no result screen (MnResultUI) to resume the drive");
    // The countdown goes on from the new time on the next frame.
    if (MnControlUI* hud = MnControlUI::ins.Get())
        hud->SetEnabled(true);
    else
        Engine::Debug::LogError("AddExtraTime: no HUD (MnControlUI) to restart the countdown");
}

void AddExtraTime::Bind(Engine::TypeBuilder<AddExtraTime>& type) {
    type.Method("Add", &AddExtraTime::Add);
}

}  // namespace Quarn::Tarnwick
