#pragma once
// A unit of the video network: loaded while the network reports a playable video; shown by
// playing one (rewarded when `incentivized`); closed, and rewarded for a completed view, when the
// network reports the video finished.
#include "advertising/AdvertBase.h"
#include "publisher/AdNetworks.h"

namespace Quarn::Advert {

class VungleVideo : public AdvertBase {
public:
    bool incentivized = false;

    static void Bind(Engine::TypeBuilder<VungleVideo>& type);

protected:
    void Register(bool value) override;
    void Load() override {}  // the network keeps its videos ready by itself
    void Show() override;

private:
    void RegisterSpecific(bool value);
    void AdPlayableEvent(bool value);
    void OnAdFinishedEvent(Publisher::AdFinished finished);
    bool finishedRegistered_ = false;
};

}  // namespace Quarn::Advert
