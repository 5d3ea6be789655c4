// One physics world step of the driving level's solid scenery: the ground, the city of the
// game's content (its buildings, trunks, lamp posts, kerbs, pavements and paving) and the
// barrier round it, with no car, one small car or 30 of them driving circles.
#include <benchmark/benchmark.h>

#include "BenchCity.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "vehicle/Vehicle.h"

namespace {
using namespace Quarn::Engine;
using Quarn::Vehicle::Vehicle;

constexpr int kGroundLayer = 8;

// One car in the test drive's loop square beside the road; more on the open ground between
// the blocks and the barrier, 15 a side 20 m apart. Driven for two seconds so the step measured
// is a steady one.
int BuildSolidLevel(int cars) {
    Bench::FreshWorld();
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Physics::LoadSettings();
    Bench::AddGround({0, -0.5f, 50}, {200, 1, 300}, kGroundLayer);
    Instantiate(*Template::Load("templates/city/City.json"));
    Instantiate(*Template::Load("templates/course/Barrier.json"));
    auto car = Template::Load("vehicles/SmallCar.json");
    for (int i = 0; i < cars; ++i) {
        GameObject& g = Instantiate(*car);
        const int row = i / 2;
        const Vector3 place = cars == 1 ? Vector3{0, 0.5f, 70}
                                        : Vector3{i % 2 == 0 ? 83.0f : -83.0f, 0.5f,
                                                  -90.0f + 20.0f * static_cast<float>(row)};
        g.transform().SetPosition(place);
        g.GetComponent<Vehicle>()->SetInputs(0.6f, 0.12f, 0, 0);
    }
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (int i = 0; i < 100; ++i) physics.Step(Time::fixedDeltaTime());
    return static_cast<int>(physics.ColliderCount());
}

void BM_SolidCityStep(benchmark::State& state) {
    const int colliders = BuildSolidLevel(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (auto _ : state) physics.Step(Time::fixedDeltaTime());
    state.counters["colliders"] = colliders;
    World::Get().Reset();
}
BENCHMARK(BM_SolidCityStep)->Arg(0)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
