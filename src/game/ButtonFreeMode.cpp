/*
 * Starts a drive without a mission by calling the advert manager, resetting the shared mission
 * selection and then loading the garage level.
 */
#include "game/ButtonFreeMode.h"

#include "advert/ADManager.h"
#include "core/MnLoader.h"
#include "game/MnMission.h"
#include "game/MnPopMission.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonFreeMode> registered("ButtonFreeMode");
}

void ButtonFreeMode::ButtonSelect() {
    Advert::ADManager::Instance().ShowYS();
    // Clears what a mission button may have left in these static fields.
    MnMission::mode = 0;
    MnMission::indexCurrent = -1;
    MnMission::asset = nullptr;
    MnLoader::ins->LoadLevel(MnPopMission::kGarageLevel, true);
}

void ButtonFreeMode::Bind(Engine::TypeBuilder<ButtonFreeMode>& type) {
    type.Method("ButtonSelect", &ButtonFreeMode::ButtonSelect);
}

}  // namespace Quarn::Tarnwick
