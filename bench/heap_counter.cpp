// Replaces the global operator new and delete with counting forms over malloc. The
// benches run on one thread; the counters are atomics all the same, as the benchmark
// library may start threads of its own.
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace kelmo::bench {
namespace {

std::atomic<size_t> gInUse{0};
std::atomic<size_t> gPeak{0};

void Took(void* p) {
  const size_t bytes = malloc_usable_size(p);
  const size_t now = gInUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  size_t peak = gPeak.load(std::memory_order_relaxed);
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void Gave(void* p) {
  if (p != nullptr) gInUse.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

}  // namespace

size_t HeapInUse() { return gInUse.load(std::memory_order_relaxed); }
size_t HeapPeak() { return gPeak.load(std::memory_order_relaxed); }
void ResetHeapPeak() { gPeak.store(HeapInUse(), std::memory_order_relaxed); }

}  // namespace kelmo::bench

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  kelmo::bench::Took(p);
  return p;
}

void operator delete(void* p) noexcept {
  kelmo::bench::Gave(p);
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
