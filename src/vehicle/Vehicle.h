#pragma once
// A car: the rigid body on its object rides on raycast wheels, driven by an engine through an
// automatic gearbox. It serves the player's car and the traffic's alike; whoever drives sets
// the inputs, which act from the next physics step on.
//
// The template sets it up: a Rigidbody on the same object (its origin is the centre of mass,
// so a chassis box placed above it makes the car hard to tip), and wheel objects whose places
// are the wheel centres with the suspension at its rest length. Settings are SI units except
// speeds (km/h) and angles (degrees); a setting that is not finite, or negative (or zero, where
// the car could not run on it), is a load error naming file and line.
//
// The pedals work as an automatic car's: the brake at a standstill drives backwards (so a
// player can reverse into a parking space), and the throttle brakes while rolling backwards.
// A car that stands still with no input but the handbrake falls asleep as other bodies do, so
// parked traffic costs nothing; an input or a blow wakes it.
//
// What is drawn of a wheel is its place's first child: each frame the car steers it about the
// place's up axis, rolls it about its axle by the distance it rolled, and lowers or raises it
// along the place's down axis with the suspension, from the pose the template gave it. It
// blends the last two physics steps by the body's drawn share, as the body itself is drawn.
// The place itself stays put: it is where the suspension rests.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"
#include "vehicle/Powertrain.h"

namespace Quarn::Vehicle {

struct WheelSettings {
    Engine::Handle<Engine::GameObject> place;  // the wheel's centre
    bool steered = false;
    bool driven = false;
    bool handbrake = false;  // held by the handbrake
    static void Bind(Engine::TypeBuilder<WheelSettings>& type);
};

struct WheelState {
    bool contact = false;
    float slip = 0;           // 0 while the tyre grips, towards 1 as it slides or spins
    Engine::Vector3 point{};  // where it touches the ground, while it does
};

enum class Indicator : std::int32_t { Off, Left, Right, Hazard };

// What a car struck: the other collider and the impulse of the contact's hardest step so far.
struct Impact {
    Engine::Handle<Engine::Collider> other;
    float impulse = 0;
    Engine::Vector3 point{};
};

class Vehicle final : public Engine::Component {
public:
    static constexpr int kMaxWheels = 8;
    static constexpr int kMaxStruck = 8;  // colliders a car can be touching and have struck

    Vehicle();
    ~Vehicle() override;

    // Inputs: steering -1 (left) .. 1 (right), the pedals 0..1. Values outside are clamped; a
    // non-finite one is refused with an error line.
    void SetSteering(float value);
    void SetThrottle(float value);
    void SetBrake(float value);
    void SetHandbrake(float value);
    void SetInputs(float steering, float throttle, float brake, float handbrake);
    float steering() const { return steering_; }
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float handbrake() const { return handbrake_; }

    // Outputs of the last physics step.
    float speedKmh() const { return speedKmh_; }  // negative while rolling backwards
    float maxSpeedKmh() const { return maxSpeed_; }
    float engineTorque() const { return engineTorque_; }  // N·m
    float engineRpm() const { return engineRpm_; }
    float idleRpm() const { return idleRpm_; }
    float maxRpm() const { return maxRpm_; }
    int gear() const { return gear_; }                      // 1.. forward, -1 reverse
    float steeringAngle() const { return steeringAngle_; }  // degrees, right positive
    // What the settings make of the car, whatever it is doing (the live figures read 0 on a
    // stand): the torque curve's peak (N·m) and the steering lock at a standstill (degrees).
    float peakTorque() const;
    float steeringLock() const { return steeringLock_; }
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    const WheelState& wheel(int index) const { return state_.at(static_cast<std::size_t>(index)); }
    bool grounded() const;  // any wheel touches

    // Lights.
    bool lowBeam() const { return lowBeam_; }
    void SetLowBeam(bool on) { lowBeam_ = on; }
    bool highBeam() const { return highBeam_; }
    void SetHighBeam(bool on) { highBeam_ = on; }
    bool brakeLights() const { return brakeLights_; }
    bool reverseLights() const { return gear_ < 0; }
    Indicator indicator() const { return indicator_; }
    void SetIndicator(Indicator value);
    // Runs 0..1 once a second from when the indicator was set; lit in its first half.
    float blinkPhase() const { return blinkPhase_; }
    bool indicatorLit(Indicator side) const;

    // Raised once per impact with anything but a trigger or the ground whose impulse (N·s)
    // passes impactThreshold; lastImpact() tells what was struck.
    Engine::BasicHook<float> onImpact;
    const Impact& lastImpact() const { return lastImpact_; }
    int groundLayers() const { return groundLayers_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

    static void Bind(Engine::TypeBuilder<Vehicle>& type);

private:
    struct Rig;
    bool CheckInput(float value, const char* name) const;
    bool HasInput() const;  // any but the handbrake, which a sleeping car keeps
    void Drive(float seconds, float forwardSpeed);
    void KeepWheelSteps();  // what the drawn wheels blend, after each step
    void Struck(const Engine::Collision& collision);

    // Settings (scene data).
    std::vector<WheelSettings> wheels_;
    float wheelRadius_ = 0.31f;
    float suspensionLength_ = 0.2f;
    float suspensionStiffness_ = 32000;  // N/m per wheel
    float suspensionDamping_ = 2600;     // N·s/m per wheel
    float frictionSlip_ = 1.05f;         // tyre grip: force over load
    float rollInfluence_ = 0.25f;        // of the tyres' sideways push that leans the body
    float mass_ = 1150;                  // kg, set on the body
    std::vector<float> torqueCurve_{120, 138, 148, 150, 146, 135, 118};
    float idleRpm_ = 900;
    float maxRpm_ = 6500;
    float upshiftRpm_ = 6000;
    float downshiftRpm_ = 2600;
    std::vector<float> gearRatios_{3.45f, 2.05f, 1.4f, 1.05f, 0.85f};
    float reverseRatio_ = 3.3f;
    float finalDrive_ = 4.1f;
    float maxSpeed_ = 170;              // km/h
    float maxReverseSpeed_ = 30;        // km/h
    float airDrag_ = 0.36f;             // N per (m/s)²
    float rollingResistance_ = 0.012f;  // force over load
    float brakeTorque_ = 700;           // N·m per wheel
    float handbrakeTorque_ = 1600;      // N·m per handbrake wheel
    float steeringLock_ = 35;           // degrees at a standstill
    float steeringLockAtTopSpeed_ = 6;
    float impactThreshold_ = 1500;  // N·s
    std::int32_t groundLayers_ = 1 << 8;

    Engine::Handle<Engine::Rigidbody> body_;

    // Inputs.
    float steering_ = 0;
    float throttle_ = 0;
    float brake_ = 0;
    float handbrake_ = 0;
    bool lowBeam_ = false;
    bool highBeam_ = false;
    Indicator indicator_ = Indicator::Off;

    // State.
    std::unique_ptr<Rig> rig_;
    std::vector<WheelState> state_;
    Gearbox gearbox_;
    bool reversing_ = false;
    float speedKmh_ = 0;
    float engineTorque_ = 0;
    float engineRpm_ = 0;
    int gear_ = 1;
    float steeringAngle_ = 0;
    bool brakeLights_ = false;
    float blinkPhase_ = 0;
    Impact lastImpact_;
    std::array<Engine::ObjectId, kMaxStruck> struck_{};  // touching, and reported
    int struckCount_ = 0;
};

}  // namespace Quarn::Vehicle
