#pragma once
// What scene controls call to ask for an advert: it makes itself the advert manager's receiver
// and raises its own hooks from the notifications. Its rewarded request goes to the publisher's
// activity instead, which calls OnReward by name on this object once the video is watched.
#include "core/xEvent.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Advert {

class HelperAdvert : public Engine::Component {
public:
    EventHook onShow;
    EventHook onClose;
    EventHook onReward;

    void TryShowInterstitial();
    void ShowInterstitial(int id);
    void ShowRewarded(int id);
    void TryShowRewarded();

    static void Bind(Engine::TypeBuilder<HelperAdvert>& type);

private:
    // False, with an error line, when there is no advert manager.
    bool BecomeReceiver();
    void OnShow();
    void OnClose();
    void OnReward();
};

}  // namespace Quarn::Advert
