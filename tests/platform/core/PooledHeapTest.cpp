// The engine libraries' pooled heap: blocks of every size are aligned and apart, a freed block is
// handed out again for the same size class, and one too large for the classes goes back to the
// program's heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/PooledHeap.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace heap = platform::pooled_heap;

constexpr std::size_t kSizes[] = {0, 1, 16, 17, 100, 4000, 70000, 300000};
constexpr std::size_t kOverTheClasses = 1;  // 300000 bytes

std::vector<void*> takeAll() {
    std::vector<void*> blocks;
    for (std::size_t size : kSizes) blocks.push_back(heap::allocate(size));
    return blocks;
}

TEST(PooledHeapTest, BlocksAreAlignedApartAndReused) {
    std::vector<void*> blocks = takeAll();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_NE(blocks[i], nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % alignof(std::max_align_t), 0u);
        std::memset(blocks[i], int(i + 1), kSizes[i]);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (kSizes[i] > 0) {
            EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[0], i + 1) << kSizes[i] << " bytes overwritten";
            EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[kSizes[i] - 1], i + 1) << kSizes[i] << " bytes overwritten";
        }
    for (void* b : blocks) heap::release(b);
    heap::release(nullptr);

    std::vector<void*> again;
    again.reserve(std::size(kSizes));
    const std::size_t before = test_support::allocationCount();
    for (std::size_t size : kSizes) again.push_back(heap::allocate(size));
    const std::size_t taken = test_support::allocationCount() - before;
    for (void* b : again) heap::release(b);
    if (test_support::allocationsCounted()) {
        EXPECT_EQ(taken, kOverTheClasses) << "only the block over the classes is new";
    }
    EXPECT_EQ(again[5], blocks[5]) << "a 4000-byte block comes back for 4000 bytes";
}

}  // namespace
