/*
 * Tracks which probes of the player's vehicle lie in the area and reports success once enough are
 * in and the vehicle stands still. The trigger callbacks keep the list inside_ and derive
 * countTrigger from it; a probe entering switches checking_ on through SetSensor, and the last one
 * out switches it off. FixedUpdate makes the winning test in between, and completed_ blocks a
 * second win until the area is empty.
 */
#include "game/AreaPark.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "game/MnAvatar.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"
#include "services/MnLocalize.h"

namespace Quarn::xCommon {

namespace {
constexpr const char* kProbe = "triggerPark";
constexpr int kProbesFilled = 4;
constexpr float kStandingStill = 0.1f;  // km/h, either way

void SetTextInfo(const std::string& text) {
    if (Tarnwick::MnControlUI::ins)
        Tarnwick::MnControlUI::ins->SetTextInfo(text);
    else
        Engine::Debug::LogError("AreaPark: no MnControlUI for the information line");
}
}  // namespace

void AreaPark::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject().name != kProbe) return;
    auto* body = other.gameObject().GetComponentInParent<Tarnwick::RefBody>();
    if (!body) {
        Engine::Debug::LogWarning("AreaPark: the probe has no RefBody on or above it");
        return;
    }
    // Only the player's vehicle parks; each probe counts once.
    if (!body->isMine) return;
    // Empty handles go first, so the count below covers only probes that still resolve.
    std::erase_if(inside_, [](const auto& probe) { return !probe; });
    if (std::ranges::any_of(inside_, [&](const auto& probe) { return probe.Get() == &other; }))
        return;
    inside_.emplace_back(&other);
    countTrigger = static_cast<std::int32_t>(inside_.size());
    // An area that has won the drive wakes again only once the vehicle has left it wholly.
    if (!completed_) {
        // Runs for each new probe until the win, so a later probe also turns the check back on
        // after FixedUpdate gave up for want of a controller.
        SetSensor(other, true);
        SetTextInfo(MnLocalize::Get("ParkHerePerfectly"));
    }
    if (countTrigger >= kProbesFilled) SetColor(1);
}

void AreaPark::OnTriggerExit(Engine::Collider& other) {
    if (other.gameObject().name != kProbe) return;
    auto found =
        std::ranges::find_if(inside_, [&](const auto& probe) { return probe.Get() == &other; });
    if (found == inside_.end()) return;  // never counted: another vehicle's probe
    inside_.erase(found);
    std::erase_if(inside_, [](const auto& probe) { return !probe; });
    countTrigger = static_cast<std::int32_t>(inside_.size());
    // Going from 4 to 3 resets only the colour; the check, the sensor and the text stay until the
    // count reaches 0.
    if (countTrigger >= kProbesFilled) return;
    SetColor(0);
    if (countTrigger > 0) return;
    countTrigger = 0;
    completed_ = false;
    SetSensor(other, false);
    SetTextInfo("");
}

void AreaPark::FixedUpdate() {
    if (!checking_ || countTrigger < kProbesFilled || completed_) return;
    if (!refBody || !refBody->controller) {
        Engine::Debug::LogError("AreaPark: no vehicle controller to read the speed of");
        checking_ = false;
        return;
    }
    if (std::fabs(refBody->controller->speedKmh()) >= kStandingStill) return;
    // A failed drive waits for an offer to resume it; a won one never pays again.
    if (!Tarnwick::MnMission::ins || !Tarnwick::MnMission::ins->IsDriving()) return;
    Engine::Debug::Log("Complete!");
    completed_ = true;
    if (Tarnwick::MnAvatar::ins && Tarnwick::MnAvatar::ins->refBody)
        Tarnwick::MnAvatar::ins->refBody->SetSensor(false);
    if (Tarnwick::MnResultUI::ins)
        Tarnwick::MnResultUI::ins->SetSuccess();
    else
        Engine::Debug::LogError("AreaPark: no MnResultUI to report the parking to");
    // A probe that leaves and returns while others are still inside cannot restart the check,
    // since OnTriggerEnter skips SetSensor once completed_ is set.
    checking_ = false;
}

void AreaPark::SetColor(int index) {
    // Both colours are required even for index 0, as callers pass either index; the flag limits
    // the error to one per component.
    if (colorArea.Length() < 2) {
        if (!warnedColor_)
            Engine::Debug::LogError("AreaPark: colorArea needs two colours on " +
                                    gameObject().name);
        warnedColor_ = true;
        return;
    }
    if (spriteArea) spriteArea->SetColor(colorArea[index]);
}

void AreaPark::SetSensor(Engine::Collider& collider, bool value) {
    checking_ = value;
    if (refIndicator) refIndicator->SetActive(!value);
    // Looked up again from the probe at each call, so FixedUpdate reads the speed of the vehicle
    // whose probe came last.
    refBody = collider.gameObject().GetComponentInParent<Tarnwick::RefBody>();
    if (refBody) refBody->SetSensor(value);
}

void AreaPark::Bind(Engine::TypeBuilder<AreaPark>& type) {
    type.Field("countTrigger", &AreaPark::countTrigger)
        .Field("refIndicator", &AreaPark::refIndicator)
        .Field("spriteArea", &AreaPark::spriteArea)
        .Field("colorArea", &AreaPark::colorArea)
        .Field("refBody", &AreaPark::refBody);
}

namespace {
const Engine::Registered<AreaPark> registered("AreaPark");
}

}  // namespace Quarn::xCommon
