/*
 * Hands out scratch memory by advancing an offset through one buffer, with single heap blocks for
 * whatever does not fit. The total asked for between two resets decides whether reset() enlarges
 * the buffer.
 */
#include "platform/nav/NavTileBuildAllocator.h"

#include <new>

namespace platform {
namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);

// Rounds up to whole alignment units, which keeps every returned pointer aligned: at an alignment
// of 16, 20 bytes take 2 units.
std::size_t blocksFor(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign; }

}  // namespace

NavTileBuildAllocator::NavTileBuildAllocator() = default;
NavTileBuildAllocator::~NavTileBuildAllocator() = default;

void NavTileBuildAllocator::reset() {
    overflow_.clear();
    if (wanted_ > capacity_) {
        // Half as much again, so a rebuild a little larger than the last does not regrow it.
        const std::size_t blocks = blocksFor(wanted_ + wanted_ / 2);
        buffer_.reset(new (std::nothrow) std::max_align_t[blocks]);
        // If the heap refuses, capacity 0 sends every request to the overflow path until a later
        // reset tries again.
        capacity_ = buffer_ ? blocks * kAlign : 0;
    }
    used_ = 0;
    wanted_ = 0;
}

void* NavTileBuildAllocator::alloc(std::size_t size) {
    // A request for 0 bytes still gets a block of its own, so null only ever means failure.
    const std::size_t bytes = blocksFor(size ? size : 1) * kAlign;
    wanted_ += bytes;
    if (used_ + bytes <= capacity_) {
        void* p = reinterpret_cast<unsigned char*>(buffer_.get()) + used_;
        used_ += bytes;
        return p;
    }
    std::unique_ptr<std::max_align_t[]> block(new (std::nothrow) std::max_align_t[bytes / kAlign]);
    if (!block) return nullptr;
    void* p = block.get();
    overflow_.push_back(std::move(block));
    return p;
}

}  // namespace platform
