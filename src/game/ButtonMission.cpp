/*
 * Ties one entry of the mission table to a button on the map. Awake looks the entry up, OnEnable
 * reads the stored unlock flag, and Setup draws the result. A locked mission opens through a
 * rewarded video, along one of two paths that both end in Unlock: a callback handed to
 * RequestRewarded, or GiftMap called by name. ButtonSelect puts the choice into MnMission's shared
 * fields before it fills the popup.
 */
#include "game/ButtonMission.h"

#include <string>

#include "advert/ADManager.h"
#include "advertising/MnAdvert.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "game/MissionTable.h"
#include "game/MnMission.h"
#include "game/MnPopMission.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonMission> registered("ButtonMission");

void SetActive(const Engine::Handle<Engine::GameObject>& object, bool value) {
    if (Engine::GameObject* g = object.Get()) g->SetActive(value);
}
}  // namespace

void ButtonMission::Awake() {
    asset_ = MissionAt(index);
    if (!asset_) {
        Engine::Debug::LogWarning("ButtonMission \"" + gameObject().name + "\": no mission at " +
                                  std::to_string(index) + " in the mission table; hidden");
        gameObject().SetActive(false);
    }
}

void ButtonMission::OnEnable() {
    // Awake has already hidden such a button; this hides it again if something activates the
    // object later.
    if (!asset_) {
        gameObject().SetActive(false);
        return;
    }
    // Setup draws from this field, not from the store, so it has to be read first.
    isUnlocked_ = IsUnlodcked();
    Setup();
}

bool ButtonMission::IsUnlodcked() const {
    return Engine::PlayerPrefs::GetInt(Key(index), 0) == 1;
}

void ButtonMission::Setup() {
    if (!asset_) return;
    if (Engine::Text* t = textHeader.Get()) t->SetText(MnLocalize::Get(asset_->TermHeader()));
    if (Engine::Image* i = imageMission.Get()) i->SetSprite(asset_->sprite);
    SetActive(refLock, !isUnlocked_);
    SetActive(refScore, isUnlocked_);
    // Under the lock only the lock's own control takes a press, the keyboard's included.
    if (auto* control = gameObject().GetComponent<Engine::Selectable>())
        control->SetInteractable(isUnlocked_);
    int score = 0;
    if (MnSave::ins) {
        const auto& scores = MnSave::ins->mission.score;
        // Scores are indexed by the entry's id, not by the button's place in the table. With 5
        // scores stored, id 5 is out of range and shows 0, as a missing save does.
        if (asset_->id < scores.Length()) score = scores[asset_->id];
    }
    if (Engine::Text* t = textScore.Get()) t->SetText(std::to_string(score));
    Engine::Debug::Log("Map: " + gameObject().name +
                       (isUnlocked_ ? " open, score " + std::to_string(score) : " locked"));
}

void ButtonMission::LockMap() {
    // Through the rewarded advert group; without one, the publisher's activity shows the video.
    if (Advert::MnAdvert::RequestRewarded(*this, [this] { Unlock(); })) return;
    // Counted before the call, so that GiftMap finds the request even if it is called back while
    // ShowVideo is still running. The path above needs no count, because its callback goes
    // straight to Unlock.
    ++videosAsked_;
    const std::string& name = gameObject().name;
    Advert::ADManager::Instance().ShowVideo("LockMap", name, "GiftMap", name);
}

void ButtonMission::GiftMap() {
    // Anything can call a method by name: only a video this button asked for unlocks.
    if (videosAsked_ == 0) {
        Engine::Debug::LogWarning("ButtonMission \"" + gameObject().name +
                                  "\": GiftMap without a video asked for; nothing unlocked");
        return;
    }
    // Each reward uses up one request: after two videos asked for, two calls unlock and a third is
    // refused.
    --videosAsked_;
    Unlock();
}

void ButtonMission::Unlock() {
    Engine::PlayerPrefs::SetInt(Key(index), 1);
    Engine::PlayerPrefs::Save();
    // Must change before Setup, which would otherwise draw the lock again.
    isUnlocked_ = true;
    Setup();
}

void ButtonMission::ButtonSelect() {
    MnMission::mode = 1;
    MnMission::indexCurrent = index;
    MnMission::asset = asset_;
    Messenger::Messenger::Broadcast("refPopMission", true);
    MnPopMission::ins->SetMission(asset_);
}

void ButtonMission::Bind(Engine::TypeBuilder<ButtonMission>& type) {
    type.Field("index", &ButtonMission::index)
        .Field("textHeader", &ButtonMission::textHeader)
        .Field("imageMission", &ButtonMission::imageMission)
        .Field("refLock", &ButtonMission::refLock)
        .Field("refScore", &ButtonMission::refScore)
        .Field("textScore", &ButtonMission::textScore)
        .Method("ButtonSelect", &ButtonMission::ButtonSelect)
        .Method("LockMap", &ButtonMission::LockMap)
        .Method("GiftMap", &ButtonMission::GiftMap)
        .Method("Setup", &ButtonMission::Setup);
}

}  // namespace Quarn::Tarnwick
