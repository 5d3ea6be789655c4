/*
 * Shows one of three popups and hands each button press to the callback set for it. Callers fill
 * the static callbacks, the Show... methods activate the scene objects through a shared helper,
 * and the On... methods give the callback to RunOnce. Only the window has two callbacks, and
 * running one discards the other.
 */
#include "services/MnPopup.h"

#include <utility>

#include "engine/platform/Log.h"

namespace Quarn {

namespace {
// Clears the callback before it runs: a callback that shows another window keeps the callbacks
// it sets for it, and none is destroyed while it runs.
void RunOnce(MnPopup::Callback& callback) {
    if (auto run = std::exchange(callback, nullptr)) run();
}

// `what` only names the popup in the log. A missing popup is logged and skipped, so the caller
// carries on.
void Show(const Engine::Handle<Engine::GameObject>& popup, const char* what) {
    if (!popup) {
        Engine::Debug::LogError(std::string("MnPopup: no ") + what + " to show");
        return;
    }
    if (popup->activeSelf())
        Engine::Debug::LogWarning(std::string("MnPopup: the ") + what +
                                  " is showing already; the new one takes its place");
    popup->SetActive(true);
}
}  // namespace

void MnPopup::ShowWindow() {
    // The button is decided here, once per showing: a callback set after ShowWindow does not bring
    // it up.
    if (refWindowAccept) refWindowAccept->SetActive(static_cast<bool>(onAcceptWindow));
    Show(refWindow, "window");
}

void MnPopup::OnAcceptWindow() {
    // Without an accept callback the press does nothing, and the decline callback stays in place.
    if (!onAcceptWindow) return;
    // Cleared before the accept callback runs: that callback may show another window and set its
    // own onDeclineWindow, which a later clear would wipe.
    onDeclineWindow = nullptr;
    RunOnce(onAcceptWindow);
}

void MnPopup::OnDeclineWindow() {
    onAcceptWindow = nullptr;
    RunOnce(onDeclineWindow);
}

void MnPopup::ShowBar() {
    Show(refBar, "bar");
}
void MnPopup::OnAcceptBar() {
    RunOnce(onAcceptBar);
}
void MnPopup::ShowMini() {
    Show(refMini, "mini popup");
}
void MnPopup::OnAcceptMini() {
    RunOnce(onAcceptMini);
}

void MnPopup::Bind(Engine::TypeBuilder<MnPopup>& type) {
    type.Field("refWindow", &MnPopup::refWindow)
        .Field("refWindowAccept", &MnPopup::refWindowAccept)
        .Field("textHeaderWindow", &MnPopup::textHeaderWindow)
        .Field("textInfoWindow", &MnPopup::textInfoWindow)
        .Field("imageIconWindow", &MnPopup::imageIconWindow)
        .Field("refBar", &MnPopup::refBar)
        .Field("textHeaderBar", &MnPopup::textHeaderBar)
        .Field("imageIconBar", &MnPopup::imageIconBar)
        .Field("refMini", &MnPopup::refMini)
        .Field("imageIconMini", &MnPopup::imageIconMini)
        .Method("ShowWindow", &MnPopup::ShowWindow)
        .Method("OnAcceptWindow", &MnPopup::OnAcceptWindow)
        .Method("OnDeclineWindow", &MnPopup::OnDeclineWindow)
        .Method("ShowBar", &MnPopup::ShowBar)
        .Method("OnAcceptBar", &MnPopup::OnAcceptBar)
        .Method("ShowMini", &MnPopup::ShowMini)
        .Method("OnAcceptMini", &MnPopup::OnAcceptMini);
}

namespace {
const Engine::Registered<MnPopup> registered("MnPopup");
}

}  // namespace Quarn
