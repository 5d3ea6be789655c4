#pragma once
// The pedal from a PI controller on the speed: above 0 the throttle, below 0 the brake, -1..1.
// The integral is held within what it can add to the pedal (no wind-up while the pedal is
// against its stop) and emptied when the target falls to 0, so a stop does not end in a lurch.
namespace Quarn::Autopilot {

struct SpeedControl {
    float proportional = 0.35f;  // pedal per m/s of error
    float integral = 0.08f;      // pedal per m/s·s
    float integralLimit = 0.4f;  // the most the integral adds to the pedal

    // Speeds in m/s (backwards negative), the step's length in seconds of game time.
    float Pedal(float target, float speed, float seconds);
    void Reset() { sum_ = 0; }

private:
    float sum_ = 0;
};

}  // namespace Quarn::Autopilot
