#pragma once
// Game pads and the accelerometer through SDL. A pad is opened when it is plugged in (those
// plugged in at start come the same way) and works from that frame on; unplugged, it is closed
// and the engine lets go of its buttons and reads its sticks as 0. Its sticks, triggers and
// buttons go to the engine's pad of the same id (the joystick's instance id): the sticks -1..1
// with up and right positive, the triggers 0..1. The accelerometer, where the machine has one,
// is read in g; the engine is told the machine can tilt.
#include <SDL.h>

#include <vector>

namespace Quarn::Client {

class Pads {
public:
    Pads();
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Takes a pad's or the sensor's event; false for any other.
    bool Handle(const SDL_Event& e);
    int openCount() const { return static_cast<int>(open_.size()); }
    bool hasAccelerometer() const { return accelerometer_ != nullptr; }

private:
    struct Open {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    void Plugged(int deviceIndex);
    void Unplugged(SDL_JoystickID id);

    bool started_ = false;
    std::vector<Open> open_;
    SDL_Sensor* accelerometer_ = nullptr;
};

// The engine's names of a pad's button and axis, or nullptr for one it lacks.
const char* PadButtonName(int button);
const char* PadAxisName(int axis);
// An SDL axis value as the engine reads it: Y turned over so that up is positive.
float PadAxisValue(int axis, int value);

}  // namespace Quarn::Client
