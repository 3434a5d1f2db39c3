/*
 * Rounds each request plus a header up to a power of two and serves it from that size's free list,
 * going to the heap when the list is empty. The header holds the class index, by which release
 * finds the list again. Pooled blocks are never returned to the heap.
 */
#include "platform/core/PooledHeap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <new>

namespace platform::pooled_heap {
namespace {

// Each block starts with its class, in a header that keeps the caller's part aligned.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr int kSmallestShift = 5;  // 32 bytes, header included
constexpr int kLargestShift = 18;  // 256 KiB
constexpr int kClasses = kLargestShift - kSmallestShift + 1;
constexpr std::size_t kFromHeap = SIZE_MAX;

// The link lies over the header of a freed block, so allocate writes the class again each time.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
};

// Never destroyed: the libraries may give blocks back while the program's statics go away.
Lists& lists() {
    static Lists* l = new Lists;
    return *l;
}

std::size_t& classOf(void* raw) { return *static_cast<std::size_t*>(raw); }

}  // namespace

void* allocate(std::size_t size) {
    if (size > (std::size_t(1) << kLargestShift) - kHeader) {
        void* raw = ::operator new(kHeader + size, std::nothrow);
        if (!raw) return nullptr;
        classOf(raw) = kFromHeap;
        return static_cast<unsigned char*>(raw) + kHeader;
    }
    // With a 16-byte header, 100 bytes need 116; bit_width(115) is 7, so the block has 128 bytes
    // and index 2. Subtracting 1 keeps exact powers of two in their own class.
    const int shift = std::max(kSmallestShift, int(std::bit_width(kHeader + size - 1)));
    const std::size_t index = std::size_t(shift - kSmallestShift);
    void* raw = nullptr;
    {
        Lists& l = lists();
        std::lock_guard lock(l.mutex);
        if (FreeBlock* b = l.free[index]) {
            l.free[index] = b->next;
            raw = b;
        }
    }
    if (!raw) raw = ::operator new(std::size_t(1) << shift, std::nothrow);
    if (!raw) return nullptr;
    classOf(raw) = index;
    return static_cast<unsigned char*>(raw) + kHeader;
}

void release(void* block) {
    if (!block) return;
    void* raw = static_cast<unsigned char*>(block) - kHeader;
    // Read before the link overwrites the same bytes.
    const std::size_t index = classOf(raw);
    if (index == kFromHeap) {
        ::operator delete(raw);
        return;
    }
    Lists& l = lists();
    std::lock_guard lock(l.mutex);
    auto* b = static_cast<FreeBlock*>(raw);
    b->next = l.free[index];
    l.free[index] = b;
}

}  // namespace platform::pooled_heap
