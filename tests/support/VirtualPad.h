#pragma once
// A virtual game pad through SDL's virtual joystick, with every button and axis of a game
// controller; SDL sees its values only after its next event pump.
#include <SDL.h>

namespace Quarn::Engine::Testing {

// Plugged in when made (check `joystick`), its triggers let go; unplugged when it goes.
struct VirtualPad {
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return;
        id = SDL_JoystickGetDeviceInstanceID(index);
        joystick = SDL_JoystickOpen(index);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    ~VirtualPad() { Unplug(); }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) const {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
    }
    void Button(SDL_GameControllerButton button, bool down) const {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void Unplug() {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        joystick = nullptr;
    }
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
};

}  // namespace Quarn::Engine::Testing
