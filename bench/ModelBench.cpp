// Decoding a model file, the work a level's models give the level loader's worker: vertices a
// second for a model of N quads (four vertices, two triangles each) with normals and texture
// coordinates.
#include <benchmark/benchmark.h>

#include "engine/render/Model.h"
#include "support/GltfSample.h"

namespace {
using namespace Quarn::Engine;

void BM_DecodeModel(benchmark::State& state) {
    const int quads = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> glb = Testing::GltfSample(quads).Glb();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeModel("models/Bench.glb", glb));
    state.SetItemsProcessed(state.iterations() * quads * 4);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(glb.size()));
}
BENCHMARK(BM_DecodeModel)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace
