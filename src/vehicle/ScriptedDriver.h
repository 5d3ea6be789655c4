#pragma once
// Drives a car by a timed list of inputs from scene data, as a test drive or a demo does: each
// entry holds from its time (seconds since the driver started, in physics steps) until the
// next. It logs the car's speed once a second and every impact the car reports, and goes on
// logging them after a player takes the car over (see KeepTime).
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Vehicle {

class Vehicle;

struct DriveInput {
    float at = 0;  // seconds
    float steering = 0;
    float throttle = 0;
    float brake = 0;
    float handbrake = 0;
    static void Bind(Engine::TypeBuilder<DriveInput>& type);
};

class ScriptedDriver final : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> car;
    std::vector<DriveInput> inputs;  // in time order
    bool logSpeed = true;

    double elapsed() const { return elapsed_; }

    // Counts one physics step of the driver's time and logs the car's speed at each whole
    // second. The player driver calls it for every step it drives in the script's place, so a
    // run's log tells the whole drive.
    void KeepTime();

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<ScriptedDriver>& type);

private:
    Vehicle* Car() const;
    void OnImpact(float impulse);

    double elapsed_ = 0;
    std::size_t next_ = 0;
    long long loggedSecond_ = 0;
    Engine::Handle<Engine::Component> listening_;
};

}  // namespace Quarn::Vehicle
