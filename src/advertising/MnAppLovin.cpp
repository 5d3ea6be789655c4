/*
 * Turns the network's text notices into raises of static lists, which AppLovinAdvert units follow.
 * Start gives the network this object's name and the method to call, and that method searches each
 * text for known names.
 */
#include "advertising/MnAppLovin.h"

#include "engine/platform/Log.h"
#include "publisher/AdNetworks.h"

namespace Quarn::Advert {

void MnAppLovin::Start() {
    Engine::Debug::Log("Init MnAppLovin");
    // Only the registered manager takes the notices; a duplicate is on its way out.
    if (ins.Get() == this)
        Publisher::NoticeNetwork::Current().Start(gameObject().name, "onAppLovinEventReceived");
}

void MnAppLovin::onAppLovinEventReceived(const std::string& value) {
    Engine::Debug::Log(value);
    const struct {
        const char* name;
        Engine::Notification<>& list;
    } notices[] = {
        {"LOADEDINTER", onLoadInterstitial},        {"LOADINTERFAILED", onLoadFailInterstitial},
        {"HIDDENINTER", onCloseInterstitial},       {"LOADEDREWARDED", onLoadRewarded},
        {"LOADREWARDEDFAILED", onLoadFailRewarded}, {"HIDDENREWARDED", onCloseRewarded},
        {"REWARDAPPROVEDINFO", onCompleteRewarded},
    };
    for (const auto& n : notices)
        if (value.find(n.name) != std::string::npos) n.list.Raise();
}

void MnAppLovin::Bind(Engine::TypeBuilder<MnAppLovin>& type) {
    // The network calls by name, so this string must equal the one given in Start.
    type.Method("onAppLovinEventReceived", &MnAppLovin::onAppLovinEventReceived);
}

namespace {
const Engine::Registered<MnAppLovin> registered("MnAppLovin");
}

}  // namespace Quarn::Advert
