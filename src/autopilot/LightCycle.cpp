/*
 * Learns how long each state lasts by timing the changes between calls of See, and Until adds up
 * those times to foretell a state.
 */
#include "autopilot/LightCycle.h"

#include <algorithm>
#include <limits>

namespace Quarn::Autopilot {

void LightCycle::See(int state, int states, double time) {
    if (states <= 0 || state < 0 || state >= states) return;
    if (static_cast<int>(lasted_.size()) != states) {
        lasted_.assign(static_cast<std::size_t>(states), -1);
        current_ = -1;
    }
    if (state == current_) return;
    // The first state seen was already on for an unknown time, so its length is not stored; timing
    // starts with the first change.
    if (current_ >= 0 && sawStart_) lasted_[static_cast<std::size_t>(current_)] = time - since_;
    sawStart_ = current_ >= 0;
    current_ = state;
    since_ = time;
}

double LightCycle::Until(int state, double time) const {
    if (current_ < 0) return std::numeric_limits<double>::infinity();
    if (state == current_) return 0;
    const int n = static_cast<int>(lasted_.size());
    const double on = lasted_[static_cast<std::size_t>(current_)];
    if (on < 0) return std::numeric_limits<double>::infinity();
    // A state 15 s into its usual 20 leaves 5; one that overruns counts as about to change.
    double until = std::max(0.0, on - (time - since_));
    for (int s = (current_ + 1) % n; s != state; s = (s + 1) % n) {
        const double lasted = lasted_[static_cast<std::size_t>(s)];
        if (lasted < 0) return std::numeric_limits<double>::infinity();
        until += lasted;
    }
    return until;
}

}  // namespace Quarn::Autopilot
