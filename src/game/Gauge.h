#pragma once
// A gauge of the HUD: its value eases towards a reading of the player vehicle each frame, and
// the gauge's tween (a needle or a bar) shows where the value lies between valueMin and valueMax.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Tarnwick {

class Gauge : public Engine::Component {
public:
    float valueMin = 0;
    float valueMax = 1;
    Engine::Handle<Tween::TweenBase> tween;

    void Start() override;  // a gauge without its tween is an error line
    void Update() override;

protected:
    template <class T>
    static void BindGauge(Engine::TypeBuilder<T>& type) {
        type.Field("valueMin", &Gauge::valueMin)
            .Field("valueMax", &Gauge::valueMax)
            .Field("tween", &Gauge::tween);
    }

private:
    // The kind's name, for error lines.
    virtual const char* Kind() const = 0;
    virtual float Reading(const Vehicle::Vehicle& vehicle) const = 0;

    float valueCurrent = 0;
};

}  // namespace Quarn::Tarnwick
