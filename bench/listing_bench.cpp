// Sorting a world folder's listing of N names, as each press of W does: whole archives of
// worlds hold thousands of files. Names share long prefixes and many are equal, as the
// files of a collection do.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "world/listing.h"

namespace kelmo {
namespace {

WorldListing RandomListing(int count) {
  std::mt19937 random(30000);
  WorldListing listing;
  listing.shown.assign(1, std::string());
  listing.actual.assign(1, std::string());
  for (int i = 0; i < count; ++i) {
    const std::string name = "world" + std::to_string(random() % (count / 2 + 1)) + ".zzt";
    listing.shown.push_back(name);
    listing.actual.push_back(name);
  }
  return listing;
}

void BM_SortWorldListing(benchmark::State& state) {
  const WorldListing unsorted = RandomListing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    WorldListing listing = unsorted;
    state.ResumeTiming();
    SortWorldListing(listing);
    benchmark::DoNotOptimize(listing.shown.data());
  }
}
BENCHMARK(BM_SortWorldListing)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
