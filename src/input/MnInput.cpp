/*
 * Tries the sources in turn: touch 0.3 with hardware 1 gives 0.3, while touch 0 gives 1.
 */
#include "input/MnInput.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflection.h"
#include "input/MnInputGyro.h"
#include "input/MnInputTouch.h"

namespace Quarn {

float MnInput::KeyGetValue(std::string_view key) {
    if (const float touch = AxisValue(MnInputTouch::keys, key); touch != 0) return touch;
    if (const float hardware = Engine::Input::GetAxis(key); hardware != 0) return hardware;
    // A name missing from the tilt table as well comes out as 0.
    return AxisValue(MnInputGyro::keys, key);
}

namespace {
const Engine::Registered<MnInput> registered("MnInput");
}

}  // namespace Quarn
