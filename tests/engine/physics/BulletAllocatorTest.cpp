#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/detail/BulletAllocator.h"

namespace ba = engine::detail::bullet_allocator;

TEST(BulletAllocator, BlocksAreAlignedWritableAndRecycledBySize) {
    // Sizes across several classes, with the alignments the library asks for.
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{100}, size_t{4096},
                        size_t{70000}}) {
        for (int alignment : {1, 4, 16, 64, 128}) {
            void* p = ba::Allocate(size, alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(std::max(alignment, 16)), 0u)
                << size << " aligned " << alignment;
            std::memset(p, 0xab, size);
            blocks.emplace_back(p, size);
        }
    }
    // Each block holds its own bytes: none overlaps another.
    for (auto& [p, size] : blocks) std::memset(p, static_cast<int>(size & 0x7f), size);
    for (auto& [p, size] : blocks)
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char*>(p)[i], size & 0x7f);
    for (auto& [p, size] : blocks) ba::Free(p);
    ba::Free(nullptr);

    // The same sizes again come from what was freed: the heap is not asked for more.
    const size_t before = ba::HeapBlocks();
    std::vector<void*> again;
    for (int round = 0; round < 3; ++round) {
        for (size_t size : {size_t{1}, size_t{17}, size_t{100}, size_t{4096}, size_t{70000}})
            again.push_back(ba::Allocate(size, 16));
        for (void* p : again) ba::Free(p);
        again.clear();
    }
    EXPECT_EQ(ba::HeapBlocks(), before);
}

TEST(BulletAllocator, IsTheLibrarysAllocatorOutsideSanitizerBuilds) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(ba::Installed());
#else
    EXPECT_TRUE(ba::Installed());
#endif
}

TEST(BulletAllocator, FreshBlocksComeFromSlabsTakenAFewAtATime) {
    // Many blocks of one size held at once: each is its own, and the heap is asked a handful of
    // times (the slabs double), not once per block.
    const size_t requests = ba::HeapRequests();
    std::vector<void*> held;
    for (int i = 0; i < 20000; ++i) {
        void* p = ba::Allocate(200, 16);
        std::memset(p, i & 0xff, 200);
        held.push_back(p);
    }
    EXPECT_LE(ba::HeapRequests() - requests, 8u);
    for (size_t i = 0; i < held.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char*>(held[i])[199], i & 0xff) << "block " << i << " was overwritten";
    for (void* p : held) ba::Free(p);
    // Held again, the same number comes back from what was freed.
    const size_t afterFree = ba::HeapRequests();
    for (void*& p : held) p = ba::Allocate(200, 16);
    EXPECT_EQ(ba::HeapRequests(), afterFree);
    for (void* p : held) ba::Free(p);
}

#if !defined(__SANITIZE_ADDRESS__)
TEST(BulletAllocator, ObjectsOfALineOrMoreStartOnALineAndSpreadOverTheCacheSets) {
    // The sizes of the library's per-body objects (bodies, ghosts, manifolds, tree nodes and
    // proxies) and others across the class steps: each block starts on a cache line, and the
    // same field of objects cut one after another falls in many different sets of a cache of
    // 1024 sets (a power-of-two stride would put them all in a few), across slabs too.
    for (size_t size : {size_t{64}, size_t{88}, size_t{200}, size_t{408}, size_t{744}, size_t{880}, size_t{1024},
                        size_t{3000}, size_t{4096}}) {
        std::vector<void*> held;
        std::vector<bool> setsUsed(1024, false);
        for (int i = 0; i < 256; ++i) {
            void* p = ba::Allocate(size, 16);
            const auto at = reinterpret_cast<std::uintptr_t>(p);
            EXPECT_EQ(at % 64, 0u) << size;
            setsUsed[(at / 64) % 1024] = true;
            held.push_back(p);
        }
        const auto sets = std::count(setsUsed.begin(), setsUsed.end(), true);
        if (size > 512) {
            EXPECT_GE(sets, 128) << size;  // a power-of-two stride of 1 KB or more: at most 64
        }
        for (void* p : held) ba::Free(p);
    }
}
#endif

TEST(BulletAllocator, BlocksAcrossEveryStepOfSizeHoldTheirBytes) {
    // Every size around the steps between classes, up to past the largest slab class (those come
    // from the heap one at a time): all held together, none overlaps another, and each goes back
    // to the class it came from (the same sizes again ask the heap for nothing).
    std::vector<size_t> sizes;
    for (size_t size = 16; size <= (size_t{3} << 20); size += size / 7 + 1) sizes.push_back(size);
    auto fill = [](void* p, size_t size, size_t i) {
        auto* bytes = static_cast<unsigned char*>(p);
        bytes[0] = static_cast<unsigned char>(i);
        bytes[size - 1] = static_cast<unsigned char>(i + 1);
    };
    std::vector<void*> held;
    for (size_t i = 0; i < sizes.size(); ++i) {
        held.push_back(ba::Allocate(sizes[i], 16));
        fill(held.back(), sizes[i], i);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(held[i]);
        ASSERT_EQ(bytes[0], static_cast<unsigned char>(i)) << sizes[i];
        ASSERT_EQ(bytes[sizes[i] - 1], static_cast<unsigned char>(i + 1)) << sizes[i];
    }
    for (void* p : held) ba::Free(p);
    const size_t before = ba::HeapBlocks();
    for (size_t i = 0; i < sizes.size(); ++i) held[i] = ba::Allocate(sizes[i], 16);
    EXPECT_EQ(ba::HeapBlocks(), before);
    for (void* p : held) ba::Free(p);
}
