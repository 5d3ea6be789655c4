#pragma once
// An advert unit: one advert placement of one network. The base keeps the loaded state, logs
// every step under the unit's key and raises the notifications that the advert groups and the
// scene listen to; a network's unit overrides the four hooks to talk to its network.
#include <string>

#include "core/xEvent.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Advert {

class AdvertBase : public Engine::Component {
public:
    std::string key;  // the id table's key, and the name every log line carries
    bool isLoaded = false;
    EventHook onLoad;
    EventHook onUnload;
    EventHook onLoadFail;
    EventHook onShow;
    EventHook onClose;
    EventHook onReward;

    // Asks for an advert unless one is loaded.
    void LoadBase();
    // Shows the loaded advert; nothing (and no log line) when none is loaded.
    void ShowBase();

    void Start() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<AdvertBase>& type);

protected:
    virtual void Register(bool /*value*/) {}
    virtual void Load() {}
    virtual void Show() {}
    virtual void SetLoaded(bool /*value*/) {}

    void SetLoadedBase(bool value);
    void OnLoadFailBase();
    void OnShowBase();
    void OnCloseBase();
    void OnRewardBase();

    std::string idPlatform;

private:
    void Say(const char* what) const;
    bool isRegistered = false;
};

// A placeholder that needs no network: loaded the moment it is asked, closed the moment it is
// shown, and never a reward.
class AdvertEmpty : public AdvertBase {
public:
    static void Bind(Engine::TypeBuilder<AdvertEmpty>& type);

protected:
    void Load() override;
    void Show() override;
};

}  // namespace Quarn::Advert
