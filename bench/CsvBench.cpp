// The comma-separated reader's field split: one pass over the line, whatever its length.
#include <benchmark/benchmark.h>

#include "common/CSVReader.h"

namespace {

std::string Line(std::size_t bytes) {
    std::string line;
    while (line.size() < bytes) line += "\"quoted, text\",plain,";
    return line;
}

void BM_CsvSplitFields(benchmark::State& state) {
    const std::string line = Line(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Quarn::CSVReader::SplitFields(line));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_CsvSplitFields)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
