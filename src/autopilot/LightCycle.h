#pragma once
// What the car has seen of a traffic light's cycle: which of its states is on, since when, and
// how long each state lasted the last time it was seen from its start to its end, so that it can
// tell how soon a state (the red one) comes on. States follow one another in order and wrap
// round, as a light group steps them. Times are game seconds.
#include <vector>

namespace Quarn::Autopilot {

class LightCycle {
public:
    // The state on at `time`, of `states`; called as often as the car looks.
    void See(int state, int states, double time);
    // Seconds until `state` is on next: 0 while it is on, infinite while some state on the way
    // to it has not been seen whole yet.
    double Until(int state, double time) const;
    // The state last seen on (-1 before any), of how many.
    int Current() const { return current_; }
    int States() const { return static_cast<int>(lasted_.size()); }

private:
    int current_ = -1;
    double since_ = 0;
    bool sawStart_ = false;       // the current state's start was seen, not only its being on
    std::vector<double> lasted_;  // by state; below 0 while not known
};

}  // namespace Quarn::Autopilot
