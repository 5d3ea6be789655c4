/*
 * Routes requests to the interstitial or the rewarded group and sends the groups' notifications to
 * the current receiver. Start subscribes to both groups and OnDestroy unsubscribes. A caller sets
 * the receiver before it asks for an advert, since a show notification arrives during the request
 * itself. The receiver's three calls are kept together and replaced together.
 */
#include "advertising/MnAdvert.h"

#include <utility>

#include "engine/platform/Log.h"

namespace Quarn::Advert {

// A missing group gives a warning and null, which the four show methods turn into false.
xAdvert* MnAdvert::Group(const Engine::Handle<xAdvert>& group, const char* name) const {
    xAdvert* g = group.Get();
    if (!g) Engine::Debug::LogWarning(std::string("MnAdvert: no ") + name + " advert group");
    return g;
}

bool MnAdvert::TryShowInterstitial() {
    xAdvert* g = Group(interstitial, "interstitial");
    return g && g->TryShow();
}

bool MnAdvert::TryShowRewarded() {
    xAdvert* g = Group(rewarded, "rewarded");
    return g && g->TryShow();
}

bool MnAdvert::ShowInterstitial(int id) {
    xAdvert* g = Group(interstitial, "interstitial");
    return g && g->ShowSlot(id);
}

bool MnAdvert::ShowRewarded(int id) {
    xAdvert* g = Group(rewarded, "rewarded");
    return g && g->ShowSlot(id);
}

void MnAdvert::SetReceiver(Engine::Component& owner, std::function<void()> show,
                           std::function<void()> close, std::function<void()> reward) {
    const Engine::Handle<Engine::Component> weak(&owner);
    // Wraps each call with a check made when the notification arrives, not when the receiver is
    // set, because the component may be destroyed while its advert is on screen.
    const auto hold = [this, weak](std::function<void()> call) -> std::function<void()> {
        return [this, weak, call = std::move(call)] {
            if (!weak) {
                Engine::Debug::LogWarning(
                    "MnAdvert: the advert's receiver is gone; its notifications are dropped");
                // This overwrites the very function that is running. It works because OnShow,
                // OnClose and OnReward run a local copy, which keeps the captures alive until the
                // return. Resetting all three also means the warning is logged once and not for
                // each later notification.
                onShow = onClose = onReward = [] {};
                return;
            }
            if (call) call();
        };
    };
    onShow = hold(std::move(show));
    onClose = hold(std::move(close));
    onReward = hold(std::move(reward));
}

bool MnAdvert::RequestRewarded(Engine::Component& owner, std::function<void()> reward) {
    MnAdvert* manager = ins.Get();
    if (!manager) return false;
    manager->SetReceiver(owner, {}, {}, std::move(reward));
    // No ready video still returns true: the result tells whether a manager took the request, not
    // whether a video showed. The caller stays the receiver either way.
    if (!manager->TryShowRewarded())
        Engine::Debug::Log("MnAdvert: no rewarded video ready for " + owner.gameObject().name);
    return true;
}

// Each runs a copy: the receiver may replace itself from inside its call.
void MnAdvert::OnShow() {
    const auto call = onShow;
    if (call) call();
}

void MnAdvert::OnClose() {
    const auto call = onClose;
    if (call) call();
}

void MnAdvert::OnReward() {
    const auto call = onReward;
    if (call) call();
}

void MnAdvert::Start() {
    RegisterGroups(true);
}

void MnAdvert::OnDestroy() {
    RegisterGroups(false);
}

void MnAdvert::RegisterGroups(bool value) {
    // Makes a repeated call harmless to the lists: without it a second registration would deliver
    // each notification twice.
    if (value == isRegistered_) return;
    isRegistered_ = value;
    const auto follow = [this, value](xAdvert* group, Engine::Notification<>& list,
                                      void (MnAdvert::*handler)()) {
        if (!group) return;
        if (value)
            list.Add(this, handler);
        else
            list.Remove(this, handler);
    };
    // The handle is read anew on both calls, so a group already destroyed at OnDestroy time is
    // passed over.
    if (xAdvert* g = interstitial.Get()) {
        follow(g, g->onShow, &MnAdvert::OnShow);
        follow(g, g->onClose, &MnAdvert::OnClose);
    }
    if (xAdvert* g = rewarded.Get()) {
        follow(g, g->onShow, &MnAdvert::OnShow);
        follow(g, g->onClose, &MnAdvert::OnClose);
        follow(g, g->onReward, &MnAdvert::OnReward);
    }
}

void MnAdvert::Bind(Engine::TypeBuilder<MnAdvert>& type) {
    type.Field("interstitial", &MnAdvert::interstitial).Field("rewarded", &MnAdvert::rewarded);
}

namespace {
const Engine::Registered<MnAdvert> registered("MnAdvert");
}

}  // namespace Quarn::Advert
