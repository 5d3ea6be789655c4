// The cost of the frame loop's component steps, of raising hooks nobody listens to, of
// instantiating a template, and of loading and tearing down a level of many root objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/SceneEvents.h"
#include "engine/platform/Log.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/Levels.h"
#include "engine/scene/Scene.h"
#include "engine/world/World.h"

namespace {
using namespace Quarn::Engine;

struct Counter : Component {
    int n = 0;
    Handle<Counter> next;
    void Update() override { ++n; }
    void FixedUpdate() override { ++n; }
    void LateUpdate() override { ++n; }
    static void Bind(TypeBuilder<Counter>& t) {
        t.Field("n", &Counter::n).Field("next", &Counter::next);
    }
};
const Registered<Counter> registered("BenchCounter");

// One frame walks each of the three step kinds once (one physics step a frame), so the time
// per component step is the frame's time over three times the component count.
void BM_ComponentStep(benchmark::State& state) {
    World& w = World::Get();
    w.Reset();
    Time::Reset();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("C").AddComponent<Counter>();
    w.Frame();
    for (auto _ : state) w.Frame();
    state.counters["ns_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count * 3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    w.Reset();
}
BENCHMARK(BM_ComponentStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    Log::SetSink({});
    auto dir = std::filesystem::temp_directory_path() / "tarnwick-bench-content";
    std::filesystem::create_directories(dir / "templates");
    std::string children;
    for (int i = 1; i < 100; ++i) {
        if (i > 1) children += ",";
        children += R"({"name": "Part)" + std::to_string(i) + R"(", "position": [1, 2, 3],
          "components": [{"type": "BenchCounter", "n": 3, "next": "Root/Part)" +
                    std::to_string(i % 99 + 1) + R"("}]})";
    }
    std::ofstream(dir / "templates/Hundred.json")
        << R"({"objects": [{"name": "Root", "components": [{"type": "BenchCounter"}], "children": [)"
        << children << "]}]}";
    Content::SetRoot(dir);
    World& w = World::Get();
    w.Reset();
    auto templ = Template::Load("templates/Hundred.json");
    for (auto _ : state) {
        GameObject& g = Instantiate(*templ);
        state.PauseTiming();
        DestroyImmediate(g);
        state.ResumeTiming();
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    w.Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// The same as a relay, but its frame step raises nothing.
struct SilentRelay : Component {
    EventHook onCondition;
    void Update() override {}
};

template <class Relay>
void RelayFrame(benchmark::State& state) {
    World& w = World::Get();
    w.Reset();
    Time::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("R").AddComponent<Relay>();
    w.Frame();
    for (auto _ : state) w.Frame();
    state.counters["ns_per_relay"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    w.Reset();
}
// Relays whose hook has no call and no listener: the frame should cost what it costs when the
// relays raise nothing at all.
void BM_EmptyHookFrame(benchmark::State& state) {
    RelayFrame<Quarn::SceneEvents::OnUpdated>(state);
}
BENCHMARK(BM_EmptyHookFrame)->Arg(100000)->Unit(benchmark::kMicrosecond);
void BM_SilentRelayFrame(benchmark::State& state) {
    RelayFrame<SilentRelay>(state);
}
BENCHMARK(BM_SilentRelayFrame)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A content folder whose build list holds one level of `count` root objects, each with a
// component that steps every frame, and an empty level.
std::filesystem::path WriteLevels(int count) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tarnwick-bench-levels-" + std::to_string(count));
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "build.json") << R"({"levels": ["levels/Many.json", "levels/Empty.json"]})";
    std::ofstream(dir / "levels/Empty.json") << R"({"objects": []})";
    std::ofstream level(dir / "levels/Many.json");
    level << R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        level << (i ? ",\n" : "") << R"({"name": "O)" << i
              << R"(", "components": [{"type": "BenchCounter", "n": 1}]})";
    }
    level << "]}";
    return dir;
}

// Reading, building and waking a level of N roots into an empty world.
void BM_LevelLoad(benchmark::State& state) {
    Log::SetSink({});
    const int count = static_cast<int>(state.range(0));
    auto dir = WriteLevels(count);
    Content::SetRoot(dir);
    Levels::LoadBuildList();
    World& w = World::Get();
    w.Reset();
    for (auto _ : state) {
        Levels::LoadNow(0);
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Levels::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BuildRoots(int count) {
    for (int i = 0; i < count; ++i) GameObject::Create("O").AddComponent<Counter>();
}

// Destroying every object of a world of N roots.
void BM_TeardownReset(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World& w = World::Get();
    w.Reset();
    for (auto _ : state) {
        state.PauseTiming();
        BuildRoots(count);
        state.ResumeTiming();
        w.Reset();
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TeardownReset)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Loading an empty level over a world of N roots: the level change's teardown.
void BM_TeardownByLevelLoad(benchmark::State& state) {
    Log::SetSink({});
    const int count = static_cast<int>(state.range(0));
    auto dir = WriteLevels(1);
    Content::SetRoot(dir);
    Levels::LoadBuildList();
    World& w = World::Get();
    w.Reset();
    for (auto _ : state) {
        state.PauseTiming();
        BuildRoots(count);
        state.ResumeTiming();
        Levels::LoadNow(1);
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    w.Reset();
    Levels::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TeardownByLevelLoad)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
