#pragma once
// A path on the ground: points joined by straight pieces, measured along its length. Heights
// play no part (every point is taken at y = 0), so a path over a kerb or a ramp measures as its
// map does.
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Autopilot {

class Path {
public:
    // Where a point lies against the path: how far along it its nearest point is, and how far
    // to the side (right of the path's direction positive).
    struct Place {
        float along = 0;
        float side = 0;
    };

    void Clear();
    // A point closer than a centimetre to the last one adds nothing.
    void Add(Engine::Vector3 point);

    bool Empty() const { return points_.size() < 2; }
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    const std::vector<Engine::Vector3>& Points() const { return points_; }
    // The distance along the path of its point `index`.
    float AlongAt(int index) const { return lengths_[static_cast<std::size_t>(index)]; }

    // The nearest place of the path to `point` (the first of equally near ones).
    Place Project(Engine::Vector3 point) const;
    // The point at `along`, clamped to the path's ends.
    Engine::Vector3 PointAt(float along) const;
    // The unit direction of the piece at `along` (the last piece's beyond the end).
    Engine::Vector3 DirectionAt(float along) const;
    // The largest turn, in radians, at a corner of the path between `from` and `to` along it,
    // and where it is; 0 (at `to`) on a straight stretch.
    float SharpestTurn(float from, float to, float& at) const;

private:
    int PieceAt(float along) const;

    std::vector<Engine::Vector3> points_;
    std::vector<float> lengths_;  // along the path to each point
};

}  // namespace Quarn::Autopilot
