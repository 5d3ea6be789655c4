/*
 * Fills the panel for one body: name and class first, then three figures from the body's Vehicle,
 * each as a bar and as a number. Slots go by position, and one that is absent or empty is skipped
 * without a message. A body without a Vehicle still gets its name and class, while the bars and
 * numbers keep what they showed before.
 */
#include "game/PowersPanel.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "asset/AssetParts.h"
#include "engine/platform/Log.h"
#include "game/MnGarage.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<PowersPanel> registered("PowersPanel");

std::string Fixed(float value, int decimals) {
    // The largest float has 39 digits before the point; with a sign, the point, one decimal and
    // the terminator that makes 43 characters.
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

void SetText(const Array<Engine::Handle<Engine::Text>>& texts, int at, const std::string& value) {
    if (at < texts.Length())
        if (Engine::Text* text = texts[at].Get()) text->SetText(value);
}

void SetSlider(const Array<Engine::Handle<Engine::Slider>>& bars, int at, float value) {
    if (at < bars.Length())
        if (Engine::Slider* bar = bars[at].Get()) bar->SetValue(value);
}
}  // namespace

std::string PowersPanel::ClassLetter(int tier) {
    static constexpr std::string_view kLetters[] = {"D", "C", "B", "A"};
    // A negative tier also gives "A", as the fallback covers both ends of the range.
    return std::string(tier >= 0 && tier < 4 ? kLetters[tier] : "A");
}

void PowersPanel::Set(AssetBody& assetBody) {
    SetText(infos, 0, assetBody.assetName);
    SetText(infos, 1, MnGarage::Named("0Class", ClassLetter(assetBody.tier)));

    const auto* car = assetBody.gameObject().GetComponent<Vehicle::Vehicle>();
    if (!car) {
        Engine::Debug::LogError("PowersPanel: the body " + assetBody.assetName +
                                " has no Vehicle to read its figures from");
        return;
    }
    // A top speed of 200 gives 200 / 250 = 0.8, and 300 gives 1.2, which is passed on uncapped.
    SetSlider(sliders, 0, SpeedRatio(car->maxSpeedKmh()));
    SetSlider(sliders, 1, TorqueRatio(car->peakTorque()));
    SetSlider(sliders, 2, SteeringRatio(car->steeringLock()));
    // The top speed is shown as the car reaches it, in km/h like every speed of the vehicle.
    SetText(labels, 0, Fixed(std::round(car->maxSpeedKmh()), 0) + " Km/h");
    SetText(labels, 1, Fixed(car->peakTorque(), 1));
    SetText(labels, 2, Fixed(car->steeringLock(), 1));
}

void PowersPanel::Bind(Engine::TypeBuilder<PowersPanel>& type) {
    type.Field("infos", &PowersPanel::infos)
        .Field("sliders", &PowersPanel::sliders)
        .Field("labels", &PowersPanel::labels)
        .Field("licences", &PowersPanel::licences);
}

}  // namespace Quarn::Tarnwick
