#pragma once
// The pedal from a PI controller on the speed: above 0 the throttle, below 0 the brake, -1..1.
// The integral only trims the pedal near the target: it adds up only while the error is within
// `integralBand` (so the run up to speed winds nothing up that would later hold the throttle
// against a stop), it is held within what it can add to the pedal, and it is emptied when the
// target falls to 0, so a stop does not end in a lurch.
namespace Quarn::Autopilot {

struct SpeedControl {
    float proportional = 0.5f;   // pedal per m/s of error
    float integral = 0.1f;       // pedal per m/s·s
    float integralLimit = 0.3f;  // the most the integral adds to the pedal
    float integralBand = 1;      // m/s of error within which it adds up

    // Speeds in m/s (backwards negative), the step's length in seconds of game time.
    float Pedal(float target, float speed, float seconds);
    void Reset() { sum_ = 0; }

private:
    float sum_ = 0;
};

}  // namespace Quarn::Autopilot
