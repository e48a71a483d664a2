#pragma once
// The physics library's memory, recycled: every block it allocates comes from free lists of
// power-of-two sizes that keep what it frees, so once a game has reached its largest world the
// library's per-step work (broadphase tree nodes, pair algorithms, manifolds, the arrays of its
// pair tests) allocates nothing from the heap. Fresh blocks are cut from large slabs taken a
// few at a time, so a world that grows (more bodies at once than ever before) does not ask the
// heap for each new body's objects either. Installed before main, ahead of any library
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
// Calls made to the heap so far (one slab holds many blocks).
size_t HeapRequests();

// Takes the first slab of every class of blocks up to 64 KB now (done when a physics world is
// made, with the level it is loaded for), so that a game's first bodies of each size, whenever
// they come, find their room already there. Nothing in builds that keep the library's allocator.
void Reserve();

}  // namespace engine::detail::bullet_allocator
