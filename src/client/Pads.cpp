/*
 * Turns SDL's controller and sensor events into input calls on the engine. Handle is the way in:
 * an added device is opened and kept in open_, later axis and button events are passed on under
 * the pad's instance id, and a removed one is closed and dropped. The two name tables decide which
 * buttons and axes get through. An event of a kind handled here counts as taken even when nothing
 * was passed on.
 */
#include "client/Pads.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace Quarn::Client {
using namespace Engine;

const char* PadButtonName(int button) {
    // Indexed by SDL's button numbers, so the order is fixed and the gap for the guide button must
    // stay; numbers past the last give nullptr.
    static constexpr std::array<const char*, SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1> names = {
        "PadA",
        "PadB",
        "PadX",
        "PadY",
        "PadBack",
        nullptr,  // the guide button is the system's
        "PadStart",
        "PadLeftStick",
        "PadRightStick",
        "PadLeftShoulder",
        "PadRightShoulder",
        "PadUp",
        "PadDown",
        "PadLeft",
        "PadRight"};
    return button >= 0 && button < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(button)]
               : nullptr;
}

const char* PadAxisName(int axis) {
    static constexpr std::array<const char*, SDL_CONTROLLER_AXIS_MAX> names = {
        "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
    return axis >= 0 && axis < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(axis)]
               : nullptr;
}

float PadAxisValue(int axis, int value) {
    // SDL's range is lopsided: -32768 / 32767 is just below -1, so it is clamped. A left stick
    // pushed fully up reads -32768 and comes out as 1.
    const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

Pads::Pads() {
    // Pads plugged in now arrive as events of the first pump.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        started_ = true;
    } else {
        Debug::Log(std::string("Game pads cannot be read here (") + SDL_GetError() + ")");
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    // Takes the first accelerometer that opens; one that fails leaves the pointer null and the
    // search goes on.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
    if (accelerometer_) Device::SetSupportsGyroscope(true);
}

Pads::~Pads() {
    for (const Open& p : open_) SDL_GameControllerClose(p.controller);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Pads::Plugged(int deviceIndex) {
    // An added event carries a device index, while the later events carry the instance id. open_
    // is searched by the id, so a pad announced twice is opened once.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 ||
        std::any_of(open_.begin(), open_.end(), [&](const Open& p) { return p.id == id; }))
        return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Debug::LogWarning(std::string("A game pad was plugged in but cannot be opened (") +
                          SDL_GetError() + ")");
        return;
    }
    open_.push_back({id, c});
    Input::InjectPadConnected(id, true);
    // What it holds already counts at once; later changes come as events.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const Sint16 v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
        if (v != 0) Input::InjectPadAxis(id, PadAxisName(a), PadAxisValue(a, v));
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name = PadButtonName(b);
        if (name && SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)))
            Input::InjectPadButton(id, name, true);
    }
}

void Pads::Unplugged(SDL_JoystickID id) {
    const auto p =
        std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
    // A pad that could not be opened was never listed, so its removal passes without a word to the
    // engine.
    if (p == open_.end()) return;
    SDL_GameControllerClose(p->controller);
    open_.erase(p);
    Input::InjectPadConnected(id, false);
}

bool Pads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Plugged(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Unplugged(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* name = PadAxisName(e.caxis.axis))
                Input::InjectPadAxis(e.caxis.which, name,
                                     PadAxisValue(e.caxis.axis, e.caxis.value));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = PadButtonName(e.cbutton.button))
                Input::InjectPadButton(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_SENSORUPDATE:
            // SDL gives metres per second squared, so a reading of 9.80665 becomes 1 g. Events of
            // other sensors are taken but dropped.
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
                Input::InjectAcceleration({e.sensor.data[0] / SDL_STANDARD_GRAVITY,
                                           e.sensor.data[1] / SDL_STANDARD_GRAVITY,
                                           e.sensor.data[2] / SDL_STANDARD_GRAVITY});
            return true;
        default:
            return false;
    }
}

}  // namespace Quarn::Client
