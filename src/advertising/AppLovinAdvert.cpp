/*
 * Ties units to the process-wide lists that MnAppLovin raises. Register follows the lists of the
 * unit's own kind, and Show hands the request to the network and records which unit is showing.
 * Load is not overridden, so the loaded state changes only through the notices and through
 * showing. Close and reward notices reach each registered unit of the kind and are filtered by
 * showing and the two due flags.
 */
#include "advertising/AppLovinAdvert.h"

#include "advertising/MnAppLovin.h"
#include "publisher/AdNetworks.h"

namespace Quarn::Advert {

void AppLovinAdvert::Register(bool value) {
    using Self = AppLovinAdvert;
    const auto follow = [this, value](Engine::Notification<>& list, void (Self::*handler)()) {
        if (value)
            list.Add(this, handler);
        else
            list.Remove(this, handler);
    };
    if (rewarded_) {
        follow(MnAppLovin::onLoadRewarded, &Self::OnLoad);
        follow(MnAppLovin::onLoadFailRewarded, &Self::OnLoadFailBase);
        follow(MnAppLovin::onCloseRewarded, &Self::OnClose);
        follow(MnAppLovin::onCompleteRewarded, &Self::OnComplete);
    } else {
        follow(MnAppLovin::onLoadInterstitial, &Self::OnLoad);
        follow(MnAppLovin::onLoadFailInterstitial, &Self::OnLoadFailBase);
        follow(MnAppLovin::onCloseInterstitial, &Self::OnClose);
    }
}

void AppLovinAdvert::Show() {
    showing[rewarded_ ? 1 : 0] = this;
    // Both flags are armed before the network is called, so a notice arriving during that call is
    // accepted.
    closeDue_ = true;
    rewardDue_ = rewarded_;
    Publisher::NoticeNetwork::Current().Show(rewarded_);
}

void AppLovinAdvert::OnLoad() {
    SetLoadedBase(true);
}

void AppLovinAdvert::OnClose() {
    if (showing[rewarded_ ? 1 : 0].Get() != this || !closeDue_) return;
    // Cleared before the listeners run, because one of them may show this unit again and arm the
    // flag anew.
    closeDue_ = false;
    OnCloseBase();
}

void AppLovinAdvert::OnComplete() {
    // showing is not reset on close, so a late reward still finds its unit unless another rewarded
    // unit has shown since. rewardDue_ limits it to one reward for each Show.
    if (showing[1].Get() != this || !rewardDue_) return;
    rewardDue_ = false;
    OnRewardBase();
}

void AppLovinInterstitial::Bind(Engine::TypeBuilder<AppLovinInterstitial>& type) {
    type.Base<AdvertBase>();
}

void AppLovinRewarded::Bind(Engine::TypeBuilder<AppLovinRewarded>& type) {
    type.Base<AdvertBase>();
}

namespace {
const Engine::Registered<AppLovinInterstitial> interstitial("AppLovinInterstitial");
const Engine::Registered<AppLovinRewarded> rewarded("AppLovinRewarded");
}  // namespace

}  // namespace Quarn::Advert
