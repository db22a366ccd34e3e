// The world checker on the demo world: its source (compiled, checked and its programs read
// statement by statement) and its world file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "worldtext/world_check.h"
#include "worldtext/world_file.h"
#include "worldtext/world_source.h"

namespace kelmo {
namespace {

using namespace worldtools;

void CheckDemo(benchmark::State& state, bool source) {
  std::vector<uint8_t> bytes = ReadFileBytes(KELMO_WORLDS_DIR "/demo.kwt");
  if (!source) bytes = CompileWorldSource(std::string(bytes.begin(), bytes.end()));
  size_t findings = 0;
  for (auto _ : state) {
    const std::vector<Finding> found = CheckWorld("demo", bytes);
    findings = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckDemoSource(benchmark::State& state) { CheckDemo(state, true); }
void BM_CheckDemoWorldFile(benchmark::State& state) { CheckDemo(state, false); }
BENCHMARK(BM_CheckDemoSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckDemoWorldFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
