/*
 * Draws one signed turning speed at the start, then each frame lines up the sky's camera and adds
 * that frame's turn to the layers.
 */
#include "ui/BoxSky.h"

#include "core/MnTime.h"
#include "engine/math/Random.h"

namespace Quarn {

void BoxSky::Layer::Bind(Engine::TypeBuilder<Layer>& type) {
    type.Field("pivot", &Layer::pivot).Field("rotation", &Layer::rotation);
}

void BoxSky::Start() {
    valueRotation = Engine::Random::Range(-maxRotation, maxRotation);
}

void BoxSky::Update() {
    Engine::Camera* main = Engine::Camera::main();
    if (cam && main) {
        cam->transform().SetLocalRotation(main->transform().rotation());
        cam->SetFieldOfView(main->fieldOfView());
    }
    // Tested after the camera is lined up, so a sky that does not turn still follows the view.
    if (valueRotation == 0) return;
    vectorRotation.y = valueRotation * MnTime::deltaTime;
    for (int i = 0; i < layer.Length(); ++i) {
        const Layer& l = layer[i];
        if (!l.pivot) continue;
        // At 0.5 degrees a second, a frame of 0.02 seconds turns a layer with share 2 by 0.02
        // degrees.
        l.pivot->SetLocalEulerAngles(l.pivot->localEulerAngles() + vectorRotation * l.rotation);
    }
}

void BoxSky::Bind(Engine::TypeBuilder<BoxSky>& type) {
    type.Field("cam", &BoxSky::cam)
        .Field("maxRotation", &BoxSky::maxRotation)
        .Field("layer", &BoxSky::layer);
}

namespace {
const Engine::Registered<BoxSky> registered("BoxSky");
}

}  // namespace Quarn
