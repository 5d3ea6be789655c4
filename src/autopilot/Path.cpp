/*
 * Keeps points flattened to the ground beside a running length for each, so that places can be
 * found by distance along the path. Add grows both lists in step, and the smallest step it accepts
 * is what lets the other methods divide by a piece's length.
 */
#include "autopilot/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quarn::Autopilot {

using Engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
float Length2(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
}  // namespace

void Path::Clear() {
    points_.clear();
    lengths_.clear();
}

void Path::Add(Vector3 point) {
    point = Flat(point);
    if (!points_.empty()) {
        const float step = Length2(point - points_.back());
        if (step < 0.01f) return;
        lengths_.push_back(lengths_.back() + step);
    } else {
        lengths_.push_back(0);
    }
    points_.push_back(point);
}

// Needs at least two points, or the clamp's range is empty. A corner belongs to the piece after
// it: with lengths 0, 10 and 25, an `along` of 10 gives piece 1, and 25 is clamped back from 2 to
// 1.
int Path::PieceAt(float along) const {
    const int pieces = static_cast<int>(points_.size()) - 1;
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), along);
    const int piece = static_cast<int>(it - lengths_.begin()) - 1;
    return std::clamp(piece, 0, pieces - 1);
}

// With fewer than two points the result is zero along and zero to the side. Beyond an end of the
// path, `side` is the whole distance to the end point, not just its sideways part.
Path::Place Path::Project(Vector3 point) const {
    point = Flat(point);
    Place best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vector3 a = points_[i], b = points_[i + 1];
        const Vector3 ab = b - a;
        const float length = lengths_[i + 1] - lengths_[i];
        const float t = std::clamp(Vector3::Dot(point - a, ab) / (length * length), 0.0f, 1.0f);
        const Vector3 nearest = a + ab * t;
        const float distance = Length2(point - nearest);
        if (distance < bestDistance) {
            bestDistance = distance;
            best.along = lengths_[i] + t * length;
            // Y up, Z forward: the right of a direction (x, z) is (z, -x).
            const Vector3 offset = point - nearest;
            // For a piece running 10 m along Z and a point 2 m towards positive X, this is 2 * 10
            // - 0 = 20, so the side is positive, to the right.
            const float cross = offset.x * ab.z - offset.z * ab.x;
            best.side = cross >= 0 ? distance : -distance;
        }
    }
    return best;
}

Vector3 Path::PointAt(float along) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_.front();
    along = std::clamp(along, 0.0f, Length());
    const int i = PieceAt(along);
    const auto u = static_cast<std::size_t>(i);
    const float length = lengths_[u + 1] - lengths_[u];
    const float t = length > 0 ? (along - lengths_[u]) / length : 0;
    return points_[u] + (points_[u + 1] - points_[u]) * t;
}

Vector3 Path::DirectionAt(float along) const {
    if (points_.size() < 2) return Vector3::forward();
    const auto u = static_cast<std::size_t>(PieceAt(along));
    const Vector3 d = points_[u + 1] - points_[u];
    return d * (1 / Length2(d));
}

// The path's two end points are no corners and are left out. Of equally sharp corners the first is
// reported.
float Path::SharpestTurn(float from, float to, float& at) const {
    float sharpest = 0;
    at = to;
    for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
        if (lengths_[i] < from || lengths_[i] > to) continue;
        const Vector3 in = points_[i] - points_[i - 1], out = points_[i + 1] - points_[i];
        const float cosine =
            std::clamp(Vector3::Dot(in, out) / (Length2(in) * Length2(out)), -1.0f, 1.0f);
        // Rounding can push the cosine of a straight run just above 1, where acos gives NaN, hence
        // the clamp before it. A right-angled corner has cosine 0 and a turn of about 1.57.
        const float turn = std::acos(cosine);
        if (turn > sharpest) {
            sharpest = turn;
            at = lengths_[i];
        }
    }
    return sharpest;
}

}  // namespace Quarn::Autopilot
