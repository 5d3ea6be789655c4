#pragma once
// Drives a car from the player's axes, read through MnInput every physics step: "Horizontal"
// steers, "Jump" pulls the handbrake, and "Vertical" is the pedal. "Gear" picks what the pedal
// does while it reads other than 0: above 0 the pedal is the throttle, below 0 the brake (which
// backs the car once it stands still), so an on-screen gear lever and pedal drive as expected.
// With "Gear" at 0, as a keyboard or pad leaves it, the pedal's sign picks: up is the
// throttle, down the brake and then reverse.
//
// Given a `script`, the scripted driver keeps the car until the player touches a driving
// control (any of the four axes reads other than 0); from then on the player drives, the script
// is switched off for the rest of the run and a line says so. The script's clock and its log of
// the speed once a second and of impacts go on.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {
class ScriptedDriver;
class Vehicle;
}  // namespace Quarn::Vehicle

namespace Quarn {

// The pedals for a pedal value and a gear value, as the player driver sets them.
struct Pedals {
    float throttle = 0;
    float brake = 0;
};
Pedals PedalsFor(float vertical, float gear);

class PlayerDriver final : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> car;
    Engine::Handle<Vehicle::ScriptedDriver> script;

    // Whether the player has the car (at once without a script).
    bool driving() const { return driving_; }

    void Start() override;
    void FixedUpdate() override;
    static void Bind(Engine::TypeBuilder<PlayerDriver>& type);

private:
    Vehicle::Vehicle* Car() const;

    bool driving_ = false;
};

}  // namespace Quarn
