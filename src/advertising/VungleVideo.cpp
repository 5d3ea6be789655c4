/*
 * Follows the shared video network on behalf of one unit. The playable event is followed from
 * Register(true) to Register(false), but the finished event only from Show until the video ends,
 * so a video played by another unit does not close this one.
 */
#include "advertising/VungleVideo.h"

namespace Quarn::Advert {

void VungleVideo::Register(bool value) {
    auto& network = Publisher::VideoNetwork::Current();
    if (value) {
        network.onAdPlayable.Add(this, &VungleVideo::AdPlayableEvent);
        // A video may have been ready before this unit listened.
        if (network.IsPlayable()) AdPlayableEvent(true);
    } else {
        network.onAdPlayable.Remove(this, &VungleVideo::AdPlayableEvent);
        // Covers a unit destroyed while its video plays, which would otherwise stay on the
        // finished list.
        RegisterSpecific(false);
    }
}

void VungleVideo::AdPlayableEvent(bool value) {
    SetLoadedBase(value);
}

void VungleVideo::Show() {
    // Subscribes before playing so that an end reported during PlayAd is not missed.
    RegisterSpecific(true);
    Publisher::VideoNetwork::Current().PlayAd({{"incentivized", incentivized}});
}

void VungleVideo::RegisterSpecific(bool value) {
    // Once: a second subscription would close and reward every later video twice.
    if (finishedRegistered_ == value) return;
    finishedRegistered_ = value;
    auto& finished = Publisher::VideoNetwork::Current().onAdFinished;
    if (value)
        finished.Add(this, &VungleVideo::OnAdFinishedEvent);
    else
        finished.Remove(this, &VungleVideo::OnAdFinishedEvent);
}

void VungleVideo::OnAdFinishedEvent(Publisher::AdFinished finished) {
    // Unsubscribes before the listeners run: one may show this unit again, and unsubscribing later
    // would drop the new video's subscription. Listeners hear the close before the reward.
    RegisterSpecific(false);
    OnCloseBase();
    if (finished.isCompletedView) OnRewardBase();
}

void VungleVideo::Bind(Engine::TypeBuilder<VungleVideo>& type) {
    type.Base<AdvertBase>().Field("incentivized", &VungleVideo::incentivized);
}

namespace {
const Engine::Registered<VungleVideo> registered("VungleVideo");
}

}  // namespace Quarn::Advert
