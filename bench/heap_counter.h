// Counts the bytes the program holds on the heap through operator new, so that a bench
// can report the memory a piece of work needs. Only the bench program links this in.
#pragma once
#include <cstddef>

namespace kelmo::bench {

// Bytes held now, as the allocator gives them out (its rounding included).
size_t HeapInUse();
// The most held at once since the last ResetHeapPeak.
size_t HeapPeak();
void ResetHeapPeak();

}  // namespace kelmo::bench
