/*
 * Draws the route read-out after the frame's updates from static values of ArrowGps: the turn
 * chooses between the arrow and the turn-around sign, and the distance fills the text. Start
 * switches the component and its UI off when the mission mode is 0; otherwise LateUpdate shows or
 * hides the UI with the route and goes no further without one.
 */
#include "game/HudGPS.h"

#include <cmath>

#include "game/ArrowGps.h"
#include "game/MnGPS.h"
#include "game/MnMission.h"

namespace Quarn::Tarnwick {

namespace {
template <class T>
void SetActive(const Engine::Handle<T>& object, bool value) {
    if (T* o = object.Get()) {
        Engine::GameObject& g = o->gameObject();
        if (g.activeSelf() != value) g.SetActive(value);
    }
}
}  // namespace

void HudGPS::Start() {
    if (MnMission::mode != 0) return;
    SetEnabled(false);
    if (refUI) refUI->SetActive(false);
}

void HudGPS::LateUpdate() {
    const MnGPS* gps = MnGPS::ins.Get();
    const bool route = gps && gps->pointCurrent;
    if (Engine::GameObject* ui = refUI.Get(); ui && ui->activeSelf() != route) ui->SetActive(route);
    if (!route) return;
    const float quarter = ArrowGps::eulerGps90.z;
    if (refArrow) refArrow->SetLocalEulerAngles(ArrowGps::eulerGps90);
    // The comparison is exact, so the sign appears for 180 only; -180 would show the arrow.
    SetActive(refArrow, quarter != 180.0f);
    SetActive(refArrowBack, quarter == 180.0f);
    if (textDistance) textDistance->SetText(Distance(ArrowGps::distance));
}

std::string HudGPS::Distance(float metres) {
    // For 1237 m, 123.7 rounds to 123 + 1 = 124, and the fixed zero makes it "1240 m".
    return std::to_string(std::lround(metres * 0.1f)) + "0 m";
}

void HudGPS::Bind(Engine::TypeBuilder<HudGPS>& type) {
    type.Field("textDistance", &HudGPS::textDistance)
        .Field("refArrow", &HudGPS::refArrow)
        .Field("refArrowBack", &HudGPS::refArrowBack)
        .Field("refUI", &HudGPS::refUI)
        .Field("minDistance", &HudGPS::minDistance);
}

namespace {
const Engine::Registered<HudGPS> registered("HudGPS");
}

}  // namespace Quarn::Tarnwick
