// The cost of the frame loop's component steps, and of instantiating a template.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/reflect/Reflection.h"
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
BENCHMARK(BM_ComponentStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

}  // namespace
