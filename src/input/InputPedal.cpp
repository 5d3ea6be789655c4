/*
 * Work notes that it has written, so OnDisable zeroes the two axes only after a write and
 * otherwise leaves other controls' values alone.
 */
#include "input/InputPedal.h"

#include <cmath>

#include "engine/input/Input.h"
#include "input/MnInputTouch.h"

namespace Quarn {

void InputPedal::Work() {
    const float value = Engine::Input::GetAxis("Vertical");
    // At 0 neither test holds: readings of 0.5, 0, -0.4 give gears 1, 1, -1.
    if (value > 0) gear = 1;
    if (value < 0) gear = -1;
    MnInputTouch::KeySetValue("Vertical", std::fabs(value));
    MnInputTouch::KeySetValue("Gear", gear);
    wrote_ = true;
}

void InputPedal::OnDisable() {
    if (!wrote_) return;
    MnInputTouch::KeySetValue("Vertical", 0);
    MnInputTouch::KeySetValue("Gear", 0);
    wrote_ = false;
}

void InputPedal::Bind(Engine::TypeBuilder<InputPedal>& type) {
    type.Field("gear", &InputPedal::gear).Method("Work", &InputPedal::Work);
}

namespace {
const Engine::Registered<InputPedal> registered("InputPedal");
}

}  // namespace Quarn
