#pragma once
// A UI world whose input step runs the devices, then the pointer, as the game's does; the
// process-wide axis tables start empty.
#include "engine/input/Input.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UiFixture.h"
#include "input/MnInputGyro.h"
#include "input/MnInputMicrophone.h"
#include "input/MnInputTouch.h"

namespace Quarn::Testing {

class GameInputTest : public Engine::Testing::UiTest {
protected:
    GameInputTest() {
        Engine::Input::Reset();
        MnInputTouch::keys.clear();
        MnInputGyro::keys.clear();
        MnInputMicrophone::keys.clear();
        Engine::Input::Install();
        Engine::PointerInput::Install();
    }
    // A frame with a physics step of 0.02 s in it, and that frame step.
    void UseStepsOf20Ms() {
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(
            static_cast<double>(Engine::Time::fixedDeltaTime())));
    }
};

}  // namespace Quarn::Testing
