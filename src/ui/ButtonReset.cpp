/*
 * Hands the shared popup a callback and fills in its localized texts; acceptance, there or through
 * the bound OnAccept, ends in StoreAndExit, which records the request and quits.
 */
#include "ui/ButtonReset.h"

#include "advert/ADManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"
#include "services/MnPopup.h"

namespace Quarn::Tool::Button {

void ButtonReset::TryReset() {
    // The window may outlive the button (a level load while it shows): accepting then still
    // resets.
    MnPopup::onAcceptWindow = StoreAndExit;
    if (!MnPopup::ins) {
        Engine::Debug::LogError("ButtonReset: no popup window (MnPopup) to ask with");
        return;
    }
    MnPopup::ins->ShowWindow();
    // Header and info text are each optional: the window still asks without them.
    if (MnPopup::ins->textHeaderWindow)
        MnPopup::ins->textHeaderWindow->SetText(MnLocalize::Get("Warning"));
    if (MnPopup::ins->textInfoWindow)
        MnPopup::ins->textInfoWindow->SetText(MnLocalize::Get("AllDataWillBeDeleted"));
}

void ButtonReset::StoreAndExit() {
    Engine::PlayerPrefs::SetInt(MnSave::kResetKey, 1);
    // The flag must be flushed before the exit is requested, or the next start might not find it.
    Engine::PlayerPrefs::Save();
    Advert::ADManager::Instance().ExitGame();
}

void ButtonReset::Bind(Engine::TypeBuilder<ButtonReset>& type) {
    type.Method("TryReset", &ButtonReset::TryReset).Method("OnAccept", &ButtonReset::OnAccept);
}

namespace {
const Engine::Registered<ButtonReset> registered("ButtonReset");
}

}  // namespace Quarn::Tool::Button
