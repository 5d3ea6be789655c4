#pragma once
// The first network's units. Their state follows the network's notices, which are process-wide:
// every unit of a kind is loaded when the network has an advert of that kind. A close or a
// reward, though, belongs to the advert that is showing, so only the unit that showed it takes
// them: two units in the scene do not make one video pay twice.
#include "advertising/AdvertBase.h"
#include "engine/object/Handle.h"

namespace Quarn::Advert {

class AppLovinAdvert : public AdvertBase {
protected:
    explicit AppLovinAdvert(bool rewarded) : rewarded_(rewarded) {}
    void Register(bool value) override;
    void Show() override;

private:
    void OnLoad();
    void OnClose();
    void OnComplete();
    // The unit of each kind whose advert shows (or showed last, for a reward that comes after
    // the close).
    static inline Engine::Handle<AppLovinAdvert> showing[2];
    bool rewarded_;
    bool closeDue_ = false;
    bool rewardDue_ = false;
};

class AppLovinInterstitial : public AppLovinAdvert {
public:
    AppLovinInterstitial() : AppLovinAdvert(false) {}
    static void Bind(Engine::TypeBuilder<AppLovinInterstitial>& type);
};

class AppLovinRewarded : public AppLovinAdvert {
public:
    AppLovinRewarded() : AppLovinAdvert(true) {}
    static void Bind(Engine::TypeBuilder<AppLovinRewarded>& type);
};

}  // namespace Quarn::Advert
