#pragma once
// The advert manager: the interstitial and the rewarded group, and one receiver at a time for
// their show, close and reward notifications (the interstitials' rewards are not passed on). The
// receiver is held weakly: once its component is gone, a notification for it is dropped.
#include <functional>

#include "advertising/xAdvert.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Advert {

class MnAdvert : public Singleton<MnAdvert> {
public:
    Engine::Handle<xAdvert> interstitial;
    Engine::Handle<xAdvert> rewarded;
    std::function<void()> onShow = [] {};
    std::function<void()> onClose = [] {};
    std::function<void()> onReward = [] {};

    // Whether an advert showed.
    bool TryShowInterstitial();
    bool TryShowRewarded();
    bool ShowInterstitial(int id);
    bool ShowRewarded(int id);

    // Makes the component the receiver of all three notifications (an empty call ignores one),
    // replacing the one before.
    void SetReceiver(Engine::Component& owner, std::function<void()> show,
                     std::function<void()> close, std::function<void()> reward);

    void OnShow();
    void OnClose();
    void OnReward();

    // A rewarded video for a component of the game: it becomes the receiver, and `reward` runs
    // once the video has been watched. False when there is no manager, so the caller can ask the
    // publisher's activity instead.
    static bool RequestRewarded(Engine::Component& owner, std::function<void()> reward);

    void Start() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<MnAdvert>& type);

private:
    void RegisterGroups(bool value);
    xAdvert* Group(const Engine::Handle<xAdvert>& group, const char* name) const;
    bool isRegistered_ = false;
};

}  // namespace Quarn::Advert
