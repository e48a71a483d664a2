#include "engine/physics/detail/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine::detail::bullet_allocator {

namespace {
// Each block is preceded by a header saying where it goes back to. The header is 16 bytes, so a
// block from malloc (16-byte aligned) stays 16-byte aligned, which is all the library asks for;
// a larger alignment is served directly, with the start of the heap block in the header.
struct alignas(16) Header {
    std::uint32_t sizeClass;  // kDirect, or log2 of the block's usable size
    std::uint32_t magic;
    void* heapBlock;  // a direct block's start in the heap (any other block: the header itself)
};
static_assert(sizeof(Header) == 16);
constexpr std::uint32_t kDirect = 0xffffffffu;
constexpr std::uint32_t kMagic = 0xb1e7b10cu;
constexpr unsigned kSmallestClass = 4;  // 16 bytes
constexpr unsigned kClasses = 48;

struct FreeBlock {
    FreeBlock* next;
};

// Fresh blocks of a class are cut one after another from slabs, large heap blocks taken a few
// at a time: a class's first slab holds about kFirstSlabBytes (at least one block), and each
// later one twice as many blocks as the one before (up to kLargestSlabBytes), so a world that grows asks the heap a handful of times rather than
// once per block. A slab's memory is only written as its blocks are cut (the pages of a large
// heap block the system hands out untouched stay untouched until then).
constexpr size_t kFirstSlabBytes = size_t{256} << 10;
// A slab grows no larger than this (after that, each is as large as the one before).
constexpr size_t kLargestSlabBytes = size_t{8} << 20;
// Classes of blocks up to this size get slabs; larger blocks (the arrays of a very large world)
// are taken from the heap one at a time.
constexpr unsigned kLargestSlabClass = 20;  // 1 MB
// The classes whose first slab is taken when a physics world is made (see Reserve): up to the
// arrays the solver fills for a crowd of bodies.
constexpr unsigned kReservedClasses = 16;  // up to 64 KB

struct Slab {
    char* next = nullptr;  // the next fresh block's header
    char* end = nullptr;
    size_t lastBlocks = 0;  // how many blocks the class's last slab held
};

struct Pool {
    std::mutex mutex;  // the library may run in more than one thread (tests play engines side by side)
    FreeBlock* lists[kClasses] = {};
    Slab slabs[kClasses];
    size_t heapBlocks = 0;
    size_t heapRequests = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: the library frees blocks until the very end
    return *pool;
}

size_t Stride(unsigned sizeClass) { return sizeof(Header) + (size_t{1} << sizeClass); }

// Takes the class's next slab from the heap (with the pool locked).
void GrowSlab(Pool& pool, unsigned sizeClass) {
    Slab& slab = pool.slabs[sizeClass];
    const size_t stride = Stride(sizeClass);
    const size_t most = std::max<size_t>(1, kLargestSlabBytes / stride);
    const size_t blocks = slab.lastBlocks ? std::min(slab.lastBlocks * 2, std::max(most, slab.lastBlocks))
                                          : std::max<size_t>(1, kFirstSlabBytes / stride);
    auto* heap = static_cast<char*>(std::malloc(blocks * stride));
    if (!heap) throw std::bad_alloc();
    ++pool.heapRequests;
    slab = Slab{heap, heap + blocks * stride, blocks};
}

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

#if defined(__SANITIZE_ADDRESS__)
bool Install() { return false; }
#else
void* AllocateHook(size_t size, int alignment) { return Allocate(size, alignment); }
void FreeHook(void* block) { Free(block); }

bool Install() {
    btAlignedAllocSetCustomAligned(&AllocateHook, &FreeHook);
    return true;
}
#endif
const bool kInstalled = Install();
}  // namespace

void* Allocate(size_t size, int alignment) {
    if (size == 0) size = 1;
    if (alignment > 16) {
        const size_t align = static_cast<size_t>(alignment);
        void* heap = std::malloc(size + align + sizeof(Header));
        if (!heap) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(heap) + sizeof(Header);
        auto* block = reinterpret_cast<void*>((start + align - 1) & ~(std::uintptr_t{align} - 1));
        *HeaderOf(block) = Header{kDirect, kMagic, heap};
        std::lock_guard<std::mutex> lock(ThePool().mutex);
        ++ThePool().heapBlocks;
        ++ThePool().heapRequests;
        return block;
    }
    const unsigned sizeClass = std::max<unsigned>(kSmallestClass, std::bit_width(size - 1));
    if (sizeClass >= kClasses) throw std::bad_alloc();
    Pool& pool = ThePool();
    if (sizeClass > kLargestSlabClass) {
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (FreeBlock* f = pool.lists[sizeClass]) {
                pool.lists[sizeClass] = f->next;
                return f;
            }
            ++pool.heapBlocks;
            ++pool.heapRequests;
        }
        void* heap = std::malloc(Stride(sizeClass));
        if (!heap) throw std::bad_alloc();
        auto* header = static_cast<Header*>(heap);
        *header = Header{sizeClass, kMagic, heap};
        return header + 1;
    }
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (FreeBlock* f = pool.lists[sizeClass]) {
        pool.lists[sizeClass] = f->next;
        return f;
    }
    Slab& slab = pool.slabs[sizeClass];
    if (slab.next == slab.end) GrowSlab(pool, sizeClass);
    auto* header = reinterpret_cast<Header*>(slab.next);
    slab.next += Stride(sizeClass);
    *header = Header{sizeClass, kMagic, header};
    ++pool.heapBlocks;
    return header + 1;
}

void Free(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    assert(header->magic == kMagic && "a block the physics library's allocator never made");
    if (header->sizeClass == kDirect) {
        std::free(header->heapBlock);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = pool.lists[header->sizeClass];
    pool.lists[header->sizeClass] = f;
}

bool Installed() { return kInstalled; }

size_t HeapBlocks() {
    std::lock_guard<std::mutex> lock(ThePool().mutex);
    return ThePool().heapBlocks;
}

size_t HeapRequests() {
    std::lock_guard<std::mutex> lock(ThePool().mutex);
    return ThePool().heapRequests;
}

void Reserve() {
    if (!kInstalled) return;  // the library's memory is not ours: nothing to make room for
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    for (unsigned c = kSmallestClass; c <= kReservedClasses; ++c)
        if (pool.slabs[c].lastBlocks == 0) GrowSlab(pool, c);
}

}  // namespace engine::detail::bullet_allocator
