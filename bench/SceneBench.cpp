// Parsing scene files: the time to parse a large level and the memory its parsed form keeps
// (bytes_per_file_byte: every byte the parsed scene holds on to, over the file's size), and
// the duplicate-member check of one object with very many members.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

// Counts the heap bytes this thread holds, so a parse can be weighed by what it leaves behind.
namespace {
thread_local long long heldBytes = 0;
}
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    heldBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
// GCC takes the free below for one of memory from new: this is the pair of the new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (!p) return;
    heldBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {
using namespace Quarn::Engine;

// A level written as the editor exports one: an object on a few indented lines, with its
// transform, a few components with fields, references and hooks, and some children.
std::string LargeLevel(int objects) {
    std::string s = "// generated\n{\"objects\": [\n";
    auto num = [](int i, int salt) {
        int v = (i * 7919 + salt * 104729) % 20000 - 10000;
        return std::to_string(v / 100) + "." + std::to_string(std::abs(v % 100));
    };
    for (int i = 0; i < objects; ++i) {
        std::string name = "Prop_" + std::to_string(i);
        s += i ? ",\n" : "";
        s += "  {\"name\": \"" + name +
             "\", \"tag\": \"Untagged\", \"layer\": " + std::to_string(i % 8) +
             ", \"active\": true,\n";
        s += "   \"position\": [" + num(i, 1) + ", " + num(i, 2) + ", " + num(i, 3) +
             "], \"rotation\": [0, " + std::to_string(i % 360) + ", 0], \"scale\": [1, 1, 1],\n";
        s += "   \"components\": [\n";
        s += "    {\"type\": \"MnLight\", \"enabled\": true, \"range\": " + num(i, 4) +
             ", \"color\": [1, 0.85, 0.7, 1], \"label\": \"lamp \\\"" + std::to_string(i) +
             "\\\"\"},\n";
        s += "    {\"type\": \"MnTrigger\", \"target\": {\"ref\": \"" + name +
             "/Base\", \"component\": \"MnLight\"}, \"delay\": 0.25,\n";
        s += "     \"onEnter\": [{\"target\": \"" + name +
             "\", \"component\": \"MnLight\", \"method\": \"SetEnabled\", \"argument\": true}]}\n";
        s += "   ],\n";
        s += "   \"children\": [\n";
        s += "    {\"name\": \"Base\", \"position\": [0, -0.5, 0], \"components\": [{\"type\": "
             "\"MnCollider\", \"size\": [1, 0.2, 1], \"isTrigger\": false}]}\n";
        s += "   ]}";
    }
    s += "\n]}\n";
    return s;
}

void BM_ParseLargeLevel(benchmark::State& state) {
    Log::SetSink({});
    auto dir = std::filesystem::temp_directory_path() / "tarnwick-bench-scene";
    std::filesystem::create_directories(dir / "levels");
    const std::string text = LargeLevel(static_cast<int>(state.range(0)));
    std::ofstream(dir / "levels/Large.json") << text;
    Content::SetRoot(dir);
    double held = 0;
    for (auto _ : state) {
        long long before = heldBytes;
        ParsedScene parsed = ParseSceneFile("levels/Large.json");
        held = static_cast<double>(heldBytes - before);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["bytes_per_file_byte"] = held / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    std::filesystem::remove_all(dir);
}
// About 15 MB, as a large driving level.
BENCHMARK(BM_ParseLargeLevel)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(5);

// One object with very many members: the check that no name is given twice must stay linear.
void BM_ParseWideObject(benchmark::State& state) {
    Log::SetSink({});
    auto dir = std::filesystem::temp_directory_path() / "tarnwick-bench-wide";
    std::filesystem::create_directories(dir / "levels");
    std::string text = "{\"objects\": [], \"wide\": {";
    for (int i = 0; i < state.range(0); ++i)
        text += (i ? ", \"member" : "\"member") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}}";
    std::ofstream(dir / "levels/Wide.json") << text;
    Content::SetRoot(dir);
    for (auto _ : state) {
        ParsedScene parsed = ParseSceneFile("levels/Wide.json");
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["ns_per_member"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ParseWideObject)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
