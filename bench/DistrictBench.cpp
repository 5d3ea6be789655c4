// The city district's free drive: loading its level to the first frame, one physics world step
// with the district's colliders and its thirty-odd traffic cars rolling, and one whole frame of
// its world (the traffic's and the lights' updates with that step), the player's car standing
// in a parking lot so that no lane queues behind it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Storage.h"
#include "engine/scene/Levels.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "support/TempDir.h"

namespace {
using namespace Quarn::Engine;
using Quarn::Tarnwick::MnAvatar;

void LoadDistrict(const Testing::TempDir& data) {
    World::Get().Reset();
    Levels::Reset();
    Time::Reset();
    Time::SetClock(std::make_unique<VirtualClock>());
    Storage::SetDataDir(data.path());
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Physics::LoadSettings();
    BuildScene(ParseSceneFile("levels/District.json"), 10);
    World::Get().Run(1);
}

void BM_DistrictLoad(benchmark::State& state) {
    Testing::TempDir data;
    for (auto _ : state) LoadDistrict(data);
    state.counters["colliders"] = static_cast<double>(PhysicsWorld::Get().ColliderCount());
    World::Get().Reset();
    Levels::Reset();
}
BENCHMARK(BM_DistrictLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The district two seconds into the drive, the traffic rolling.
void Settle(const Testing::TempDir& data) {
    LoadDistrict(data);
    if (MnAvatar::ins && MnAvatar::ins->controller)
        MnAvatar::ins->controller->transform().SetPosition({60, 0.8f, -58});
    World::Get().Run(120);
}

void BM_DistrictPhysicsStep(benchmark::State& state) {
    Testing::TempDir data;
    Settle(data);
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (auto _ : state) physics.Step(Time::fixedDeltaTime());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    World::Get().Reset();
    Levels::Reset();
}
BENCHMARK(BM_DistrictPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_DistrictFrame(benchmark::State& state) {
    Testing::TempDir data;
    Settle(data);
    for (auto _ : state) World::Get().Run(1);
    World::Get().Reset();
    Levels::Reset();
}
BENCHMARK(BM_DistrictFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
