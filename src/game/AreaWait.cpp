/*
 * Runs a waiting countdown for one occupant at a time. Entering stores the collider in occupant_,
 * FixedUpdate takes time off waitTime while that handle holds, and leaving clears it without
 * touching waitTime, so a return carries on from the time left. When the time runs out, onFinish
 * is raised before the route moves to its next point.
 */
#include "game/AreaWait.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/platform/Log.h"
#include "engine/world/Time.h"
#include "game/MnControlUI.h"
#include "game/MnGPS.h"
#include "game/RefBody.h"
#include "services/MnLocalize.h"

namespace Quarn::Tarnwick {

namespace {
constexpr const char* kBody = "triggerBody";

void SetTextInfo(const std::string& text) {
    if (MnControlUI* control = MnControlUI::ins.Get())
        control->SetTextInfo(text);
    else
        Engine::Debug::LogError("AreaWait: no MnControlUI for the information line");
}
}  // namespace

bool AreaWait::IsPlayer(Engine::Collider& other) {
    if (other.gameObject().name != kBody) return false;
    const auto* body = other.gameObject().GetComponentInParent<RefBody>();
    if (!body) {
        Engine::Debug::LogWarning("AreaWait: the triggerBody entering " + gameObject().name +
                                  " has no RefBody on or above it");
        return false;
    }
    return body->isMine;
}

void AreaWait::OnTriggerEnter(Engine::Collider& other) {
    if (!IsPlayer(other)) return;
    occupant_ = &other;
    // No time still being waited for rounds to -1, so the first step after an entry writes the
    // line afresh.
    shownSeconds_ = -1;
    if (refIndicator) refIndicator->SetActive(false);
    SetColor(1);
    onEnter.Raise();
}

void AreaWait::OnTriggerExit(Engine::Collider& other) {
    // Only the collider stored on entry can empty the zone; the exit of any other volume changes
    // nothing.
    if (occupant_.Get() != &other) return;
    occupant_ = nullptr;
    SetTextInfo("");
    if (refIndicator) refIndicator->SetActive(true);
    SetColor(0);
}

void AreaWait::FixedUpdate() {
    const Engine::Collider* inside = occupant_.Get();
    // A waitTime at or below 0 marks the zone as finished, which keeps onFinish and NextPoint from
    // coming again on later steps or visits.
    if (!inside || waitTime <= 0) return;
    if (!inside->isActiveAndEnabled()) {
        occupant_ = nullptr;  // gone without leaving: a level reset, say
        return;
    }
    // The line is written again only when the whole seconds shown change.
    const long whole = std::lround(waitTime);
    // Rounds to the nearest second: 4.6 s left reads 5, 4.4 reads 4, and the last stretch under
    // half a second reads 0.
    if (whole != shownSeconds_) {
        shownSeconds_ = whole;
        char seconds[24];
        std::snprintf(seconds, sizeof seconds, "%ld", whole);
        SetTextInfo(MnLocalize::Get("WaitHere") + "\n" + seconds);
    }
    waitTime -= Engine::Time::deltaTime();
    if (waitTime > 0) return;
    onFinish.Raise();
    if (MnGPS* gps = MnGPS::ins.Get())
        gps->NextPoint();
    else
        Engine::Debug::LogError("AreaWait: no MnGPS to move the route on");
    SetTextInfo("");
}

void AreaWait::SetColor(int index) {
    if (colors.Length() < 2) {
        if (!warnedColor_)
            Engine::Debug::LogError("AreaWait: colors needs two colours on " + gameObject().name);
        warnedColor_ = true;
        return;
    }
    if (spriteArea) spriteArea->SetColor(colors[index]);
}

void AreaWait::Bind(Engine::TypeBuilder<AreaWait>& type) {
    type.Field("waitTime", &AreaWait::waitTime)
        .Field("refIndicator", &AreaWait::refIndicator)
        .Field("spriteArea", &AreaWait::spriteArea)
        .Field("colors", &AreaWait::colors)
        .Field("onEnter", &AreaWait::onEnter)
        .Field("onFinish", &AreaWait::onFinish);
}

namespace {
const Engine::Registered<AreaWait> registered("AreaWait");
}

}  // namespace Quarn::Tarnwick
