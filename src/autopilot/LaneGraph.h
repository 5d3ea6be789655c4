#pragma once
// The road's lanes as the content draws them: each lane a line of points driven from the first
// to the last, and a lane's end joined to the start of every other lane that begins within
// `joinRadius` of it (a junction: straight on, or a turn). A way between two places leaves the
// first at its nearest lane, follows the lanes and their joins by the shortest distance, and
// arrives at the second from its nearest lane, slanting on and off it.
//
// In a level, the lanes are the children of an object named "Lanes", each lane's points its
// own children, in order; nothing else of them is read.
#include <vector>

#include "autopilot/Path.h"
#include "engine/math/Math.h"
#include "engine/object/Transform.h"

namespace Quarn::Autopilot {

class LaneGraph {
public:
    float joinRadius = 15;  // metres between a lane's end and the start of the next
    float reach = 8;        // metres from a lane within which a place counts as on it
    // A place off a lane joins it (or leaves it) this many times its distance from the lane
    // further along (or back), so that the way onto and off a lane is a gentle slant.
    float slant = 2.5f;

    void Clear() { lanes_.clear(); }
    void AddLane(std::vector<Engine::Vector3> points);
    // The lanes under a "Lanes" object; a lane of fewer than two points is skipped.
    void Read(const Engine::Transform& root);
    bool Empty() const { return lanes_.empty(); }
    int LaneCount() const { return static_cast<int>(lanes_.size()); }

    // Appends the way from `from` to `to` to `out` (whose last point should be `from`): over the
    // lanes when both lie within reach of one and the lanes lead from one to the other, else
    // straight.
    void Route(Engine::Vector3 from, Engine::Vector3 to, Path& out) const;

private:
    struct Spot {
        int lane = -1;
        int piece = 0;  // from point `piece` to `piece + 1`
        float t = 0;
        Engine::Vector3 point{};
    };
    // The nearest spot within reach, a lane that runs against `heading` counting as out of it
    // (a place between a road's two lanes takes the one it drives along).
    bool Nearest(Engine::Vector3 p, Engine::Vector3 heading, Spot& spot) const;
    // The spot `distance` further along its lane (back for a negative one), within its ends.
    Spot Advance(Spot spot, float distance) const;

    std::vector<std::vector<Engine::Vector3>> lanes_;
};

}  // namespace Quarn::Autopilot
