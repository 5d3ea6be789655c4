// The road's lanes: the way between two places over the lanes and their joins, the shortest
// of two, and straight where the lanes do not reach or lead.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/LaneGraph.h"
#include "engine/object/GameObject.h"
#include "engine/world/World.h"

namespace Quarn::Autopilot {
namespace {

using Engine::Vector3;

// A block's corner: a lane north up x = 2, one east along z = 52 from its end, a short one west
// along z = 52 and a long detour east that rejoins later.
LaneGraph Block() {
    LaneGraph g;
    g.AddLane({{2, 0, 0}, {2, 0, 50}});                    // 0 north
    g.AddLane({{4, 0, 52}, {30, 0, 52}, {60, 0, 52}});     // 1 east
    g.AddLane({{0, 0, 52}, {-30, 0, 52}});                 // 2 west
    g.AddLane({{2, 0, 100}, {2, 0, 150}});                 // 3 north again
    g.AddLane({{60, 0, 60}, {60, 0, 100}, {10, 0, 100}});  // 4 back west
    g.AddLane({{-30, 0, 60}, {-30, 0, 80}});               // 5 a dead end
    g.AddLane({{-2, 0, 48}, {-2, 0, 49}});                 // 6 too short to matter
    return g;
}

bool Passes(const Path& p, Vector3 point) {
    for (const Vector3& q : p.Points())
        if (std::abs(q.x - point.x) < 0.01f && std::abs(q.z - point.z) < 0.01f) return true;
    return false;
}

TEST(LaneGraphTest, FollowsOneLaneOrTheShortestChainOfJoins) {
    const LaneGraph g = Block();
    Path along;
    along.Add({2.5f, 0, 5});
    g.Route({2.5f, 0, 5}, {1.5f, 0, 40}, along);
    EXPECT_EQ(along.Points().size(), 4u) << "onto the lane, along it, off to the goal";
    // Slanting on and off: 1.25 m along the lane for each 0.5 m off it.
    const float slant = std::sqrt(0.5f * 0.5f + 1.25f * 1.25f);
    EXPECT_NEAR(along.Length(), slant + 35 - 2.5f + slant, 1e-3f);
    EXPECT_NEAR(along.Points()[1].z, 6.25f, 1e-4f);

    // Round the corner: north, then east (a join), not the way west.
    Path turn;
    turn.Add({2, 0, 10});
    g.Route({2, 0, 10}, {30, 0, 53}, turn);
    EXPECT_TRUE(Passes(turn, {2, 0, 50}));
    EXPECT_TRUE(Passes(turn, {4, 0, 52}));
    EXPECT_FALSE(Passes(turn, {-30, 0, 52}));

    // To the lane beyond the block: the only chain is east, north round the detour, then west
    // back to it, since lane 0's end does not reach lane 3's start.
    Path round;
    round.Add({2, 0, 10});
    g.Route({2, 0, 10}, {2, 0, 120}, round);
    EXPECT_TRUE(Passes(round, {60, 0, 100}));
    EXPECT_TRUE(Passes(round, {2, 0, 100}));
}

TEST(LaneGraphTest, GoesStraightWhereTheLanesDoNotReachOrLead) {
    const LaneGraph g = Block();
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {{40, 0, 20}, {2, 0, 40}},   // the start far from every lane
        {{2, 0, 10}, {40, 0, 20}},   // the goal far from every lane
        {{-30, 0, 70}, {2, 0, 10}},  // from the dead end nothing leads on
        {{2, 0, 40}, {2, 0, 10}},    // backwards along a lane
    };
    for (const Case& c : cases) {
        Path p;
        p.Add(c.from);
        g.Route(c.from, c.to, p);
        EXPECT_EQ(p.Points().size(), 2u) << c.from.x << " " << c.from.z;
    }
    Path none;
    none.Add({0, 0, 0});
    LaneGraph().Route({0, 0, 0}, {0, 0, 10}, none);
    EXPECT_EQ(none.Points().size(), 2u);
}

TEST(LaneGraphTest, TakesTheLaneThatRunsTheWayItDrivesOnATwoWayRoad) {
    LaneGraph road;
    road.AddLane({{-2, 0, 100}, {-2, 0, 0}});  // southbound, first, so no tie goes its way
    road.AddLane({{2, 0, 0}, {2, 0, 100}});    // northbound
    for (const float way : {1.0f, -1.0f}) {
        Path p;
        const Vector3 from{0, 0, 50 - 20 * way}, to{0, 0, 50 + 20 * way};
        p.Add(from);
        road.Route(from, to, p);
        ASSERT_EQ(p.Points().size(), 4u);
        EXPECT_FLOAT_EQ(p.Points()[1].x, 2 * way) << "the lane " << (way > 0 ? "north" : "south");
    }
}

TEST(LaneGraphTest, ReadsItsLanesFromTheLevelsObjects) {
    Engine::World::Get().Reset();
    Engine::GameObject& root = Engine::GameObject::Create("Lanes");
    for (float x : {2.0f, -2.0f}) {
        Engine::GameObject& lane = Engine::GameObject::Create("Lane");
        lane.transform().SetParent(&root.transform());
        for (float z : {0.0f, 50.0f, 100.0f}) {
            Engine::GameObject& point = Engine::GameObject::Create("Point");
            point.transform().SetParent(&lane.transform());
            point.transform().SetPosition({x, 0, x > 0 ? z : 100 - z});
        }
    }
    Engine::GameObject& single = Engine::GameObject::Create("Single");
    single.transform().SetParent(&root.transform());
    Engine::GameObject::Create("Point").transform().SetParent(&single.transform());
    LaneGraph g;
    g.Read(root.transform());
    EXPECT_EQ(g.LaneCount(), 2) << "a lane of one point is none";
    Path p;
    p.Add({-2, 0, 90});
    g.Route({-2, 0, 90}, {-2, 0, 10}, p);
    EXPECT_TRUE(Passes(p, {-2, 0, 50})) << "southbound along the left lane";
}

}  // namespace
}  // namespace Quarn::Autopilot
