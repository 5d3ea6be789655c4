#pragma once
// The first network's notices, turned into process-wide lists. The network sends each notice as
// a by-name call of onAppLovinEventReceived, with its text, on this manager's scene object.
#include <string>

#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Advert {

class MnAppLovin : public Singleton<MnAppLovin> {
public:
    static inline Engine::Notification<> onLoadInterstitial;
    static inline Engine::Notification<> onLoadFailInterstitial;
    static inline Engine::Notification<> onCloseInterstitial;
    static inline Engine::Notification<> onLoadRewarded;
    static inline Engine::Notification<> onLoadFailRewarded;
    static inline Engine::Notification<> onCloseRewarded;
    static inline Engine::Notification<> onCompleteRewarded;

    void Start() override;

    static void Bind(Engine::TypeBuilder<MnAppLovin>& type);

private:
    // A text may carry several names: each is tested on its own, in the table's order.
    void onAppLovinEventReceived(const std::string& value);
};

}  // namespace Quarn::Advert
