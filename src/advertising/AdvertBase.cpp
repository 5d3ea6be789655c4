/*
 * Runs one advert unit through load, show, close and reward, and tells listeners about each step.
 * Start looks up the platform id, registers the unit and asks for the first advert; after that
 * OnCloseBase asks again whenever one has closed. A network's unit reports back through the
 * protected calls, and isLoaded decides whether LoadBase and ShowBase do anything.
 */
#include "advertising/AdvertBase.h"

#include "engine/platform/Log.h"
#include "services/MnIdPlatform.h"

namespace Quarn::Advert {

void AdvertBase::Say(const char* what) const {
    Engine::Debug::Log(what + key);
}

void AdvertBase::Start() {
    idPlatform = MnIdPlatform::GetIdPlatform(key).value_or("");
    // The flag pairs this call with the one in OnDestroy. Register(true) may already report a
    // ready advert, as VungleVideo's does, and LoadBase below then returns at once.
    if (!isRegistered) {
        isRegistered = true;
        Register(true);
    }
    LoadBase();
}

void AdvertBase::OnDestroy() {
    if (!isRegistered) return;
    isRegistered = false;
    Register(false);
}

void AdvertBase::LoadBase() {
    if (isLoaded) return;
    Say("LoadBase: ");
    Load();
}

void AdvertBase::ShowBase() {
    if (!isLoaded) return;
    Say("ShowBase: ");
    // Clears isLoaded before Show runs. AdvertEmpty closes and loads again inside Show, and
    // clearing afterwards would wipe out that new load.
    OnShowBase();
    Show();
}

void AdvertBase::OnShowBase() {
    Say("onShow: ");
    SetLoadedBase(false);
    onShow.Raise();
}

void AdvertBase::SetLoadedBase(bool value) {
    // Listeners hear changes only, so a repeated report from the network raises nothing.
    if (isLoaded == value) return;
    isLoaded = value;
    Engine::Debug::Log("SetLoadedBase: " + key + ": " + (value ? "True" : "False"));
    SetLoaded(value);
    (value ? onLoad : onUnload).Raise();
}

void AdvertBase::OnLoadFailBase() {
    Say("onLoadFail: ");
    // A failure without a loaded advert raises onLoadFail alone; with one loaded, onUnload comes
    // first.
    SetLoadedBase(false);
    onLoadFail.Raise();
}

void AdvertBase::OnCloseBase() {
    Say("onClose: ");
    onClose.Raise();
    // After the listeners, the group among them, have moved on: this unit asks for its next.
    LoadBase();
}

void AdvertBase::OnRewardBase() {
    Say("onReward: ");
    onReward.Raise();
}

void AdvertBase::Bind(Engine::TypeBuilder<AdvertBase>& type) {
    type.Field("key", &AdvertBase::key)
        .Field("onLoad", &AdvertBase::onLoad)
        .Field("onUnload", &AdvertBase::onUnload)
        .Field("onLoadFail", &AdvertBase::onLoadFail)
        .Field("onShow", &AdvertBase::onShow)
        .Field("onClose", &AdvertBase::onClose)
        .Field("onReward", &AdvertBase::onReward)
        .Method("LoadBase", &AdvertBase::LoadBase)
        .Method("ShowBase", &AdvertBase::ShowBase);
}

void AdvertEmpty::Load() {
    SetLoadedBase(true);
}

void AdvertEmpty::Show() {
    OnCloseBase();
}

void AdvertEmpty::Bind(Engine::TypeBuilder<AdvertEmpty>& type) {
    type.Base<AdvertBase>();
}

namespace {
const Engine::Registered<AdvertBase> base("AdvertBase");
const Engine::Registered<AdvertEmpty> empty("AdvertEmpty");
}  // namespace

}  // namespace Quarn::Advert
