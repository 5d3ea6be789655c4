/*
 * Turns a click into an advert call followed by a switch to the next camera index; without a
 * camera manager the advert call has still been made and an error is logged.
 */
#include "game/ButtonCamera.h"

#include "advert/ADManager.h"
#include "engine/platform/Log.h"
#include "game/MnCamera.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonCamera> registered("ButtonCamera");
}

void ButtonCamera::OnPointerClick(const Engine::PointerEventData& /*data*/) {
    Advert::ADManager::Instance().ShowYS();
    if (!MnCamera::ins) {
        Engine::Debug::LogError("ButtonCamera: no camera manager (MnCamera) to switch");
        return;
    }
    MnCamera::ins->Change(MnCamera::ins->indexCurrent + 1);
}

void ButtonCamera::Bind(Engine::TypeBuilder<ButtonCamera>& /*type*/) {}

}  // namespace Quarn::Tarnwick
