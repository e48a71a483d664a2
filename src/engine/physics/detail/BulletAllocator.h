#pragma once
// The physics library's memory, recycled: every block it allocates comes from free lists of
// power-of-two sizes that keep what it frees, so once a game has reached its largest world the
// library's per-step work (broadphase tree nodes, pair algorithms, manifolds, the arrays of its
// pair tests) allocates nothing from the heap. Installed before main, ahead of any library
// object (a block from another allocator must never reach these lists); sanitizer builds keep
// the library's own allocator, so that their checks still see its memory.
#include <cstddef>

namespace engine::detail::bullet_allocator {

// The library's allocation hooks (also used directly by the allocator's tests).
void* Allocate(size_t size, int alignment);
void Free(void* block);

// Whether the hooks are the library's allocator in this build.
bool Installed();

// Blocks taken from the heap so far (a recycled block is not counted again).
size_t HeapBlocks();

}  // namespace engine::detail::bullet_allocator
