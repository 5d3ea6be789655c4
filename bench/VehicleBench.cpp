// One physics world step with 30 small cars driving circles (or parked) beside 2,000 static
// boxes (a city block's kerbs and walls), and the default car's 0-100 km/h time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchCity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "vehicle/Vehicle.h"

namespace {
using namespace Quarn::Engine;
using Quarn::Vehicle::Vehicle;

constexpr int kGroundLayer = 8;

// A fresh world with the game's physics settings, where the cars' templates load from.
void FreshGameWorld() {
    Bench::FreshWorld();
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Physics::LoadSettings();
}

// The physics benchmark's boxes; the cars on open ground beyond them in six columns 30 m apart,
// each on a circle of its own at about 20 km/h. Driven for two seconds so the step measured is
// a steady one.
void BuildTown(int cars, bool driving = true) {
    FreshGameWorld();
    Bench::AddGround({0, -0.5f, 40}, {400, 1, 400}, kGroundLayer);
    Bench::AddBlocks();
    auto car = Template::Load("vehicles/SmallCar.json");
    for (int i = 0; i < cars; ++i) {
        GameObject& g = Instantiate(*car);
        g.transform().SetPosition({-90.0f + 30.0f * static_cast<float>(i % 6), 0.5f,
                                   100.0f + 20.0f * static_cast<float>(i / 6)});
        if (driving) g.GetComponent<Vehicle>()->SetInputs(0.6f, 0.12f, 0, 0);
    }
    // Parked cars fall asleep within three seconds.
    for (int i = 0; i < (driving ? 100 : 200); ++i)
        PhysicsWorld::Get().Step(Time::fixedDeltaTime());
}

void BM_VehicleStep(benchmark::State& state) {
    BuildTown(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (auto _ : state) physics.Step(Time::fixedDeltaTime());
    World::Get().Reset();
}
BENCHMARK(BM_VehicleStep)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same step with the 30 cars parked: traffic standing at the kerb.
void BM_ParkedVehicleStep(benchmark::State& state) {
    BuildTown(30, false);
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (auto _ : state) physics.Step(Time::fixedDeltaTime());
    World::Get().Reset();
}
BENCHMARK(BM_ParkedVehicleStep)->Unit(benchmark::kMicrosecond);

// The default car from rest to 100 km/h on full throttle, in simulated seconds (the
// "seconds" counter; the time column is what simulating it costs).
void BM_NoughtToHundred(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshGameWorld();
        Bench::AddGround({0, -0.5f, 150}, {100, 1, 400}, kGroundLayer);
        Vehicle& car =
            *Instantiate(*Template::Load("vehicles/SmallCar.json")).GetComponent<Vehicle>();
        car.transform().SetPosition({0, 0.5f, 0});
        PhysicsWorld& physics = PhysicsWorld::Get();
        for (int i = 0; i < 50; ++i) physics.Step(Time::fixedDeltaTime());  // settled
        state.ResumeTiming();
        car.SetThrottle(1);
        int steps = 0;
        while (car.speedKmh() < 100 && steps < 3000) {
            physics.Step(Time::fixedDeltaTime());
            ++steps;
        }
        seconds = steps * static_cast<double>(Time::fixedDeltaTime());
    }
    state.counters["seconds"] = seconds;
    World::Get().Reset();
}
BENCHMARK(BM_NoughtToHundred)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
