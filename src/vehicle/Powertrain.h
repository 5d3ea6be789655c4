#pragma once
// The engine and automatic gearbox of a car, apart from its wheels: torque from the engine
// speed, and the gear chosen from the wheels' speed.
#include <span>

namespace Quarn::Vehicle {

// The torque of a curve that lists N·m at engine speeds evenly spaced from idle to the
// highest, read between its points; none above the highest speed (the rev limiter), the idle
// torque below idle.
float TorqueAt(std::span<const float> curve, float idleRpm, float maxRpm, float rpm);

// Wheel revolutions a minute at a road speed in m/s.
float WheelRpm(float speed, float wheelRadius);

// The automatic gearbox of the forward gears (1 is the first). It shifts up once the engine
// passes the upshift speed and down once it falls under the downshift speed, only to a gear
// whose engine speed stays between the two, and holds each gear a moment: no hunting between
// two gears at a steady speed.
class Gearbox {
public:
    static constexpr float kHoldSeconds = 0.5f;

    int gear() const { return gear_; }
    void Reset() {
        gear_ = 1;
        held_ = kHoldSeconds;
    }
    // `engineRpm(g)` is the engine speed in gear g at the present road speed.
    template <class F>
    void Update(int gears, float upshiftRpm, float downshiftRpm, float seconds, F engineRpm);

private:
    int gear_ = 1;
    float held_ = kHoldSeconds;
};

template <class F>
void Gearbox::Update(int gears, float upshiftRpm, float downshiftRpm, float seconds, F engineRpm) {
    if (gear_ > gears) gear_ = gears < 1 ? 1 : gears;
    held_ += seconds;
    if (held_ < kHoldSeconds) return;
    float rpm = engineRpm(gear_);
    if (rpm > upshiftRpm && gear_ < gears && engineRpm(gear_ + 1) > downshiftRpm) {
        ++gear_;
        held_ = 0;
    } else if (rpm < downshiftRpm && gear_ > 1 && engineRpm(gear_ - 1) < upshiftRpm) {
        --gear_;
        held_ = 0;
    }
}

}  // namespace Quarn::Vehicle
