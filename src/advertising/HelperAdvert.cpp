/*
 * Passes advert requests from the scene to one of two places. The interstitial requests and
 * ShowRewarded first make this component MnAdvert's receiver and then ask the manager to show, so
 * its notifications come back through OnShow, OnClose and OnReward to the scene's hooks.
 * TryShowRewarded skips the manager and goes through ADManager.
 */
#include "advertising/HelperAdvert.h"

#include "advert/ADManager.h"
#include "advertising/MnAdvert.h"
#include "engine/object/GameObject.h"

namespace Quarn::Advert {

bool HelperAdvert::BecomeReceiver() {
    MnAdvert* manager = MnAdvert::ins.Get();
    if (!manager) {
        Engine::Debug::LogError("HelperAdvert on \"" + gameObject().name +
                                "\": no advert manager (MnAdvert)");
        return false;
    }
    // The receiver must be set before the request: a group raises onShow inside the show call, and
    // a later change would send it to the previous receiver. The change stays even when no advert
    // shows afterwards.
    manager->SetReceiver(
        *this, [this] { OnShow(); }, [this] { OnClose(); }, [this] { OnReward(); });
    return true;
}

void HelperAdvert::TryShowInterstitial() {
    if (BecomeReceiver()) MnAdvert::ins->TryShowInterstitial();
}

void HelperAdvert::ShowInterstitial(int id) {
    if (BecomeReceiver()) MnAdvert::ins->ShowInterstitial(id);
}

void HelperAdvert::ShowRewarded(int id) {
    if (BecomeReceiver()) MnAdvert::ins->ShowRewarded(id);
}

void HelperAdvert::TryShowRewarded() {
    const std::string& name = gameObject().name;
    // Passes this object's name and "OnReward" for the answer, so Bind must keep listing that
    // method under the same name. No show or close notification is asked for here.
    ADManager::Instance().ShowVideo("AllHelpAds", name, "OnReward", name);
}

void HelperAdvert::OnShow() {
    onShow.Raise();
}

void HelperAdvert::OnClose() {
    onClose.Raise();
}

void HelperAdvert::OnReward() {
    onReward.Raise();
}

void HelperAdvert::Bind(Engine::TypeBuilder<HelperAdvert>& type) {
    type.Field("onShow", &HelperAdvert::onShow)
        .Field("onClose", &HelperAdvert::onClose)
        .Field("onReward", &HelperAdvert::onReward)
        .Method("TryShowInterstitial", &HelperAdvert::TryShowInterstitial)
        .Method("ShowInterstitial", &HelperAdvert::ShowInterstitial)
        .Method("ShowRewarded", &HelperAdvert::ShowRewarded)
        .Method("TryShowRewarded", &HelperAdvert::TryShowRewarded)
        .Method("OnReward", &HelperAdvert::OnReward);
}

namespace {
const Engine::Registered<HelperAdvert> registered("HelperAdvert");
}

}  // namespace Quarn::Advert
