#pragma once
// The tile cache's scratch memory for rebuilding tiles (at load, and under obstacles that carve).
// Each rebuild starts with reset() and keeps nothing past the next one, so one buffer serves them
// all: it grows to the largest rebuild seen, and from then on rebuilds take no scratch memory
// from the heap.

#include <cstddef>
#include <memory>
#include <vector>

#include <DetourTileCacheBuilder.h>

namespace platform {

class NavTileBuildAllocator : public dtTileCacheAlloc {
public:
    NavTileBuildAllocator();
    ~NavTileBuildAllocator() override;
    NavTileBuildAllocator(const NavTileBuildAllocator&) = delete;
    NavTileBuildAllocator& operator=(const NavTileBuildAllocator&) = delete;

    void reset() override;
    // Null when the heap is exhausted; Detour then fails the rebuild and says so.
    void* alloc(std::size_t size) override;
    // Blocks are given back all at once by the next reset().
    void free(void*) override {}

    std::size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<std::max_align_t[]> buffer_;
    std::size_t capacity_ = 0;  // bytes
    std::size_t used_ = 0;
    std::size_t wanted_ = 0;  // bytes asked for since the last reset, the overflow's included
    // A rebuild bigger than the buffer takes the rest from the heap; the buffer grows at the next reset.
    std::vector<std::unique_ptr<std::max_align_t[]>> overflow_;
};

}  // namespace platform
