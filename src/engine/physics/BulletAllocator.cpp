#include "engine/physics/detail/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace engine::detail::bullet_allocator {

namespace {
// Blocks of up to about 1 MB come in classes of sizes close above what is asked (a few percent
// over at most; whole cache lines from 64 bytes on), cut from slabs inside one range of address
// space the allocator reserves for itself (the arena), with no header: a block's class is that of
// the span of the arena it lies in. So a crowd of bodies' objects lie packed, each starting on a
// cache line and taking no line of its neighbour's; and the larger classes are an odd number of
// lines long, so that the same field of one object after another falls in different sets of the
// processor's caches rather than in a few (as power-of-two strides would have it).
// Every other block (larger ones, stricter alignments, and any once the arena is full) is
// preceded by a header saying where it goes back to. The header is 16 bytes, so a block from
// malloc (16-byte aligned) stays 16-byte aligned, which is all the library asks for; a larger
// alignment is served directly, with the start of the heap block in the header.
struct alignas(16) Header {
    std::uint32_t sizeClass;  // kDirect; kHeaded | a slab class; or log2 of a large block's size
    std::uint32_t magic;
    void* heapBlock;  // a direct block's start in the heap (any other block: the header itself)
};
static_assert(sizeof(Header) == 16);
constexpr std::uint32_t kDirect = 0xffffffffu;
constexpr std::uint32_t kHeaded = 0x10000u;
constexpr std::uint32_t kMagic = 0xb1e7b10cu;
constexpr unsigned kLargeClasses = 48;  // log2 of a large block's size, below this

struct FreeBlock {
    FreeBlock* next;
};

// The sizes of the slab classes (class 0 is none: a span not yet cut): 16-byte steps up to 64,
// whole lines up to 512, then eight steps to each doubling, each rounded up to an odd number of
// lines, up to the first class of 1 MB or more.
constexpr size_t kLine = 64;
constexpr size_t kLargestSlabBytes = size_t{1} << 20;
constexpr size_t OddLines(size_t bytes) {
    const size_t lines = (bytes + kLine - 1) / kLine;
    return (lines % 2 == 0 ? lines + 1 : lines) * kLine;
}
constexpr size_t kMaxSlabClasses = 160;
struct SizeTable {
    std::array<size_t, kMaxSlabClasses> sizes{};
    unsigned count = 0;
};
constexpr SizeTable MakeSizes() {
    SizeTable t;
    auto add = [&t](size_t size) {
        if (size > t.sizes[t.count - 1]) t.sizes[t.count++] = size;
    };
    t.count = 1;  // class 0
    for (size_t size = 16; size <= 64; size += 16) add(size);
    for (size_t size = 128; size <= 512; size += kLine) add(size);
    for (size_t base = 512; t.sizes[t.count - 1] < kLargestSlabBytes; base *= 2)
        for (size_t step = 1; step <= 8 && t.sizes[t.count - 1] < kLargestSlabBytes; ++step)
            add(OddLines(base + base * step / 8));
    return t;
}
constexpr SizeTable kSizeTable = MakeSizes();
constexpr unsigned kSlabClasses = kSizeTable.count;
constexpr const std::array<size_t, kMaxSlabClasses>& kSizes = kSizeTable.sizes;
static_assert(kSlabClasses < 256 && kSlabClasses < kMaxSlabClasses, "a class must fit in a span's byte");
constexpr size_t kLargestSlabClassBytes = kSizes[kSlabClasses - 1];

// The slab class of a block of `size` bytes (at most kLargestSlabClassBytes).
unsigned SlabClassOf(size_t size) {
    const auto* first = kSizes.data() + 1;
    return static_cast<unsigned>(std::lower_bound(first, kSizes.data() + kSlabClasses, size) - kSizes.data());
}

// Fresh blocks of a class are cut one after another from slabs: a class's first slab holds about
// kFirstSlabBytes (at least one block), and each later one twice as many blocks as the one
// before (up to kLargestSlabRun), so a world that grows takes room a handful of times rather than
// once per block. A slab's memory is only written as its blocks are cut (pages the system hands
// out untouched stay untouched until then).
constexpr size_t kFirstSlabBytes = size_t{256} << 10;
constexpr size_t kLargestSlabRun = size_t{8} << 20;
// The classes whose first slab is taken when a physics world is made (see Reserve): up to the
// arrays the solver fills for a crowd of bodies.
constexpr size_t kReservedBytes = size_t{64} << 10;

// The arena: reserved whole at the first slab (address space only), made usable a few megabytes
// at a time as slabs are cut from it. Slabs start on a span; every span of a slab has its class.
constexpr size_t kArenaBytes = size_t{4} << 30;
constexpr unsigned kSpanShift = 16;  // 64 KB spans
constexpr size_t kSpanBytes = size_t{1} << kSpanShift;
constexpr size_t kUsableStep = size_t{2} << 20;
constexpr size_t kSpans = kArenaBytes >> kSpanShift;

struct Slab {
    char* next = nullptr;  // the next fresh block
    char* end = nullptr;
    size_t lastBlocks = 0;  // how many blocks the class's last slab held
};

struct Pool {
    std::mutex mutex;  // the library may run in more than one thread (tests play engines side by side)
    FreeBlock* lists[kSlabClasses] = {};
    FreeBlock* largeLists[kLargeClasses] = {};
    Slab slabs[kSlabClasses];
    size_t heapBlocks = 0;
    size_t heapRequests = 0;
    // The arena: [base, base + kArenaBytes) reserved, [base, usable) readable and writable, and
    // [base, cut) handed to slabs. Null until the first slab (or when the system refused it).
    char* base = nullptr;
    char* usable = nullptr;
    char* cut = nullptr;
    bool arenaTried = false;
    std::uint8_t spanClass[kSpans] = {};  // the class of each span of the arena, 0 while unused
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: the library frees blocks until the very end
    return *pool;
}

// The arena's start, once reserved: read without the lock by Free (it is set once, before any
// block of the arena exists).
std::atomic<char*> gArenaBase{nullptr};

bool InArena(const void* block) {
    const char* base = gArenaBase.load(std::memory_order_acquire);
    const auto* p = static_cast<const char*>(block);
    return base && p >= base && static_cast<size_t>(p - base) < kArenaBytes;
}

void ReserveArena(Pool& pool) {
    pool.arenaTried = true;
    // Reserved with no access: it costs no memory until made usable.
    void* range = mmap(nullptr, kArenaBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED) return;
    pool.base = pool.usable = pool.cut = static_cast<char*>(range);
    gArenaBase.store(pool.base, std::memory_order_release);
}

// Room for a slab of `bytes` in the arena (with the pool locked), its spans marked with the
// class; null when the arena cannot give it.
char* ArenaRoom(Pool& pool, size_t bytes, unsigned sizeClass) {
    if (!pool.arenaTried) ReserveArena(pool);
    if (!pool.base) return nullptr;
    bytes = (bytes + kSpanBytes - 1) & ~(kSpanBytes - 1);
    if (bytes > kArenaBytes - static_cast<size_t>(pool.cut - pool.base)) return nullptr;
    char* slab = pool.cut;
    char* end = slab + bytes;
    if (end > pool.usable) {
        const size_t grow = (static_cast<size_t>(end - pool.usable) + kUsableStep - 1) & ~(kUsableStep - 1);
        const size_t room = std::min(grow, kArenaBytes - static_cast<size_t>(pool.usable - pool.base));
        if (mprotect(pool.usable, room, PROT_READ | PROT_WRITE) != 0) return nullptr;
        pool.usable += room;
    }
    pool.cut = end;
    const size_t first = static_cast<size_t>(slab - pool.base) >> kSpanShift;
    std::memset(pool.spanClass + first, static_cast<int>(sizeClass), bytes >> kSpanShift);
    return slab;
}

// Takes the class's next slab from the arena (with the pool locked); false when the arena is full.
bool GrowSlab(Pool& pool, unsigned sizeClass) {
    Slab& slab = pool.slabs[sizeClass];
    const size_t size = kSizes[sizeClass];
    const size_t most = std::max<size_t>(1, kLargestSlabRun / size);
    const size_t blocks = slab.lastBlocks ? std::min(slab.lastBlocks * 2, std::max(most, slab.lastBlocks))
                                          : std::max<size_t>(1, kFirstSlabBytes / size);
    // Slabs start on a span, which is a whole number of the cache's ways: each begins a few lines
    // further on (its colour), so that the first blocks of one slab and the next do not share sets.
    const size_t colour = (pool.heapRequests * 7 % 32) * kLine;
    char* room = ArenaRoom(pool, colour + blocks * size, sizeClass);
    if (!room) return false;
    ++pool.heapRequests;
    slab = Slab{room + colour, room + colour + blocks * size, blocks};
    return true;
}

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

// A block with a header, from the heap: `sizeClass` as the header says it.
void* HeadedBlock(size_t size, std::uint32_t sizeClass) {
    void* heap = std::malloc(sizeof(Header) + size);
    if (!heap) throw std::bad_alloc();
    auto* header = static_cast<Header*>(heap);
    *header = Header{sizeClass, kMagic, heap};
    return header + 1;
}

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
    Pool& pool = ThePool();
    if (alignment > 16) {
        const size_t align = static_cast<size_t>(alignment);
        void* heap = std::malloc(size + align + sizeof(Header));
        if (!heap) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(heap) + sizeof(Header);
        auto* block = reinterpret_cast<void*>((start + align - 1) & ~(std::uintptr_t{align} - 1));
        *HeaderOf(block) = Header{kDirect, kMagic, heap};
        std::lock_guard<std::mutex> lock(pool.mutex);
        ++pool.heapBlocks;
        ++pool.heapRequests;
        return block;
    }
    if (size > kLargestSlabClassBytes) {
        const unsigned large = static_cast<unsigned>(std::bit_width(size - 1));
        if (large >= kLargeClasses) throw std::bad_alloc();
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (FreeBlock* f = pool.largeLists[large]) {
                pool.largeLists[large] = f->next;
                return f;
            }
            ++pool.heapBlocks;
            ++pool.heapRequests;
        }
        return HeadedBlock(size_t{1} << large, large);
    }
    const unsigned sizeClass = SlabClassOf(size);
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (FreeBlock* f = pool.lists[sizeClass]) {
            pool.lists[sizeClass] = f->next;
            return f;
        }
        ++pool.heapBlocks;
        Slab& slab = pool.slabs[sizeClass];
        if (slab.next != slab.end || GrowSlab(pool, sizeClass)) {
            char* block = slab.next;
            slab.next += kSizes[sizeClass];
            return block;
        }
        ++pool.heapRequests;
    }
    // The arena is full (or was refused): a block of the class from the heap, which goes back to
    // the class's list all the same.
    return HeadedBlock(kSizes[sizeClass], kHeaded | sizeClass);
}

void Free(void* block) {
    if (!block) return;
    Pool& pool = ThePool();
    if (InArena(block)) {
        std::lock_guard<std::mutex> lock(pool.mutex);
        const unsigned sizeClass = pool.spanClass[static_cast<size_t>(static_cast<char*>(block) - pool.base) >> kSpanShift];
        assert(sizeClass > 0 && sizeClass < kSlabClasses && "a block the arena never cut");
        auto* f = static_cast<FreeBlock*>(block);
        f->next = pool.lists[sizeClass];
        pool.lists[sizeClass] = f;
        return;
    }
    Header* header = HeaderOf(block);
    assert(header->magic == kMagic && "a block the physics library's allocator never made");
    if (header->sizeClass == kDirect) {
        std::free(header->heapBlock);
        return;
    }
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto* f = static_cast<FreeBlock*>(block);
    if (header->sizeClass & kHeaded) {
        const unsigned sizeClass = header->sizeClass & ~kHeaded;
        f->next = pool.lists[sizeClass];
        pool.lists[sizeClass] = f;
    } else {
        f->next = pool.largeLists[header->sizeClass];
        pool.largeLists[header->sizeClass] = f;
    }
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
    for (unsigned c = 1; c < kSlabClasses && kSizes[c] <= kReservedBytes; ++c)
        if (pool.slabs[c].lastBlocks == 0) GrowSlab(pool, c);
}

}  // namespace engine::detail::bullet_allocator
