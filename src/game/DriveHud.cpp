/*
 * Polls the car each frame and rewrites the two texts only when the rounded speed or the gear
 * differs from what was last shown. Start logs a missing Vehicle once, and Update then returns
 * without a word.
 */
#include "game/DriveHud.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/Log.h"
#include "vehicle/Vehicle.h"

namespace Quarn {

using namespace Engine;

namespace {
const Registered<DriveHud> registered("DriveHud");

Vehicle::Vehicle* CarOf(const Handle<GameObject>& car) {
    GameObject* g = car.Get();
    return g ? g->GetComponent<Vehicle::Vehicle>() : nullptr;
}
}  // namespace

void DriveHud::Start() {
    if (!CarOf(car))
        Debug::LogError("DriveHud on \"" + gameObject().name + "\": its car has no Vehicle");
    Update();
}

void DriveHud::Update() {
    const Vehicle::Vehicle* v = CarOf(car);
    if (!v) return;
    // Rounded before the comparison, so 49.6 and 50.4 both count as 50 and cause no rewrite; -12.6
    // shows as 13.
    const int speed = static_cast<int>(std::lround(std::fabs(v->speedKmh())));
    // shownSpeed_ starts at -1, which an absolute speed cannot equal, so the first pass fills both
    // texts.
    if (speed != shownSpeed_ || v->gear() != shownGear_) Show(speed, v->gear());
}

void DriveHud::Show(int speed, int gear) {
    shownSpeed_ = speed;
    shownGear_ = gear;
    char figure[16];
    std::snprintf(figure, sizeof figure, "%d", speed);
    if (Text* t = speedText.Get()) t->SetText(figure);
    if (gear < 0)
        std::snprintf(figure, sizeof figure, "R");
    else
        std::snprintf(figure, sizeof figure, "%d", gear);
    if (Text* t = gearText.Get()) t->SetText(figure);
}

void DriveHud::Bind(TypeBuilder<DriveHud>& type) {
    type.Field("car", &DriveHud::car)
        .Field("speedText", &DriveHud::speedText)
        .Field("gearText", &DriveHud::gearText);
}

}  // namespace Quarn
