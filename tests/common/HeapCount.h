#pragma once
// Counts every heap allocation of the program, for tests that check a path takes nothing from the
// heap once its kept storage has grown to fit. It replaces the global allocation functions (the
// benchmarks' counter), so a test program includes it in one file only. Sanitizer builds replace
// the allocator themselves: there nothing is counted, and the tests skip their counts.
#if defined(__SANITIZE_ADDRESS__)
#define BEASTBREW_COUNTS_ALLOCATIONS 0
#else
#define BEASTBREW_COUNTS_ALLOCATIONS 1
#include "bench/CountAllocations.h"
#endif

namespace testing_support {
inline long long HeapAllocations() {
#if BEASTBREW_COUNTS_ALLOCATIONS
    return alloc_count::count();
#else
    return 0;
#endif
}
}  // namespace testing_support
