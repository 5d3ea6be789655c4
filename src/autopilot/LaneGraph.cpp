/*
 * Finds a way between two places over one-way lanes. Route snaps both places to a lane with
 * Nearest, shifts the two spots with Advance to make room for the slants, then follows the lane
 * they share or searches the joins for the shortest chain of lanes. Distances ignore height. When
 * a snap or the search fails, the destination alone is added, a straight line from the path's last
 * point.
 */
#include "autopilot/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"

namespace Quarn::Autopilot {

using Engine::Vector3;

namespace {
float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

// The two-point minimum lets Advance and Route read a piece's second point, and a lane's front and
// back, without checking.
void LaneGraph::AddLane(std::vector<Vector3> points) {
    if (points.size() >= 2) lanes_.push_back(std::move(points));
}

void LaneGraph::Read(const Engine::Transform& root) {
    for (const Engine::Transform* lane : root.Children()) {
        std::vector<Vector3> points;
        for (const Engine::Transform* point : lane->Children()) points.push_back(point->position());
        AddLane(std::move(points));
    }
}

// A lane running against the heading has `reach` added to its distance, and the best starts at
// `reach` and must be beaten, so such a lane can't win: with a reach of 8, one 1 m away scores 9
// and loses to one 6 m away that runs along. On failure `spot` stays as it was.
bool LaneGraph::Nearest(Vector3 p, Vector3 heading, Spot& spot) const {
    float best = reach;
    bool found = false;
    for (std::size_t l = 0; l < lanes_.size(); ++l) {
        const std::vector<Vector3>& lane = lanes_[l];
        for (std::size_t i = 0; i + 1 < lane.size(); ++i) {
            const Vector3 a = lane[i], ab = lane[i + 1] - lane[i];
            const float length2 = ab.x * ab.x + ab.z * ab.z;
            if (length2 <= 0) continue;
            const float t =
                std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / length2, 0.0f, 1.0f);
            const Vector3 q = a + ab * t;
            const bool against = ab.x * heading.x + ab.z * heading.z < 0;
            const float d = Distance(p, q) + (against ? reach : 0);
            if (d < best) {
                best = d;
                spot = {static_cast<int>(l), static_cast<int>(i), t, q};
                found = true;
            }
        }
    }
    return found;
}

// Carries what is left of the distance from piece to piece: on pieces of 10 and 20 m, 12 m on from
// the middle of the first gives 17, then 7 into the second, a t of 0.35.
LaneGraph::Spot LaneGraph::Advance(Spot spot, float distance) const {
    const std::vector<Vector3>& lane = lanes_[static_cast<std::size_t>(spot.lane)];
    const auto piece = [&](int i) {
        return Distance(lane[static_cast<std::size_t>(i)], lane[static_cast<std::size_t>(i) + 1]);
    };
    const int last = static_cast<int>(lane.size()) - 2;
    // Along the lane from the start of the spot's piece.
    float at = spot.t * piece(spot.piece) + distance;
    while (at < 0 && spot.piece > 0) at += piece(--spot.piece);
    while (at > piece(spot.piece) && spot.piece < last) at -= piece(spot.piece++);
    const float length = piece(spot.piece);
    // Past either end of the lane `at` still lies outside the piece, so the clamp stops the spot
    // at the lane's end point.
    spot.t = length > 0 ? std::clamp(at / length, 0.0f, 1.0f) : 0;
    const auto i = static_cast<std::size_t>(spot.piece);
    spot.point = lane[i] + (lane[i + 1] - lane[i]) * spot.t;
    return spot;
}

void LaneGraph::Route(Vector3 from, Vector3 to, Path& out) const {
    Spot start, end;
    const Vector3 heading = to - from;
    if (lanes_.empty() || !Nearest(from, heading, start) || !Nearest(to, heading, end)) {
        out.Add(to);
        return;
    }
    // True when both spots are on one lane and b is at or past a, so that driving forwards from a
    // reaches b.
    const auto ahead = [](const Spot& a, const Spot& b) {  // b no further along than a
        return a.lane == b.lane && (a.piece < b.piece || (a.piece == b.piece && a.t <= b.t));
    };
    // Judged before the slants move the spots: places 4 m off the lane take 10 m from each side,
    // so spots 15 m apart pass each other and the way goes straight.
    const bool sameLane = ahead(start, end);
    start = Advance(start, slant * Distance(from, start.point));
    end = Advance(end, -slant * Distance(to, end.point));
    // Too near along one lane to slant on and off it: straight there.
    if (sameLane && !ahead(start, end)) {
        out.Add(to);
        return;
    }
    const auto lane = [this](int l) -> const std::vector<Vector3>& {
        return lanes_[static_cast<std::size_t>(l)];
    };
    // Along one lane, forwards.
    if (sameLane) {
        out.Add(start.point);
        for (int i = start.piece + 1; i <= end.piece; ++i)
            out.Add(lane(start.lane)[static_cast<std::size_t>(i)]);
        out.Add(end.point);
        out.Add(to);
        return;
    }
    // Otherwise from the start's lane end over the joins to the end's lane start: the nodes are
    // the lanes, entered at their first point; a lane costs its length from where it is entered.
    const int n = LaneCount();
    std::vector<float> length(static_cast<std::size_t>(n), 0);
    for (int l = 0; l < n; ++l) {
        const std::vector<Vector3>& pts = lane(l);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            length[static_cast<std::size_t>(l)] += Distance(pts[i], pts[i + 1]);
    }
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<float> cost(static_cast<std::size_t>(n), infinity);
    std::vector<int> previous(static_cast<std::size_t>(n), -1);
    std::vector<bool> done(static_cast<std::size_t>(n), false);
    // What is left of the start's lane, then each lane that its end joins.
    float rest = Distance(start.point, lane(start.lane)[static_cast<std::size_t>(start.piece) + 1]);
    for (std::size_t i = static_cast<std::size_t>(start.piece) + 1; i + 1 < lane(start.lane).size();
         ++i)
        rest += Distance(lane(start.lane)[i], lane(start.lane)[i + 1]);
    // A lane doesn't join itself, and the start's lane is not given a cost of zero. With the end
    // behind the start on one lane, the search therefore has to come back round over other lanes.
    const auto joins = [&](int a, int b) {
        return a != b && Distance(lane(a).back(), lane(b).front()) <= joinRadius;
    };
    for (int l = 0; l < n; ++l) {
        if (!joins(start.lane, l)) continue;
        cost[static_cast<std::size_t>(l)] =
            rest + Distance(lane(start.lane).back(), lane(l).front());
    }
    // Lanes are few, so a plain search over all of them is quick enough.
    for (;;) {
        int next = -1;
        for (int l = 0; l < n; ++l) {
            const auto u = static_cast<std::size_t>(l);
            if (!done[u] && cost[u] < infinity &&
                (next < 0 || cost[u] < cost[static_cast<std::size_t>(next)]))
                next = l;
        }
        // No step has a negative cost, so the cheapest open lane can't get cheaper and the search
        // may stop once that is the end's lane.
        if (next < 0 || next == end.lane) break;
        done[static_cast<std::size_t>(next)] = true;
        for (int l = 0; l < n; ++l) {
            if (!joins(next, l)) continue;
            const float c = cost[static_cast<std::size_t>(next)] +
                            length[static_cast<std::size_t>(next)] +
                            Distance(lane(next).back(), lane(l).front());
            if (c < cost[static_cast<std::size_t>(l)]) {
                cost[static_cast<std::size_t>(l)] = c;
                previous[static_cast<std::size_t>(l)] = next;
            }
        }
    }
    if (cost[static_cast<std::size_t>(end.lane)] == infinity) {
        out.Add(to);  // the lanes do not lead there
        return;
    }
    std::vector<int> chain;
    // The first lane after the start's keeps a previous of -1, which ends this walk. What remains
    // of the start's lane is not in the chain and is added on its own below.
    for (int l = end.lane; l >= 0; l = previous[static_cast<std::size_t>(l)]) chain.push_back(l);
    std::reverse(chain.begin(), chain.end());
    out.Add(start.point);
    for (std::size_t i = static_cast<std::size_t>(start.piece) + 1; i < lane(start.lane).size();
         ++i)
        out.Add(lane(start.lane)[i]);
    for (std::size_t c = 0; c + 1 < chain.size(); ++c)
        for (const Vector3& p : lane(chain[c])) out.Add(p);
    // The end's lane is taken just up to its spot; where the spot falls on a lane point, Path::Add
    // drops the repeat.
    for (int i = 0; i <= end.piece; ++i) out.Add(lane(end.lane)[static_cast<std::size_t>(i)]);
    out.Add(end.point);
    out.Add(to);
}

}  // namespace Quarn::Autopilot
