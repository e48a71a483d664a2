#pragma once
// Counts every heap allocation of the program that includes it (include it in one source file
// only): malloc, calloc, realloc, reallocarray, valloc, pvalloc and the aligned allocations,
// which every form of operator new (plain, array, aligned, nothrow) reaches in the C++ library,
// in this program and in the libraries it loads. The C library's allocator stays the allocator; these count each call on
// the way to it. For --sites style reports, a caller may sample the call stacks of allocations.
#include <execinfo.h>
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <algorithm>
#include <map>

extern "C" {
void* __libc_malloc(size_t) noexcept;
void* __libc_calloc(size_t, size_t) noexcept;
void* __libc_realloc(void*, size_t) noexcept;
void* __libc_memalign(size_t, size_t) noexcept;
void* __libc_valloc(size_t) noexcept;
void* __libc_pvalloc(size_t) noexcept;
void __libc_free(void*) noexcept;
}

namespace alloc_count {
inline std::atomic<long long> allocations{0};
// Call-stack sampling: on while `sampling` is set and `sites` is not null. The stacks of a frame
// wait in a fixed buffer (taking them allocates nothing) until the caller knows whether the frame
// counts: KeepSampled() adds them to `sites`, DropSampled() forgets them.
inline std::atomic<bool> sampling{false};
inline thread_local bool inHook = false;
constexpr int kDepth = 8;
struct Site {
    void* pcs[kDepth];
    int n;
    bool operator<(const Site& o) const {
        return n != o.n ? n < o.n : std::memcmp(pcs, o.pcs, sizeof(void*) * static_cast<size_t>(n)) < 0;
    }
};
inline std::map<Site, long long>* sites = nullptr;
constexpr int kPendingSites = 4096;
inline Site pending[kPendingSites];
inline std::atomic<int> pendingCount{0};
inline std::atomic<long long> pendingLost{0};  // stacks beyond the buffer's room in a frame

inline long long count() { return allocations.load(std::memory_order_relaxed); }

inline void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (!sampling || inHook || !sites) return;
    inHook = true;
    const int slot = pendingCount.fetch_add(1, std::memory_order_relaxed);
    if (slot < kPendingSites) pending[slot].n = backtrace(pending[slot].pcs, kDepth);
    else pendingLost.fetch_add(1, std::memory_order_relaxed);
    inHook = false;
}

// Between frames, with sampling off.
inline void DropSampled() { pendingCount.store(0, std::memory_order_relaxed); }
inline void KeepSampled() {
    const int n = std::min(pendingCount.load(std::memory_order_relaxed), kPendingSites);
    for (int i = 0; i < n; ++i) ++(*sites)[pending[i]];
    DropSampled();
}
}  // namespace alloc_count

extern "C" {
void* malloc(size_t n) noexcept {
    alloc_count::Counted();
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) noexcept {
    alloc_count::Counted();
    return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) noexcept {
    alloc_count::Counted();
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(size_t align, size_t n) noexcept {
    alloc_count::Counted();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
    alloc_count::Counted();
    return __libc_memalign(align, n);
}
void* valloc(size_t n) noexcept {
    alloc_count::Counted();
    return __libc_valloc(n);
}
void* pvalloc(size_t n) noexcept {
    alloc_count::Counted();
    return __libc_pvalloc(n);
}
void* reallocarray(void* p, size_t count, size_t size) noexcept {
    size_t n = 0;
    if (__builtin_mul_overflow(count, size, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    alloc_count::Counted();
    return __libc_realloc(p, n);
}
int posix_memalign(void** out, size_t align, size_t n) noexcept {
    alloc_count::Counted();
    void* p = __libc_memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
