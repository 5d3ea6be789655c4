/*
 * Fixes the deadline once on waking, then works out the time left from the clock on each update,
 * so frame times add no drift.
 */
#include "ui/OfferTimer.h"

#include <cstdio>

namespace Quarn {

void OfferTimer::Awake() {
    label = gameObject().GetComponent<Engine::Text>();
    const std::time_t t = now();
    std::tm local{};
    localtime_r(&t, &local);
    // mktime carries fields that overflow, so 32 January becomes 1 February.
    local.tm_mday += 1;
    local.tm_hour = endHour;
    local.tm_min = local.tm_sec = 0;
    // -1 makes mktime decide whether daylight saving applies at the deadline.
    local.tm_isdst = -1;
    endTime = std::mktime(&local);
}

void OfferTimer::Update() {
    // Tests the previous update's figure, so the target goes one update after the time first turns
    // negative.
    if (remainingTime < 0 && target) target->SetActive(false);
    remainingTime = static_cast<long long>(std::difftime(endTime, now()));
    // Past the deadline the label stays at zero rather than counting into negative figures.
    const long long shown = remainingTime < 0 ? 0 : remainingTime;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", shown / 3600, shown / 60 % 60,
                  shown % 60);
    if (label) label->SetText(text);
}

void OfferTimer::Bind(Engine::TypeBuilder<OfferTimer>& type) {
    type.Field("target", &OfferTimer::target).Field("endHour", &OfferTimer::endHour);
}

namespace {
const Engine::Registered<OfferTimer> registered("OfferTimer");
}

}  // namespace Quarn
