#pragma once
// The keyboard's pedal for the "Hardware" control mode: the driving game reads one pedal axis
// and a gear axis that picks what the pedal does, while a keyboard or pad has only the one
// signed "Vertical" axis. While enabled, each frame this writes into the touch table "Vertical"
// as the size of the hardware axis and "Gear" as its sign, the sign held while the axis is
// released, so Up drives and Down brakes and then reverses. The level keeps it off and the
// "Hardware" control mode's listener switches it on; switched off, it leaves both at 0.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class InputPedal final : public Engine::Component {
public:
    // The gear held while the axis reads 0: forwards until the first press backwards.
    float gear = 1;

    void Update() override { Work(); }
    void OnDisable() override;

    // Reads the hardware axis and writes the pedal and the gear.
    void Work();

    static void Bind(Engine::TypeBuilder<InputPedal>& type);

private:
    bool wrote_ = false;
};

}  // namespace Quarn
