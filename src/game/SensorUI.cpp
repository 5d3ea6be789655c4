/*
 * Colours the two indicators each frame from the ratios SensorPark last worked out, reached
 * through MnAvatar's refBody. When the vehicle or its sensor is missing, the images keep their
 * last colours.
 */
#include "game/SensorUI.h"

#include "engine/platform/Log.h"
#include "game/MnAvatar.h"
#include "game/SensorPark.h"

namespace Quarn::xCommon {

void SensorUI::Update() {
    if (color.Length() < 2 || image.Length() < 2) {
        if (!warned_)
            Engine::Debug::LogError("SensorUI: color and image need two elements on " +
                                    gameObject().name);
        // This is never cleared, so each component logs at most once.
        warned_ = true;
        return;
    }
    if (!Tarnwick::MnAvatar::ins || !Tarnwick::MnAvatar::ins->refBody) return;
    const SensorPark* sensor = Tarnwick::MnAvatar::ins->refBody->sensorPark.Get();
    if (!sensor) return;
    // Ratio 0 gives the first colour and 1 the second; 0.6 lies 60 percent of the way.
    if (image[0]) image[0]->SetColor(Engine::Color::Lerp(color[0], color[1], sensor->ratioFront));
    if (image[1]) image[1]->SetColor(Engine::Color::Lerp(color[0], color[1], sensor->ratioBack));
}

void SensorUI::Bind(Engine::TypeBuilder<SensorUI>& type) {
    type.Field("color", &SensorUI::color).Field("image", &SensorUI::image);
}

namespace {
const Engine::Registered<SensorUI> registered("SensorUI");
}

}  // namespace Quarn::xCommon
