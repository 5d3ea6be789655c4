#include "game/AddCash.h"

#include "advert/ADManager.h"
#include "advertising/MnAdvert.h"
#include "engine/platform/Log.h"
#include "game/MnPlayer.h"

namespace Quarn {

namespace {
const Engine::Registered<AddCash> registered("AddCash");
constexpr int kReward = 500;
}  // namespace

void AddCash::Add(int /*value*/) {
    // Through the rewarded advert group; without one, the publisher's activity shows the video.
    if (Advert::MnAdvert::RequestRewarded(*this, [this] { Pay(); })) return;
    ++videosAsked_;
    Advert::ADManager::Instance().ShowVideo("AddCash", "buttonVideo", "GiftCash");
}

void AddCash::GiftCash() {
    // The call-back comes by name, and anything can call a method by name: only a video this
    // button asked for pays, once.
    if (videosAsked_ == 0) {
        Engine::Debug::LogWarning("AddCash on \"" + gameObject().name +
                                  "\": GiftCash without a video asked for; nothing paid");
        return;
    }
    --videosAsked_;
    Pay();
}

void AddCash::Pay() {
    if (!MnPlayer::ins) {
        Engine::Debug::LogError("AddCash: no wallet (MnPlayer) to pay the video's reward");
        return;
    }
    MnPlayer::ins->AddCash(kReward, isPopup, delay);
}

void AddCash::Bind(Engine::TypeBuilder<AddCash>& type) {
    type.Field("isPopup", &AddCash::isPopup)
        .Field("delay", &AddCash::delay)
        .Method("Add", &AddCash::Add)
        .Method("GiftCash", &AddCash::GiftCash);
}

}  // namespace Quarn
