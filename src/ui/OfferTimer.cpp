#include "ui/OfferTimer.h"

#include <cstdio>
#include <ctime>

namespace Quarn {

void OfferTimer::Awake() {
    label = gameObject().GetComponent<Engine::Text>();
    const std::time_t t = Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now()));
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_mday += 1;
    local.tm_hour = endHour;
    local.tm_min = local.tm_sec = 0;
    local.tm_isdst = -1;
    endTime = Clock::from_time_t(std::mktime(&local));
}

void OfferTimer::Update() {
    if (remainingTime < Clock::duration::zero() && target) target->SetActive(false);
    remainingTime = endTime - now();
    // Past the deadline the label stays at zero rather than counting into negative figures;
    // a part of a second left shows as no seconds.
    const long long shown =
        remainingTime < Clock::duration::zero()
            ? 0
            : std::chrono::duration_cast<std::chrono::seconds>(remainingTime).count();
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
