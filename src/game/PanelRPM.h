#pragma once
// A gauge of the player vehicle's engine speed (revolutions per minute): the value eases towards
// the source each frame, and the gauge's tween shows where it lies between valueMin and valueMax.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"

namespace Quarn::Tarnwick {

class PanelRPM : public Engine::Component {
public:
    float valueMin = 0;
    float valueMax = 1;
    Engine::Handle<Tween::TweenBase> tween;

    void Start() override;  // a gauge without its tween is an error line
    void Update() override;

    static void Bind(Engine::TypeBuilder<PanelRPM>& type);

private:
    float valueCurrent = 0;
};

}  // namespace Quarn::Tarnwick
