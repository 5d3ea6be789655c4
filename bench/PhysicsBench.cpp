// One physics world step among 2,000 static boxes (a city block's kerbs and walls) with some
// dynamic bodies tumbling on them, and the queries a game runs in the same world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "BenchCity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace {
using namespace Quarn::Engine;

// 2,000 static boxes on a 50 x 40 grid 4 m apart, and `dynamic` boxes and balls dropped in a
// column over the middle; settled for a second so the step measured is a busy, steady one.
void BuildCity(int dynamic) {
    Bench::FreshWorld();
    Bench::AddGround({0, -0.5f, 0}, {400, 1, 400});
    Bench::AddBlocks();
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

// A city's static colliders before any car moves: 8,000 boxes on a 100 x 80 grid 4 m apart,
// nothing else in the world. The step through our world (with 1, after an object away from
// them was given another parent, as a spawned one is), and the step of a bare Bullet world of
// the same boxes built the same way (static, asleep, the same broadphase): what our world adds
// a step is the difference.
constexpr int kStaticBoxes = 8000;
Vector3 StaticBoxPlace(int i) {
    const int row = i / 100;
    return {4.0f * static_cast<float>(i % 100 - 50), 1, 4.0f * static_cast<float>(row - 40)};
}

void BM_StaticBoxesStep(benchmark::State& state) {
    Bench::FreshWorld();
    for (int i = 0; i < kStaticBoxes; ++i) {
        GameObject& g = GameObject::Create("Block");
        g.transform().SetPosition(StaticBoxPlace(i));
        g.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    }
    PhysicsWorld& physics = PhysicsWorld::Get();
    for (int i = 0; i < 10; ++i) physics.Step(Time::fixedDeltaTime());
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    GameObject& c = GameObject::Create("C");
    bool flip = false;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            c.transform().SetParent(flip ? &a.transform() : &b.transform());
            flip = !flip;
        }
        physics.Step(Time::fixedDeltaTime());
    }
    state.counters["ns/box"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kStaticBoxes,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    World::Get().Reset();
}
BENCHMARK(BM_StaticBoxesStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StaticBoxesStepBulletAlone(benchmark::State& state) {
    namespace Bt = PhysicsBullet;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setForceUpdateAllAabbs(false);
    btBoxShape shape(btVector3(1, 1, 1));
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    for (int i = 0; i < kStaticBoxes; ++i) {
        auto box = std::make_unique<btCollisionObject>();
        box->setCollisionShape(&shape);
        box->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), Bt::ToBt(StaticBoxPlace(i))));
        box->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        box->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(box.get(), Bt::kGroupStatic, Bt::kMaskStatic);
        boxes.push_back(std::move(box));
    }
    const float step = Time::fixedDeltaTime();
    broadphase.optimize();
    for (int i = 0; i < 3; ++i) world.stepSimulation(step, 0, step);
    broadphase.optimize();
    for (int i = 0; i < 7; ++i) world.stepSimulation(step, 0, step);
    for (auto _ : state) world.stepSimulation(step, 0, step);
    state.counters["ns/box"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kStaticBoxes,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    for (auto& box : boxes) world.removeCollisionObject(box.get());
}
BENCHMARK(BM_StaticBoxesStepBulletAlone)->Unit(benchmark::kMicrosecond);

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

// Wheels' suspension rays: 1 m down from 0.8 m up at spots along the aisles, onto the ground.
void BM_RaycastSuspension(benchmark::State& state) {
    BuildCity(20);
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        Vector3 origin{4.0f * static_cast<float>(i % 48 - 24) + 2.0f, 0.8f,
                       4.0f * static_cast<float>(i % 38 - 19) + 2.0f};
        bool found = Physics::Raycast(origin, {0, -1, 0}, hit, 1);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
        ++i;
    }
    World::Get().Reset();
}
BENCHMARK(BM_RaycastSuspension)->Unit(benchmark::kNanosecond);

// A 50 m look-ahead ray down an aisle that meets nothing, and one across the rows that meets a
// box 1.5 m on.
void BM_Raycast50m(benchmark::State& state) {
    BuildCity(20);
    RaycastHit hit;
    bool across = state.range(0) == 1;
    Vector3 origin = across ? Vector3{-48, 1, -78.5f} : Vector3{-50, 1, -78};
    Vector3 direction = across ? Vector3{0, 0, 1} : Vector3{1, -0.006f, 0};
    for (auto _ : state) {
        bool found = Physics::Raycast(origin, direction, hit, 50);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
    World::Get().Reset();
}
BENCHMARK(BM_Raycast50m)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// Every box along a 20 m ray across the rows: five of them.
void BM_RaycastAll(benchmark::State& state) {
    BuildCity(20);
    std::vector<RaycastHit> hits;
    for (auto _ : state) {
        int n = Physics::RaycastAll({-48, 1, -78}, {0, 0, 1}, hits, 20);
        benchmark::DoNotOptimize(n);
    }
    World::Get().Reset();
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kNanosecond);

// A car-sized sphere swept down an aisle at a slant, past the boxes on either side, onto the
// corner of one 5 m on.
void BM_SphereCast(benchmark::State& state) {
    BuildCity(20);
    RaycastHit hit;
    for (auto _ : state) {
        bool found = Physics::SphereCast({-50, 1, -78}, 0.8f, {1, 0, 0.04f}, hit, 50);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit);
    }
    World::Get().Reset();
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kNanosecond);

// What lies within 3 m of a spot between four boxes (they and the ground), and in a car-sized
// box turned there (two of them).
void BM_OverlapSphere(benchmark::State& state) {
    BuildCity(20);
    std::vector<Collider*> found;
    for (auto _ : state) {
        int n = Physics::OverlapSphere({-50, 1, -78}, 3, found);
        benchmark::DoNotOptimize(n);
    }
    World::Get().Reset();
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kNanosecond);

void BM_OverlapBox(benchmark::State& state) {
    BuildCity(20);
    std::vector<Collider*> found;
    for (auto _ : state) {
        int n =
            Physics::OverlapBox({-50, 1, -78}, {1, 0.8f, 2.2f}, {0, 0.38268f, 0, 0.92388f}, found);
        benchmark::DoNotOptimize(n);
    }
    World::Get().Reset();
}
BENCHMARK(BM_OverlapBox)->Unit(benchmark::kNanosecond);

}  // namespace
