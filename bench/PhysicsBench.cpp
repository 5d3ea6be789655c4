// One physics world step among 2,000 static boxes (a city block's kerbs and walls) with some
// dynamic bodies tumbling on them, and one ray cast through the same world.
#include <benchmark/benchmark.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace {
using namespace Quarn::Engine;

// 2,000 static boxes on a 50 x 40 grid 4 m apart, and `dynamic` boxes and balls dropped in a
// column over the middle; settled for a second so the step measured is a busy, steady one.
void BuildCity(int dynamic) {
    World::Get().Reset();
    Time::Reset();
    GameObject& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    for (int i = 0; i < 2000; ++i) {
        GameObject& g = GameObject::Create("Block");
        g.transform().SetPosition(
            {4.0f * static_cast<float>(i % 50 - 25), 1, 4.0f * static_cast<float>(i / 50 - 20)});
        g.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    }
    for (int i = 0; i < dynamic; ++i) {
        GameObject& g = GameObject::Create("Piece");
        g.transform().SetPosition(
            {2.0f + 0.1f * static_cast<float>(i % 7), 3.0f + 1.1f * static_cast<float>(i), 2.0f});
        if (i % 2 == 0) {
            g.AddComponent<BoxCollider>();
        } else {
            g.AddComponent<SphereCollider>();
        }
        g.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 50; ++i) PhysicsWorld::Get().Step(Time::fixedDeltaTime());
}

void BM_PhysicsStep(benchmark::State& state) {
    BuildCity(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (auto _ : state) physics.Step(Time::fixedDeltaTime());
    World::Get().Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// A long ray down an aisle between two rows of boxes, past many boxes' bounds, to the ground
// about 170 m on.
void BM_Raycast(benchmark::State& state) {
    BuildCity(20);
    RaycastHit hit;
    for (auto _ : state) {
        bool found = Physics::Raycast({-101, 1, -78}, {1, -0.006f, 0}, hit, 500);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
    World::Get().Reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kNanosecond);

}  // namespace
