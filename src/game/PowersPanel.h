#pragma once
// The garage's information panel: the name and licence class of the body on the stand, and
// bars and figures of its top speed, torque and steering, read from the settings of its
// vehicle (a car standing on the stand reads 0 in its live figures). The bars are sliders:
// a slider's own range decides how far a figure fills it.
#include <string>

#include "common/Array.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Quarn::Tarnwick {

class AssetBody;

class PowersPanel : public Engine::Component {
public:
    Array<Engine::Handle<Engine::Text>> infos;           // name, class
    Array<Engine::Handle<Engine::Slider>> sliders;       // top speed, torque, steering
    Array<Engine::Handle<Engine::Text>> labels;          // the same figures as numbers
    Array<Engine::Handle<Engine::GameObject>> licences;  // the classes' badges; Set leaves them

    // Shows this body; its figures come from the Vehicle on the body's object.
    void Set(AssetBody& assetBody);

    // The licence class of a tier: 0 "D", 1 "C", 2 "B", 3 and beyond "A".
    static std::string ClassLetter(int tier);
    // The bars' figures, each before its slider clamps it.
    static float SpeedRatio(float maxSpeedKmh) { return maxSpeedKmh / 250; }
    static float TorqueRatio(float peakTorque) { return peakTorque / 3000; }
    static float SteeringRatio(float steeringLock) { return steeringLock / 45; }

    static void Bind(Engine::TypeBuilder<PowersPanel>& type);
};

}  // namespace Quarn::Tarnwick
