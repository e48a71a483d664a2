#include <gtest/gtest.h>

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
