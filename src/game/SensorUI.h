#pragma once
// The HUD's parking-sensor display: the front and rear indicators blend from the danger colour
// to the clear one with the player vehicle's sensor ratios.
#include "common/Array.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Image.h"

namespace Quarn::xCommon {

class SensorUI : public Engine::Component {
public:
    Array<Engine::Color> color;                  // 0 danger, 1 clear
    Array<Engine::Handle<Engine::Image>> image;  // 0 front, 1 rear

    // A frame without a player vehicle or sensor is left alone; arrays shorter than two are
    // one error line, not one a frame.
    void Update() override;

    static void Bind(Engine::TypeBuilder<SensorUI>& type);

private:
    bool warned_ = false;
};

}  // namespace Quarn::xCommon
